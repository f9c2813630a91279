/*
 * Passes log text to one replaceable sink; null restores the default, so ZorvDbLog can call the
 * pointer without testing it.
 */
#include "zorvdb/zorvdblog.h"

#include <cstdio>

namespace {
void DefaultLog(const wchar_t* text) { std::fprintf(stderr, "ZorvDbLib: %ls\n", text ? text : L""); }
ZorvDbLogSink g_logSink = &DefaultLog;
} // namespace

ZorvDbLogSink ZorvDbSetLogSink(ZorvDbLogSink sink)
{
    ZorvDbLogSink before = g_logSink;
    g_logSink = sink ? sink : &DefaultLog;
    return before;
}

void ZorvDbLog(const wchar_t* text) { g_logSink(text); }
