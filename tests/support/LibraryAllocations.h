// Makes the process's libraries allocate through the test's replaced
// operator new. On ELF systems the replacement already reaches every library
// (the dynamic linker binds each one's operator new to the program's); a
// Windows DLL instead calls the operator new of the C++ runtime DLL it was
// linked against, so there each loaded DLL's import of it is pointed here.
#pragma once

#include <cstddef>

using TAllocate = void* (*)(std::size_t);

// `single` for operator new, `array` for operator new[]; both must take
// their memory from malloc, as the runtime's own operator delete frees it.
void RouteLibraryAllocations(TAllocate single, TAllocate array);
