# Thin wrapper over the CMake presets: `make run` and `make test` are the two
# commands a fresh Debian machine needs. Each target installs only the
# Debian packages its stage needs (scripts/install-deps SET...).
JOBS    ?= $(shell nproc)
# CI builds with warnings as errors. The setting goes to CMake only when it
# is asked for (CI, or VEMORA_WERROR=ON|OFF given), and then stays in the
# build folder's cache: a plain `make run` after `CI=true make test` keeps
# the folder's configuration and so rebuilds nothing.
VEMORA_WERROR ?= $(if $(CI),ON)
CONFIGURE_FLAGS := $(if $(VEMORA_WERROR),-DVEMORA_WERROR=$(VEMORA_WERROR))
GUI_LABELS := controls|forms

.PHONY: all deps build run test test-release test-xvfb test-asan test-windows test-big-endian bench clean

all: build

# Every package any stage needs.
deps:
	@scripts/install-deps

# The release build, every test and benchmark included.
build:
	@scripts/install-deps test package
	cmake --preset release $(CONFIGURE_FLAGS)
	cmake --build --preset release -j $(JOBS)

# Only the window and vemora-gen, then the window.
run:
	@scripts/install-deps run
	cmake --preset release $(CONFIGURE_FLAGS)
	cmake --build --preset release -j $(JOBS) --target vemora vemora-gen
	./build/release/src/vemora

test: test-release test-xvfb test-asan test-windows test-big-endian test-fuzz

test-release: build
	ctest --preset release -j $(JOBS)

# The GUI tests once more, on a real X server.
test-xvfb: build
	xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb \
	  ctest --preset release -L '$(GUI_LABELS)'

test-asan:
	@scripts/install-deps test package
	cmake --preset asan $(CONFIGURE_FLAGS)
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

# The whole program for Windows from the MinGW-w64 cross compiler, with the
# Windows Qt scripts/windows-qt builds once per machine (and reuses after),
# tested under Wine on Xvfb as a simplified-Chinese system (code page 936,
# see scripts/wine-run); its package tests included.
test-windows: windows-qt
	cmake --preset windows-cross $(CONFIGURE_FLAGS)
	cmake --build --preset windows-cross -j $(JOBS)
	xvfb-run -a -s "-screen 0 1280x1024x24" ctest --preset windows-cross -j $(JOBS)

.PHONY: windows-qt package-windows
windows-qt:
	@scripts/install-deps windows
	scripts/windows-qt >/dev/null

# The Windows installer (NSIS) and portable zip, in build/windows-cross,
# each then installed or unpacked and run under Wine.
package-windows: windows-qt
	cmake --preset windows-cross $(CONFIGURE_FLAGS)
	cmake --build --preset windows-cross -j $(JOBS)
	xvfb-run -a -s "-screen 0 1280x1024x24" ctest --preset windows-cross -L windows-package

# The engine and vemora-gen for a big-endian CPU (s390x), tested under
# qemu-user: the digit code works a 64-bit word at a time.
test-big-endian:
	@scripts/install-deps big-endian
	cmake --preset s390x-cross $(CONFIGURE_FLAGS)
	cmake --build --preset s390x-cross -j $(JOBS)
	ctest --preset s390x-cross -j $(JOBS)

bench: build
	scripts/bench-all

clean:
	rm -rf build

# Installing: the Debian package (build/release/vemora_<version>_<arch>.deb),
# or the files themselves under PREFIX (DESTDIR is honoured as usual).
PREFIX ?= /usr/local
.PHONY: package install

package: build
	cmake --build --preset release --target package

install: build
	cmake --install build/release --prefix $(PREFIX)

# libFuzzer harnesses (fuzz/, clang with ASan and UBSan): `make fuzz` runs
# each for FUZZ_SECONDS over the kept corpus in fuzz/corpus, FUZZ_JOBS at a
# time; what it finds goes under build/fuzz, never into fuzz/corpus.
# `make test` runs each for about 10 seconds.
FUZZ_SECONDS ?= 600
FUZZ_JOBS    ?= 1
.PHONY: fuzz fuzz-build test-fuzz

fuzz-build:
	@scripts/install-deps fuzz
	cmake --preset fuzz $(CONFIGURE_FLAGS)
	cmake --build --preset fuzz -j $(JOBS)

test-fuzz: fuzz-build
	FUZZ_SECONDS=10 ctest --preset fuzz -j $(JOBS)

fuzz: fuzz-build
	FUZZ_SECONDS=$(FUZZ_SECONDS) ctest --preset fuzz -j $(FUZZ_JOBS) -V \
	  --timeout $$(( $(FUZZ_SECONDS) + 300 ))
