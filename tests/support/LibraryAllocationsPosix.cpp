#include "LibraryAllocations.h"

void RouteLibraryAllocations(TAllocate, TAllocate) {
    // The dynamic linker has done it: one operator new for the whole process.
}
