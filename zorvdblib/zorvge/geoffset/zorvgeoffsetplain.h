#pragma once
// The polyline offset's plain path, a seam for the tests (no user ever takes it). While a
// ZorvGeOffsetPlainPath lives, every offset its thread makes runs the stages with the kernel's own
// answers and none of the shortcuts that are meant to give the same doubles: both sides prepared
// anew, no convex polygon's outlines passed on unclipped; the kernel's lines and arcs asked
// instead of the same steps worked out inline; every segment of a polyline asked instead of those
// a box index, a bound or an earlier answer leaves; lengths, parameters and near places worked
// out again where they would be taken from what was kept. The tests offset each input both ways
// and compare the results bit for bit.
#include "zorvdb/zorvexport.h"

// True on a thread that takes the plain path. (Initial-exec: the library is loaded with its
// host, and the flag is read in the searches' loops.)
extern thread_local bool zorvGeOffsetPlainFlag [[gnu::tls_model("initial-exec")]];
inline bool zorvGeOffsetPlain()
{
    return zorvGeOffsetPlainFlag;
}

class ZORVDB_EXPORT ZorvGeOffsetPlainPath {
public:
    ZorvGeOffsetPlainPath();
    ~ZorvGeOffsetPlainPath();
    ZorvGeOffsetPlainPath(ZorvGeOffsetPlainPath const&) = delete;
    ZorvGeOffsetPlainPath& operator=(ZorvGeOffsetPlainPath const&) = delete;

private:
    bool m_was;
};
