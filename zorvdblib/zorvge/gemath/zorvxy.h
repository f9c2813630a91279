/*
 * Holds two public doubles, zero by default; set() replaces both and returns the object for
 * chaining.
 */
#pragma once
// ZorvXY: a bare pair of doubles.
#include "zorvdb/zorvexport.h"

struct ZORVDB_EXPORT ZorvXY {
    double x;
    double y;

    constexpr ZorvXY() : x(0.0), y(0.0) {}
    constexpr ZorvXY(double xx, double yy) : x(xx), y(yy) {}

    ZorvXY& set(double xx, double yy)
    {
        x = xx;
        y = yy;
        return *this;
    }
};
