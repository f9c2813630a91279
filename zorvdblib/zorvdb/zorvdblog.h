#pragma once
// The library's log: notes about what it did on its own (limits it applied, input it left out)
// that are no message for the user. The host may take them; by default they go to the standard
// error stream.
#include "zorvdb/zorvexport.h"

using ZorvDbLogSink = void (*)(const wchar_t* text);

// Replaces the sink (null: the default); answers the sink before.
ZORVDB_EXPORT ZorvDbLogSink ZorvDbSetLogSink(ZorvDbLogSink sink);
ZORVDB_EXPORT void ZorvDbLog(const wchar_t* text);
