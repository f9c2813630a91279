#pragma once
// ZorvGeOffsetPiece: a piece of an offset outline while the clipping cuts it. A piece is a stretch
// of the outline: its first and last segments may be parts of the outline's segments (cut at a
// point), every segment between is the outline's own, so that the outline's segments, lengths and
// box index serve every piece cut from it. Not exported.
#include "zorvge/geoffset/zorvgeoffsetmerge.h"
#include "zorvge/geoffset/zorvgeoffsetsegments.h"

#include <cstdint>
#include <memory>

class ZorvGeOffsetPiece;
class ZorvGeOffsetPiecePool;

// Hands a piece that is done with back to its pool.
struct ZorvGeOffsetPieceRelease {
    ZorvGeOffsetPiecePool* pool = nullptr;
    void operator()(ZorvGeOffsetPiece* piece) const;
};
using ZorvGeOffsetPiecePtr = std::unique_ptr<ZorvGeOffsetPiece, ZorvGeOffsetPieceRelease>;

class ZorvGeOffsetPiece final : public ZorvGeOffsetPath {
public:
    // The piece whose vertices and bulges are given; its segment 0 lies on the outline's segment
    // base.
    ZorvGeOffsetPiece(ZorvGeOffsetSegments const& outline, std::size_t base, std::vector<CZorvGePoint2d> vertices,
                      std::vector<double> bulges, bool segmentsNow = true);

    std::size_t count() const override { return m_vertices.size() - m_head; }
    CZorvGePoint2d const& vertex(std::size_t k) const override { return m_vertices[m_head + k]; }
    double bulge(std::size_t k) const { return m_bulges[m_head + k]; }
    ZorvGeOffsetSegment const& segment(std::size_t k) const override;
    void segmentsNear(ZorvGeBox const& box, std::vector<std::size_t>& out) const override;
    double lengthBefore(std::size_t k) const override;
    // The outline's (its inner segments are the outline's) and its own first and last.
    bool boxesTame() const override;
    // The outline's segment that segment 0 lies on; segment k (other than the last) is the
    // outline's segment base + k.
    std::size_t base() const { return m_base; }
    ZorvGeOffsetSegments const& outline() const { return *m_outline; }

    // The vertices and bulges given (n each) instead, segment 0 lying on the outline's segment
    // base.
    // segmentsNow false leaves the first and last segments to be worked out by the caller, which
    // changes the piece first.
    void assign(ZorvGeOffsetSegments const& outline, std::size_t base, CZorvGePoint2d const* vertices, double const* bulges,
                std::size_t n, bool segmentsNow = true);

    // The front part ending at x, which lies on segment s: the vertices up to s, then x; the
    // bulge at s becomes that of the part of an arc segment up to x. Made from the pool.
    ZorvGeOffsetPiecePtr frontPart(CZorvGePoint2d const& x, std::size_t s, ZorvGeOffsetPiecePool& pool) const;
    // The piece becomes its back part starting at x on segment s: vertex s moves to x, the bulge
    // at s becomes that of the rest of an arc segment, and the vertices before s go.
    void becomeBackPart(CZorvGePoint2d const& x, std::size_t s);

    // Appends the piece's vertices and bulges to the list as a piece of its own.
    void appendTo(ZorvGeOffsetPieceList& list) const;
    // True when every vertex and bulge is a finite number.
    bool finite() const;

private:
    void refresh();

    ZorvGeOffsetSegments const* m_outline;
    std::size_t m_base;
    std::vector<CZorvGePoint2d> m_vertices;
    std::vector<double> m_bulges;
    // The live vertices start at m_head (a back part drops the ones before it).
    std::size_t m_head = 0;
    // The first segment, the last (when there are more than one) and the point segment.
    ZorvGeOffsetSegment m_first, m_last, m_point;
    // The lengths before the first vertices, worked out as far as asked for.
    mutable std::vector<double> m_before;
};

inline ZorvGeOffsetSegment const& ZorvGeOffsetPiece::segment(std::size_t k) const
{
    std::size_t const n = count();
    if (k + 1 == n)
        return m_point;
    if (k == 0)
        return m_first;
    if (k + 2 == n)
        return m_last;
    return m_outline->segment(m_base + k);
}

// The pieces of one clipping: a piece done with waits in the pool for the next one asked for,
// which takes over its storage. The pool must outlive every piece it made.
class ZorvGeOffsetPiecePool {
public:
    ZorvGeOffsetPiecePool() = default;
    ZorvGeOffsetPiecePool(ZorvGeOffsetPiecePool const&) = delete;
    ZorvGeOffsetPiecePool& operator=(ZorvGeOffsetPiecePool const&) = delete;
    ~ZorvGeOffsetPiecePool();

    // A piece of the vertices and bulges given (n each), segment 0 lying on the outline's
    // segment base.
    ZorvGeOffsetPiecePtr make(ZorvGeOffsetSegments const& outline, std::size_t base, CZorvGePoint2d const* vertices,
                              double const* bulges, std::size_t n, bool segmentsNow = true);

private:
    friend struct ZorvGeOffsetPieceRelease;
    std::vector<ZorvGeOffsetPiece*> m_free;
    // The pieces made, in blocks of kBlock that keep their places (one allocation for many
    // pieces): m_made of them constructed, in order.
    static constexpr std::size_t kBlock = 16;
    struct Block {
        alignas(ZorvGeOffsetPiece) unsigned char bytes[kBlock * sizeof(ZorvGeOffsetPiece)];
    };
    std::vector<std::unique_ptr<Block>> m_blocks;
    std::size_t m_made = 0;
};

// The parameters of points along pieces cut from one outline, as zorvGeOffsetParamAt gives
// them: the first of the piece's segments that holds the point, and the distance along it. A
// piece's inner segments are the outline's: which of the outline's segments hold a point, and
// the point's distance along each, are worked out once for the point; only the piece's first
// and last segments, parts of the outline's, are asked anew.
class ZorvGeOffsetPointParams {
public:
    // runNear, when given, is filled with the outline's run lists (ZorvGeOffsetRunNear) before
    // the first point is asked for.
    ZorvGeOffsetPointParams(ZorvGeOffsetSegments const& outline, double tol, ZorvGeOffsetRunNear const* runNear = nullptr);
    // near, when given, is the outline's segment p was found on (any other serves as well, only
    // slower).
    double paramOn(ZorvGeOffsetPiece const& piece, CZorvGePoint2d const& p, std::size_t near = kZorvGeOffsetNoHolder);

private:
    struct Holder {
        std::size_t seg;
        double local;
        bool known;
    };
    struct Point {
        std::uint64_t x, y;
        std::uint32_t first, count;
    };
    // The point's entry, worked out when first asked for (near as for paramOn).
    Point const& find(CZorvGePoint2d const& p, std::size_t near);
    void grow();

    ZorvGeOffsetSegments const& m_outline;
    double m_tol;
    ZorvGeOffsetRunNear const* m_runNear;
    std::vector<Point> m_points;
    std::vector<Holder> m_holders;
    // Indexes into m_points plus one (0: a free slot); a power of two long, under half full.
    std::vector<std::uint32_t> m_slots;
};

// The bulge of the part of the kernel arc, travelled with the sign of bulge, from its start up to
// x (upTo) or from x to its end.
double zorvGeOffsetPartBulge(CZorvGeCircArc2d const& arc, double bulge, CZorvGePoint2d const& x, bool upTo);
// The same with x given by its angle from the arc's centre (the centre's angleTo(x)).
double zorvGeOffsetPartBulgeAt(CZorvGeCircArc2d const& arc, double bulge, double angle, bool upTo);
