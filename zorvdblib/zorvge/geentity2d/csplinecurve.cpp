/*
 * Turns a chord and two end tangents into points on a cubic curve. setSegment stores the piece and
 * settles the sample count, and sample then evaluates it from a given start, so setSegment has to
 * come first.
 */
#include "zorvge/geentity2d/csplinecurve.h"

#include <algorithm>
#include <cmath>

CSplineCurve::CSplineCurve(double step)
    : m_step(step > 0.0 ? step : 0.5)
{
}

CSplineCurve::~CSplineCurve() = default;

void CSplineCurve::setSegment(double dx, double dy, double startX, double startY, double endX, double endY, int n)
{
    m_chordX = dx;
    m_chordY = dy;
    m_startTangentX = startX;
    m_startTangentY = startY;
    m_endTangentX = endX;
    m_endTangentY = endY;
    // A given n is stored without the kMaxSamples limit.
    if (n != 0) {
        m_count = n;
        return;
    }
    // Fractions are cut before dividing: a chord of (10.7, 3) with step 0.5 gives 10 / 0.5 = 20
    // samples.
    double const m = std::max(std::fabs(std::trunc(dx)), std::fabs(std::trunc(dy)));
    double const samples = std::trunc(m / m_step);
    // A chord that is not a number, or absurdly long, must not overflow the count.
    if (!(samples >= 0.0))
        m_count = 0;
    else
        m_count = static_cast<int>(std::min(samples, static_cast<double>(kMaxSamples)));
}

int CSplineCurve::sample(CZorvGePoint2d start, std::vector<CZorvGePoint2d>* out, bool skipFirst) const
{
    if (out == nullptr)
        return 0;
    // A count of 0 still yields the end point, since at t = 1 only start + chord remains.
    int const count = m_count <= 0 ? 1 : m_count;
    if (!skipFirst)
        out->push_back(start);
    for (int j = 1; j <= count; ++j) {
        double const t = static_cast<double>(j) / count;
        double const h = t * t * (3.0 - 2.0 * t);
        double const g = t * (t - 1.0) * (t - 1.0);
        double const k = t * t * (t - 1.0);
        out->emplace_back(start.x + m_chordX * h + m_startTangentX * g + m_endTangentX * k,
                          start.y + m_chordY * h + m_startTangentY * g + m_endTangentY * k);
    }
    return static_cast<int>(out->size());
}
