#include "LibraryAllocations.h"

#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// The C++ runtime's exported names of operator new(size_t) and new[](size_t)
// on 64-bit Windows (size_t is unsigned long long, mangled "y").
constexpr const char* SingleName = "_Znwy";
constexpr const char* ArrayName = "_Znay";

void Patch(void** slot, void* target) {
    DWORD old = 0;
    if (VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &old)) {
        *slot = target;
        VirtualProtect(slot, sizeof *slot, old, &old);
    }
}

// Every import by name of `module` from a libstdc++ DLL that is one of the
// two operators gets the replacement.
void RouteModule(HMODULE module, TAllocate single, TAllocate array) {
    auto* base = reinterpret_cast<unsigned char*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (imports.VirtualAddress == 0)
        return;
    for (auto* entry = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
         entry->Name != 0; ++entry) {
        if (_strnicmp(reinterpret_cast<const char*>(base + entry->Name), "libstdc++", 9) != 0 ||
            entry->OriginalFirstThunk == 0)
            continue;
        auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + entry->OriginalFirstThunk);
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + entry->FirstThunk);
        for (; names->u1.AddressOfData != 0; ++names, ++slots) {
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal))
                continue;
            const char* name =
                reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData)->Name;
            void** slot = reinterpret_cast<void**>(&slots->u1.Function);
            if (std::strcmp(name, SingleName) == 0)
                Patch(slot, reinterpret_cast<void*>(single));
            else if (std::strcmp(name, ArrayName) == 0)
                Patch(slot, reinterpret_cast<void*>(array));
        }
    }
}

} // namespace

void RouteLibraryAllocations(TAllocate single, TAllocate array) {
    // Every DLL loaded so far; plugins loaded later are routed by the next call.
    std::vector<HMODULE> modules(512);
    DWORD bytes = 0;
    if (!K32EnumProcessModules(GetCurrentProcess(), modules.data(),
                               static_cast<DWORD>(modules.size() * sizeof(HMODULE)), &bytes))
        return;
    modules.resize(std::min<std::size_t>(modules.size(), bytes / sizeof(HMODULE)));
    for (HMODULE module : modules)
        RouteModule(module, single, array);
}
