// The library's module: one translation unit that always exists, so the shared library
// can be built even before any of its classes are.
#include "zorvdb/zorvexport.h"

extern "C" ZORVDB_EXPORT const char* ZorvDbLibVersion() { return "1.001a"; }
