#pragma once
// CZorvDbPolyline: a chain of straight and circular-arc segments (class type 7): vertices with
// the bulge and the start and end width of the segment that starts at each, optionally closed
// and, when closed, optionally filled. The entity, its drawing and vertex access are in
// zorvdbpolyline.cpp; trim, extend, offset, division, join and explode in
// zorvdbpolylineedit.cpp; the fillets in zorvdbpolylinefillet.cpp.
#include "zorvdb/dbobject/dbentity/zorvdbcurve.h"
#include "zorvge/geentity2d/zorvgepolyline2d.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

class CZorvDbLine;
class CZorvDbArc;
class CZorvDbCircle;

class ZORVDB_EXPORT CZorvDbPolyline : public CZorvDbCurve {
public:
    // Empty; room reserved for numVerts vertices.
    explicit CZorvDbPolyline(unsigned long numVerts = 0, CZorvDbDatabase* db = nullptr);
    // Current database; the source's properties, geometry, fill flag and style; grips built.
    CZorvDbPolyline(const CZorvDbPolyline& src);
    // Two vertices (end first when reversed), bulge 0, widths -1.
    CZorvDbPolyline(const CZorvDbLine& line, bool reversed);
    // The arc as one arc segment; the circle as two half circles, closed.
    CZorvDbPolyline(const CZorvDbArc& arc, bool reversed);
    CZorvDbPolyline(const CZorvDbCircle& circle, bool reversed);
    // The circle as a closed polyline of n equal arcs. n below 2 gives an empty polyline.
    CZorvDbPolyline(const CZorvDbCircle& circle, int n, bool reversed);
    ~CZorvDbPolyline() override;

    // Geometry, fill flag and style; grips rebuilt.
    CZorvDbPolyline& operator=(const CZorvDbPolyline& src);
    CZorvDbEntity& operator=(const CZorvDbEntity& other) override;

    // (Whoever changes the geometry through this finds the grips made for it as it was.)
    CZorvGePolyline2d& gePolyline()
    {
        settleGrips();
        return m_pline;
    }
    const CZorvGePolyline2d& gePolyline() const { return m_pline; }

    // Vertex access.
    unsigned long NumVerts() const { return m_pline.numVerts(); }
    bool GetPointAt(unsigned long i, CZorvGePoint2d& p) const;
    // 0 for an index out of range.
    double GetBulgeAt(unsigned long i) const;
    bool GetBulgeAt(unsigned long i, double& b) const;
    bool GetWidthsAt(unsigned long i, double& start, double& end) const;
    bool GetLineSegAt(unsigned long i, CZorvGeLine2d& line) const;
    bool GetArcSegAt(unsigned long i, CZorvGeCircArc2d& arc) const;
    // kEmptySeg for an index out of range.
    CZorvGePolyline2d::SegType SegType(unsigned long i) const;
    bool OnSegAt(unsigned long i, CZorvGePoint2d& p, double& t) const;
    double SegParamAtParam(double param, int& seg);
    double ParamAtSegParam(int seg, double t);
    bool IsClosed() const { return m_pline.isClosed(); }
    bool Closed() const { return m_pline.closed(); }
    bool HasBulge() const { return m_pline.hasBulges(); }
    bool HasWidth() const { return m_pline.hasWidth(); }
    bool IsOnlyLines() const { return m_pline.isOnlyLines(); }
    // The first vertex within tol of p, else -1.
    int IsVertex(const CZorvGePoint2d& p, double tol) const;

    // Editing; the grips follow where the operation succeeded (not for widths, closing and
    // SetVertexes).
    bool AppendVertex(const CZorvGePoint2d& p, double bulge = 0.0, double startWidth = -1.0, double endWidth = -1.0);
    bool AddVertexAt(unsigned long i, const CZorvGePoint2d& p, double bulge = 0.0, double startWidth = -1.0,
                     double endWidth = -1.0);
    bool RemoveVertexAt(int i);
    // From first up to but not including last (first alone when last is 0 or first); false when
    // last is below first, beyond the vertex count, or first is no vertex.
    bool RemoveVertexAt(int first, int last);
    bool SetPointAt(unsigned long i, const CZorvGePoint2d& p);
    bool SetBulgeAt(unsigned long i, double b);
    bool SetWidthsAt(unsigned long i, double start, double end);
    // (The grips stay as they were: see setGripPoints.)
    void SetClosed(bool closed)
    {
        settleGrips();
        m_pline.setClosed(closed);
    }
    bool SetVertexes(const std::vector<CZorvGePoint2d>* points, const std::vector<double>* bulges);
    bool ChangeStart(int i);
    void Reverse() override;

    // The fill takes effect only while the polyline is closed.
    void SetFill(bool fill) { m_fill = fill && IsClosed(); }
    bool IsFill() const { return IsClosed() && m_fill; }
    bool fillFlag() const { return m_fill; }
    void SetFillMode(int style) { m_fillStyle = style; }
    int FillMode() const { return m_fillStyle; }
    // Fills the outline with a brush of the selected pen's colour (solid, or hatched by style).
    void FillArea(CDC* dc, std::vector<CPoint>& outline);

    // Object part, entity part, the polyline record, fill flag (u8) and fill style (i32).
    void save() override;
    void read() override;
    // "Shape": Point Count, Bulge, Point X, Point Y, Start Width, End Width (first vertex).
    void makeProperty() override;
    // The box of the vertices (arcs do not widen it); the empty rectangle without vertices.
    CZorvDbRect GetOutRect() override;
    void Draw(CDC* dc) override;
    // Each vertex, followed by the middle of its segment when that is an arc.
    void setGripPoints() override;
    bool checkInsideOrCross(CZorvGePoint2d& c1, CZorvGePoint2d& c2) override;
    bool checkInside(CZorvGePoint2d& c1, CZorvGePoint2d& c2) override;

    bool intersectWith(CZorvDbEntity& other, int& count, std::vector<CZorvGePoint2d>& points,
                       CZorvGeEntity2d::Intersect mode, double tol) const override;
    bool intersectWith(const CZorvGeEllipArc2d& arc, int& count, std::vector<CZorvGePoint2d>& points,
                       CZorvGeEntity2d::Intersect mode, double tol) const override;
    bool intersectWith(const CZorvGeCircArc2d& arc, int& count, std::vector<CZorvGePoint2d>& points,
                       CZorvGeEntity2d::Intersect mode, double tol) const override;
    bool intersectWith(const CZorvGeLine2d& line, int& count, std::vector<CZorvGePoint2d>& points,
                       CZorvGeEntity2d::Intersect mode, double tol) const override;
    bool intersectWith(const CZorvGePolyline2d& pl, int& count, std::vector<CZorvGePoint2d>& points,
                       CZorvGeEntity2d::Intersect mode, double tol) const override;
    // Keyed by this polyline's parameter.
    bool intersectWith(CZorvDbEntity& other, int& count, std::map<double, CZorvGePoint2d>& points,
                       CZorvGeEntity2d::Intersect mode, double tol) const;
    bool intersectWith(const CZorvGeEllipArc2d& arc, int& count, std::map<double, CZorvGePoint2d>& points,
                       CZorvGeEntity2d::Intersect mode, double tol) const;
    bool intersectWith(const CZorvGeCircArc2d& arc, int& count, std::map<double, CZorvGePoint2d>& points,
                       CZorvGeEntity2d::Intersect mode, double tol) const;
    bool intersectWith(const CZorvGeLine2d& line, int& count, std::map<double, CZorvGePoint2d>& points,
                       CZorvGeEntity2d::Intersect mode, double tol) const;
    bool intersectWith(const CZorvGePolyline2d& pl, int& count, std::map<double, CZorvGePoint2d>& points,
                       CZorvGeEntity2d::Intersect mode, double tol) const;

    // Editing operations (zorvdbpolylineedit.cpp, zorvdbpolylinefillet.cpp).
    CZorvDbEntity* Trim(CZorvGePoint2d& pick, std::vector<CZorvDbEntity*>& boundaries, double tol) override;
    bool Extend(CZorvGePoint2d& pick, std::vector<CZorvDbEntity*>& boundaries, double tol) override;
    bool getOffset(CZorvGePoint2d& side, CZorvDbEntity*& result, double dist) override;
    int Offset(CZorvGePoint2d& side, std::vector<CZorvDbEntity*>& results, double dist, bool bothSides);
    // False for parts below 1 and for a segment that is neither straight nor an arc.
    bool DivideSegment(int parts, int seg, bool recordUndo);
    void Fillet(int seg, double t, double radius);
    void Fillet(double radius);
    static bool IsFilletable(const CZorvGeLine2d& l1, const CZorvGeLine2d& l2, double r, CZorvGeCircArc2d& fillet,
                             int& dir);
    static bool IsFilletable(const CZorvGeLine2d& l, const CZorvGeCircArc2d& a, double r, CZorvGeCircArc2d& fillet,
                             int& dir);
    static bool IsFilletable(const CZorvGeCircArc2d& a1, const CZorvGeCircArc2d& a2, double r,
                             CZorvGeCircArc2d& fillet, int& dir, bool& headToHead);
    bool AppendPolyline(CZorvDbPolyline* other, int& where);
    bool AppendPolyline(CZorvDbLine* other, int& where);
    bool AppendPolyline(CZorvDbArc* other, int& where);
    // One line or arc per segment, added to this polyline's database with one undo record each.
    void Explode();

private:
    void setClassInfo();
    void copyProperties(const CZorvDbEntity& src);
    // Cuts away everything after (end) or before (start) parameter w; records when asked.
    void cutEnd(double w, bool record, bool& first);
    void cutStart(double w, bool record, bool& first);
    // The bulge of an arc segment from vertex a to b whose far end moves to q.
    void record(int kind, int index, const CZorvGePoint2d& point, double x, bool& first);

    // The middle of segment i of a polyline of n vertices when that segment is an arc.
    bool arcMiddle(unsigned int i, unsigned int n, CZorvGePoint2d& middle) const;
    // Appends the grips of vertex i (the vertex, then the middle of its segment when that is an
    // arc) of a polyline of n vertices.
    void appendGripsOf(unsigned int i, unsigned int n, std::vector<CZorvGePoint2d>& grips) const;
    // After vertex p was appended to a polyline at `revisionBefore`: the box grows and the grips
    // are left to be made when next asked for, when the box was current; otherwise the grips
    // and the box are made again at once.
    void noteAppended(std::uint64_t revisionBefore, const CZorvGePoint2d& p);

    CZorvGePolyline2d m_pline;
    bool m_fill = false;
    int m_fillStyle = 0;
    // The box of the vertices is current at the geometry's revision m_boxRevision (none yet:
    // the largest value). The grips were made for m_gripsVertices vertices, m_gripsCount of
    // them, the last vertex's starting at m_gripsBeforeLast; with m_gripsAppendOnly, only
    // vertices appended since (through AppendVertex or AddVertexAt at the end) changed it.
    std::uint64_t m_boxRevision = ~std::uint64_t{0};
    std::size_t m_gripsCount = 0;
    std::size_t m_gripsBeforeLast = 0;
    unsigned int m_gripsVertices = 0;
    bool m_gripsAppendOnly = false;
    CZorvGePoint2d m_boxMin;
    CZorvGePoint2d m_boxMax;
};
