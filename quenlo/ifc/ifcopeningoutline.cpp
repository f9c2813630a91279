/*
 * Collects the openings of a rectangular wall face and turns them into closed loops of points. Add
 * clips each opening to the face with Clip, then stores it with the side it crosses, or refuses it
 * and leaves the stored ones unchanged. Boundary and Holes share that list: openings with a side
 * are worked into the outline, the others become loops of their own.
 */
#include "ifc/ifcopeningoutline.h"

#include <algorithm>

CIfcOpeningOutline::CIfcOpeningOutline(double lengthP, double lengthQ, double tolerance)
    : m_lengthP(lengthP), m_lengthQ(lengthQ), m_tolerance(tolerance), m_margin(10.0 * tolerance)
{
}

bool CIfcOpeningOutline::Add(double lowP, double highP, double lowQ, double highQ)
{
    Rectangle r;
    int crossed = 0;
    if (!Clip(lowP, highP, m_lengthP, r.p0, r.p1, crossed, r.side, Side::kLowP, Side::kHighP) ||
        !Clip(lowQ, highQ, m_lengthQ, r.q0, r.q1, crossed, r.side, Side::kLowQ, Side::kHighQ) || crossed > 1)
        return false;
    for (const Rectangle& other : m_openings) {
        // A gap of one margin along either axis is enough. With a tolerance of 1 the margin is 10:
        // an opening ending at p = 1000 and one starting at 1005 are refused if their q ranges
        // overlap, while a start at 1010 passes.
        const bool apart = r.p1 + m_margin <= other.p0 || other.p1 + m_margin <= r.p0 ||
                           r.q1 + m_margin <= other.q0 || other.q1 + m_margin <= r.q0;
        if (!apart)
            return false;
    }
    m_openings.push_back(r);
    return true;
}

bool CIfcOpeningOutline::Clip(double low, double high, double length, double& from, double& to, int& crossed,
                              Side& side, Side lowSide, Side highSide) const
{
    // With a tolerance of 1, a low of 0.5 counts as crossing and snaps to 0, a low of 5 is refused
    // as a sliver, and 10 is accepted.
    const bool crossesLow = low <= m_tolerance;
    const bool crossesHigh = high >= length - m_tolerance;
    // An opening face a hair's breadth inside the wall's would leave a sliver.
    if ((!crossesLow && low < m_margin) || (!crossesHigh && high > length - m_margin))
        return false;
    from = crossesLow ? 0.0 : low;
    to = crossesHigh ? length : high;
    // Also refuses an opening wholly off the face: -200 to -50 becomes 0 to -50, a negative width.
    if (to - from < m_margin)
        return false;
    if (crossesLow) {
        ++crossed;
        side = lowSide;
    }
    if (crossesHigh) {
        ++crossed;
        // Overwrites the low side if both were crossed; Add then refuses the opening by its count.
        side = highSide;
    }
    return true;
}

std::vector<CIfcOpeningOutline::Rectangle> CIfcOpeningOutline::Notches(Side side) const
{
    std::vector<Rectangle> out;
    for (const Rectangle& r : m_openings)
        if (r.side == side)
            out.push_back(r);
    return out;
}

std::vector<CIfcOpeningOutline::Point> CIfcOpeningOutline::Boundary() const
{
    const double lp = m_lengthP;
    const double lq = m_lengthQ;
    std::vector<Point> points{{0.0, 0.0}};
    // Along q = 0 towards p = lp, the notches by increasing p.
    auto bottom = Notches(Side::kLowQ);
    // Openings are kept in the order added, so without sorting the outline would double back on
    // itself. A notch crosses one side only and so stays at least a margin away from the corners.
    std::sort(bottom.begin(), bottom.end(), [](const Rectangle& a, const Rectangle& b) { return a.p0 < b.p0; });
    for (const Rectangle& r : bottom)
        points.insert(points.end(), {{r.p0, 0.0}, {r.p0, r.q1}, {r.p1, r.q1}, {r.p1, 0.0}});
    points.emplace_back(lp, 0.0);
    // Along p = lp towards q = lq.
    auto right = Notches(Side::kHighP);
    std::sort(right.begin(), right.end(), [](const Rectangle& a, const Rectangle& b) { return a.q0 < b.q0; });
    for (const Rectangle& r : right)
        points.insert(points.end(), {{lp, r.q0}, {r.p0, r.q0}, {r.p0, r.q1}, {lp, r.q1}});
    points.emplace_back(lp, lq);
    // Along q = lq back towards p = 0.
    auto top = Notches(Side::kHighQ);
    std::sort(top.begin(), top.end(), [](const Rectangle& a, const Rectangle& b) { return a.p0 > b.p0; });
    for (const Rectangle& r : top)
        points.insert(points.end(), {{r.p1, lq}, {r.p1, r.q0}, {r.p0, r.q0}, {r.p0, lq}});
    points.emplace_back(0.0, lq);
    // Along p = 0 back towards q = 0.
    auto left = Notches(Side::kLowP);
    std::sort(left.begin(), left.end(), [](const Rectangle& a, const Rectangle& b) { return a.q0 > b.q0; });
    for (const Rectangle& r : left)
        points.insert(points.end(), {{0.0, r.q1}, {r.p1, r.q1}, {r.p1, r.q0}, {0.0, r.q0}});
    return points;
}

std::vector<std::array<CIfcOpeningOutline::Point, 4>> CIfcOpeningOutline::Holes() const
{
    std::vector<std::array<Point, 4>> holes;
    // Runs up q first, the opposite turn to Boundary, so the wall material lies to the left of
    // both loops.
    for (const Rectangle& r : Notches(Side::kNone))
        holes.push_back({{{r.p0, r.q0}, {r.p0, r.q1}, {r.p1, r.q1}, {r.p1, r.q0}}});
    return holes;
}
