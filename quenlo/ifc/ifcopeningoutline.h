#pragma once
// A wall face seen along the direction its openings pierce it: a rectangle, with the openings
// taken away. An opening inside the rectangle becomes a hole; one that crosses one side of it
// (a door through the bottom of a wall) a notch in that side.
//
// The face runs over [0, lengthP] x [0, lengthQ]. Openings that cross more than one side (a
// corner), that leave a sliver of face beside a side, or that touch or overlap one another are
// refused: the fast cuts leave those walls to the boolean.
#include <array>
#include <utility>
#include <vector>

class CIfcOpeningOutline {
public:
    using Point = std::pair<double, double>;

    CIfcOpeningOutline(double lengthP, double lengthQ, double tolerance);

    // Adds an opening spanning [low, high] along the face's two axes; false when it is not a
    // hole or a notch of one side clear of everything added before.
    bool Add(double lowP, double highP, double lowQ, double highQ);

    // The face's outline, counter-clockwise, with its notches.
    std::vector<Point> Boundary() const;
    // Its holes, clockwise.
    std::vector<std::array<Point, 4>> Holes() const;

private:
    enum class Side { kNone, kLowP, kHighP, kLowQ, kHighQ };
    struct Rectangle {
        double p0 = 0.0, p1 = 0.0, q0 = 0.0, q1 = 0.0;
        Side side = Side::kNone;
    };

    // One axis of an opening clipped to [0, length]; a side crossed is counted and named.
    bool Clip(double low, double high, double length, double& from, double& to, int& crossed, Side& side,
              Side lowSide, Side highSide) const;
    std::vector<Rectangle> Notches(Side side) const;

    double m_lengthP;
    double m_lengthQ;
    double m_tolerance;
    // No face narrower than this is left beside an opening.
    double m_margin;
    std::vector<Rectangle> m_openings;
};
