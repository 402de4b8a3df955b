# The Debian package: `make package` (or cpack) in the build folder writes
# vemora_<version>_<arch>.deb there, holding what the install rules install
# under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vemora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Brixel Corporation")
set(CPACK_PACKAGE_CONTACT "Brixel Vemora Team <vemora@example.com>")
set(CPACK_PACKAGE_HOMEPAGE_URL https://example.com)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "turn one command template into numbered command lines")
# No quotes or semicolons: CPack would read them as list syntax.
set(CPACK_PACKAGE_DESCRIPTION
  "Vemora writes many command lines that differ only in their numbers. A
template holds up to five %d placeholders, as in ping 192.168.1.%d, and each
of the five parameters has a base, a step and optionally a repeat or a cycle
count. The commands appear one per line and can be saved as a text file.

The package holds the desktop program, with a Chinese interface, and
vemora-gen, the same engine for scripts and pipes.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# Dependencies come from the libraries the programs really load
# (dpkg-shlibdeps), plus what they open at run time without linking it:
# Qt's own Chinese translations.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n")
# The interface is Chinese: without a CJK face every label is a row of boxes.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wqy-microhei | fonts-noto-cjk")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
# The package's folders are 0755 whatever the umask of whoever builds it.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
