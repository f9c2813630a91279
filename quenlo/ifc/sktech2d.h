#pragma once
// CSktech2D: the part every sketch curve shares: its kind, by which the sketch dispatches, and
// its name (the modelling command's "result_object_name").
#include "mfc/cstring.h"

class CSktech2D {
public:
    enum Kind : int {
        kNone = 0,
        kCircleArc = 4, // CCircleArc
        kPolyline = 6,  // CPolyline3D
        kLine = 7,      // CLine3D
        kSpline = 8,    // CSpline3D
    };

    explicit CSktech2D(int kind = kNone) : m_kind(kind) {}

    int GetSketchKind() const { return m_kind; }
    void SetSketchKind(int kind) { m_kind = kind; }
    const CStringA& GetName() const { return m_name; }
    void SetName(const CStringA& name) { m_name = name; }

protected:
    int m_kind;
    CStringA m_name;
};
