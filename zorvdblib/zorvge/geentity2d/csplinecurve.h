#pragma once
// CSplineCurve: samples one cubic piece of a cubic spline.
//
// The piece is a cubic Hermite curve in a local parameter t in 0..1:
//   P(t) = start + chord * t^2 (3 - 2t) + startTangent * t (t - 1)^2 + endTangent * t^2 (t - 1),
// sampled at t = j / count for j = 1 .. count (the start itself unless skipped).
#include "zorvdb/zorvexport.h"
#include "zorvge/gemath/zorvgepoint2d.h"

#include <vector>

class ZORVDB_EXPORT CSplineCurve {
public:
    // Most samples of one piece; a piece whose chord would need more gets this many.
    static constexpr int kMaxSamples = 1 << 20;

    // A step of 0 or less becomes 0.5.
    explicit CSplineCurve(double step);
    virtual ~CSplineCurve();

    // n samples; n = 0 takes one sample per step of the chord's larger whole coordinate.
    void setSegment(double dx, double dy, double startX, double startY, double endX, double endY, int n);
    // Appends the samples to out and returns its new size.
    int sample(CZorvGePoint2d start, std::vector<CZorvGePoint2d>* out, bool skipFirst) const;

    int count() const { return m_count; }

private:
    double m_step;
    int m_count = 0;
    double m_chordX = 0.0;
    double m_chordY = 0.0;
    double m_startTangentX = 0.0;
    double m_startTangentY = 0.0;
    double m_endTangentX = 0.0;
    double m_endTangentY = 0.0;
};
