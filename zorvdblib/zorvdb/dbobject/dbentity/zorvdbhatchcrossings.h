#pragma once
// ZorvDbHatchCrossings: where the parallel lines of one hatch line family cross the hatch's
// boundaries. The boundaries are taken apart once into pieces (straight and arc segments of
// polylines and boxes, circles and ellipses); for a family, each piece gets its extent across
// the lines and the pieces are sorted by it. The lines are then visited in order across the
// family, and each is intersected only with the pieces whose extent it lies in (a sweep with a
// list of active pieces), so that the work grows with the crossings, not with the number of
// lines times the number of boundary segments.
#include "zorvge/geentity2d/zorvgecircarc2d.h"
#include "zorvge/geentity2d/zorvgeline2d.h"
#include "zorvge/gemath/zorvgepoint2d.h"
#include "zorvge/gemath/zorvgevector2d.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class CZorvDbEntity;
class CZorvGeEllipArc2d;
class CZorvGePolyline2d;

class ZorvDbHatchCrossings {
public:
    // The pieces of the boundaries (entities that offer no curve give none).
    explicit ZorvDbHatchCrossings(const std::vector<CZorvDbEntity*>& boundaries);

    // Prepares the sweep of one family: line k passes through origin + k * step (step
    // perpendicular to the lines, not zero); crossings are found with tolerance `tol`.
    void setFamily(const CZorvGePoint2d& origin, const CZorvGeVector2d& step, double tol);
    // The range of line indices k (first <= last) whose lines can cross a piece; false when no
    // line can.
    bool lineRange(long long& first, long long& last) const;

    // Visits the lines of one side in order: ascending k from `from` (forward) or descending
    // from `from` (backward). `cut(k)` must be called with k moving by one in that direction; it
    // fills `cuts` (keyed by the distance from `lineStart`; a distance already there is not
    // entered again) with the crossings of the bounded line from lineStart to lineEnd, and
    // answers false when no piece is left for the lines still to come on that side.
    void beginSide(bool forward);
    bool cut(long long k, const CZorvGePoint2d& lineStart, const CZorvGePoint2d& lineEnd,
             std::map<double, CZorvGePoint2d>& cuts);

    // The next line index after k, in the side's direction, that can meet a piece: k's
    // neighbour while pieces are active, else the line where the next piece enters.
    long long nextLine(long long k) const;

    std::size_t pieceCount() const { return m_pieces.size(); }

private:
    // A piece refers to its geometry (kept small: a drawing's boundary may have many thousand
    // segments): segment `index` of a polyline, or a whole arc, ellipse or line.
    enum class Kind : unsigned char { kLineSeg, kArcSeg, kArc, kEllipse, kLine };
    struct Piece {
        Kind kind = Kind::kLine;
        unsigned int index = 0;
        const void* geometry = nullptr;
        double low = 0.0; // extent across the family
        double high = 0.0;
    };
    void addPolyline(const CZorvGePolyline2d* pl);
    void extent(Piece& p) const;

    std::vector<Piece> m_pieces;
    // Polylines made for boundaries that are no polyline themselves (a box).
    std::vector<std::shared_ptr<CZorvGePolyline2d>> m_made;
    CZorvGePoint2d m_origin;
    CZorvGeVector2d m_normal;
    double m_spacing = 0.0;
    double m_tol = 0.001;
    // How far beyond its extent a piece stays active: the tolerance and some rounding.
    double m_margin = 0.0;
    // The sweep: pieces in the order they enter, the next to enter, the active ones.
    std::vector<std::uint32_t> m_order;
    std::size_t m_next = 0;
    std::vector<std::uint32_t> m_active;
    bool m_forward = true;
};
