#pragma once
// CZorvDbHatch: a region enclosed by closed boundary curves, filled with the parallel line
// families of a named pattern (class type 13). The hatch keeps the pattern's name, scale and
// rotation and references to its boundaries (ordinary curves of the drawing); it does not store
// its lines but regenerates them when it is out of date: one family per pattern definition over
// the circle that covers the boundaries, cut by every boundary and kept where it lies inside
// under the even-odd rule along each line, dashed families with a phase that moves from line to
// line by the offset. The entity is in zorvdbhatch.cpp, the generation and the pattern sample
// in zorvdbhatchgen.cpp.
//
// Ownership: a boundary in the database belongs to the database. A boundary that was not in
// the database when it was added, and the copies the hatch makes of another hatch's
// boundaries, belong to the hatch until they are added to the database (AddBoundaryToDb).
//
// A boundary that is erased (by itself, or exploded into pieces) stays the hatch's boundary,
// unseen: the hatch keeps its lines, and the drawing file keeps that boundary with the hatch
// (with its erased mark) for as long as the hatch is not erased, so that the hatch the view
// shows is the hatch that comes back when the drawing is opened again. A copy of the hatch
// copies such a boundary as an erased one. A boundary erased out of the drawing by its own
// Erase() goes to the caller, and the hatch takes an erased copy of it that the drawing keeps
// in its stead (CZorvDbDatabase::handBoundaryToHatches).
//
// The lines are always those of the boundaries as they are: every boundary cuts them, closed or
// not (a polyline opened, trimmed or broken after it was hatched goes on cutting as it now runs),
// and the hatch makes them again whenever its boundaries are no longer what they were when the
// lines were made, whatever changed them (a command, a grip, undo, a host's own call on the
// curve), so that the lines it shows are the lines the drawing, saved and read again, has.
//
// A hatch read from a drawing whose record names a boundary that the drawing does not hold as a
// curve (the boundary's record is missing, or the id is that of a text, of the hatch itself,
// of nothing) is left out: it generates no lines, since the boundaries it still finds would
// hatch the wrong region (an island alone, the inverse of what was drawn). It keeps the ids it
// could not find, in their places, and saves them again, so that no boundary it named is
// lost; copies of it keep them too. Giving it boundaries anew (SetBoundaries) mends it.
#include "zorvdb/dbobject/dbentity/zorvdbentity.h"
#include "zorvdb/dbobject/dbentity/zorvdbentityroles.h"
#include "zorvdb/dbobject/dbentity/zorvdbhatchpattern.h"
#include "zorvge/geentity2d/zorvgeline2d.h"

#include <cstdint>
#include <map>
#include <set>
#include <vector>

class CZorvDbCurve;
class ZorvDbBoundaryIndex;
class ZorvDbHatchCrossings;

class ZORVDB_EXPORT CZorvDbHatch : public CZorvDbEntity, public IZorvDbBoundaryOwner {
public:
    // Limits of one generation. A family that would need more parallel lines through the
    // boundaries, or a hatch that would get more lines or dashes, is cut off there and the
    // library's log says so.
    static constexpr long long kMaxLinesWalked = 200000;
    static constexpr std::size_t kMaxHatchLines = 200000;
    static constexpr long long kMaxDashSteps = 2000000;
    // Characters the pattern-name field holds (without its terminator).
    static constexpr int kMaxPatternName = 31;

    // Base point at the origin, no boundaries, empty pattern name, scale 1, rotation 0, dirty.
    explicit CZorvDbHatch(CZorvDbDatabase* db = nullptr);
    // The same in the current database, then Set.
    CZorvDbHatch(const CStringW& pattern, double scale, double rotation);
    // The other's properties, Copy of it.
    CZorvDbHatch(const CZorvDbHatch& other);
    // Frees the boundaries the hatch owns.
    ~CZorvDbHatch() override;

    // Name, base point, scale, rotation and pattern; the other's boundaries assigned to this
    // one's by position, over the smaller count (SetBoundaryValue); grips rebuilt; dirty.
    CZorvDbHatch& operator=(const CZorvDbHatch& other);
    // The entity properties, then the same from another hatch.
    CZorvDbEntity& operator=(const CZorvDbEntity& other) override;
    // operator=, then copies of the other's boundaries (CopyBoundary); dirty.
    CZorvDbHatch& Copy(const CZorvDbHatch& other);
    // Replaces the boundary list (freeing nothing) by copies of the other's boundaries, marked
    // as boundaries and owned by this hatch; the boundaries the other misses stay missing.
    void CopyBoundary(const CZorvDbHatch& other);
    // For a copy made by CopyBoundary: boundary i becomes others[i] (held by someone else, an
    // insert's set of copies) where that is not null, and the hatch's own copy of it is freed.
    // Nothing changes unless `others` has one entry per boundary.
    void ShareBoundaries(const std::vector<CZorvDbEntity*>& others);

    // Pattern and parameters; each marks the hatch dirty.
    void Set(const CStringW& pattern, double scale, double rotation);
    // The name (cut to kMaxPatternName characters) and the pattern's definitions from the
    // default pattern file; an unknown name keeps the definitions the hatch had.
    void SetPattern(const CStringW& name);
    void SetScale(double scale);
    void SetRotation(double rotation);
    void SetBase(const CZorvGePoint2d& base);
    CStringW Pattern() const { return CStringW(m_patternName.c_str()); }
    CZorvGePoint2d Base() const { return m_base; }
    double Scale() const { return m_scale; }
    double Rotation() const { return m_rotation; }
    const CHatchPattern& hatchPattern() const { return m_pattern; }

    // Boundaries.
    // A closed curve is marked as a boundary and appended (the same one may come twice);
    // anything else is refused.
    bool AddBoundary(CZorvDbEntity* e);
    // Replaces every boundary, the missing ones too.
    void SetBoundaries(std::set<CZorvDbEntity*>& set);
    // Removes the first occurrence (the entity keeps its mark); false when it is no boundary.
    bool RemoveBoundary(CZorvDbEntity* e);
    // Every occurrence; false when it is no boundary.
    bool ReleaseBoundary(CZorvDbEntity* e) override;
    // Every occurrence of `from` becomes `to`, a copy of the same curve (the lines stay); false
    // when `from` is no boundary.
    bool ReplaceBoundary(CZorvDbEntity* from, CZorvDbEntity* to) override;
    bool IsBoundaryOf(CZorvDbCurve* curve) const;
    // For one of its boundaries: dirty, regenerated at once; false for another curve.
    bool OnBoundaryChanged(CZorvDbCurve* curve) override;
    // Empties the list (the missing boundaries too) and erases every boundary: one the hatch
    // owns is freed, one of the drawing leaves it (Erase) and belongs to the caller then, as
    // after Erase(). The hatch is out of date (without boundaries it has no lines).
    void DeleteBoundary();
    void AddBoundaryToDb() override;
    // After its block record was read: the boundaries from the stored ids, each the first
    // entity of `ids` with that hard id; an id that names no curve of `ids` (nothing, a text,
    // the hatch itself) is kept as a missing boundary and leaves the hatch out (see above).
    void LoadLoopEntity(ZorvDbIdSet* ids) override;
    // The same from the block's entities indexed by hard id.
    void LinkBoundaries(const ZorvDbEntitiesByHardId& byHardId) override;
    const std::vector<CZorvDbEntity*>& Boundaries() const override { return m_boundaries; }
    const std::vector<std::uint64_t>& BoundaryIds() const { return m_boundaryIds; }
    // A boundary named by the hatch's record that the drawing did not hold as a curve: its id,
    // its place in the record's list, and why it was not taken.
    struct MissingBoundary {
        std::uint64_t id = 0;
        std::size_t place = 0;
        enum Why { kNotInDrawing, kNotACurve, kTheHatchItself } why = kNotInDrawing;
    };
    const std::vector<MissingBoundary>& Missing() const { return m_missing; }
    // Why the hatch is left out (empty when it is not): the boundaries it misses.
    std::wstring MissingBoundaries() const override;

    // Generation.
    bool IsDirty() const { return m_dirty; }
    // Regenerates the lines when dirty or when its boundaries changed since the lines were made;
    // clears the flag and rebuilds the grips; true. A hatch that misses boundaries gets no lines.
    bool MakeHatch();
    // Appends the lines of one family over the covering circle; the number of lines then.
    int GetHatchLines(PatDefinition_tag& def, double reach);
    // The inside pieces of one line (cuts keyed by the distance from the line's start).
    void MakeAContinueHatchLine(std::map<double, CZorvGePoint2d>& cuts);
    // The dashes of the inside pieces of line k of a dashed family.
    void MakeADashedHatchLine(const PatDefinition_tag& def, std::map<double, CZorvGePoint2d>& cuts,
                              const CZorvGePoint2d& lineOrigin, const CZorvGePoint2d& lineStart,
                              const CZorvGeVector2d& shift, long long k);
    // The pattern sample of the hatch dialog in a box of width x height pixels; answers the
    // sample's unit size (0 without a usable definition).
    double DrawPreview(CDC* dc, int width, int height, double scale);
    // The sample's unit at the scale (which it sets as the hatch's): the first line family's
    // spacing in drawing units, 0 without a usable definition.
    double PreviewUnit(double scale);
    const std::vector<CZorvGeLine2d>& Lines() const { return m_lines; }

    // Entity operations.
    void save() override;
    void read() override;
    // The union of the boundaries' rectangles (empty without boundaries).
    CZorvDbRect GetOutRect() override;
    void Draw(CDC* dc) override;
    void DrawHatchElement(CDC* dc);
    // One grip, the base point.
    void setGripPoints() override;
    int isOn(const CZorvGePoint2d& p, const double& tol) const override;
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
    // Each generated line as a line entity of the hatch's database, recorded for undo as one
    // step; the hatch and its boundaries stay.
    void Explode();

    // Transforms: every boundary with the entity's operation of the same kind; dirty. The base
    // point is not moved (the next generation recomputes it).
    CZorvDbHatch& transformBy(const CZorvGeMatrix2d& m);
    CZorvDbHatch& translateBy(const CZorvGeVector2d& v);
    CZorvDbHatch& rotateBy(double angle, const CZorvGePoint2d& base);
    CZorvDbHatch& scaleBy(double s, const CZorvGePoint2d& base);
    CZorvDbHatch& scaleBy(double sx, double sy, const CZorvGePoint2d& base);
    CZorvDbHatch& mirror(const CZorvGeLine2d& line);
    CZorvDbEntity& TransformBy(const CZorvGeMatrix2d& m) override { return transformBy(m); }
    CZorvDbEntity& TranslateBy(const CZorvGeVector2d& v) override { return translateBy(v); }
    CZorvDbEntity& RotateBy(double angle, const CZorvGePoint2d& base) override { return rotateBy(angle, base); }
    CZorvDbEntity& ScaleBy(double sx, double sy, const CZorvGePoint2d& base) override { return scaleBy(sx, sy, base); }
    CZorvDbEntity& ScaleBy(double s, const CZorvGePoint2d& base) override { return scaleBy(s, base); }
    CZorvDbEntity& Mirror(const CZorvGeLine2d& axis) override { return mirror(axis); }

private:
    void setClassInfo();
    // While the hatch is in a drawing, the drawing's index of which hatches use which boundary;
    // the list changes only through these, which keep the index in step.
    ZorvDbBoundaryIndex* boundaryIndex() const;
    void listBoundary(CZorvDbEntity* e);
    void unlistBoundaries();
    bool lists(const CZorvDbEntity* e) const;
    // Where boundary i stands in the record's list of ids, the missing ones in their places.
    std::size_t recordPlace(std::size_t i) const;
    void SetBoundaryValue(const CZorvDbHatch& other);
    void forEachBoundary(void (*op)(CZorvDbEntity&, const void*), const void* arg, bool grips);
    // What the lines are made from besides the pattern, scale and rotation: each boundary's
    // kind, curve and box, and the boundaries missing.
    std::uint64_t boundariesKey();
    bool overBudget();

    std::wstring m_patternName;
    CZorvGePoint2d m_base;
    double m_scale = 1.0;
    double m_rotation = 0.0;
    std::vector<CZorvDbEntity*> m_boundaries;
    std::set<CZorvDbEntity*> m_owned;
    std::vector<std::uint64_t> m_boundaryIds;
    std::vector<MissingBoundary> m_missing;
    bool m_dirty = true;
    // boundariesKey() when the lines were made.
    std::uint64_t m_linesKey = 0;
    CHatchPattern m_pattern;
    std::vector<CZorvGeLine2d> m_lines;
    // During a generation: the crossing search of the boundaries, the work done, and whether
    // a limit stopped it.
    ZorvDbHatchCrossings* m_crossings = nullptr;
    long long m_linesWalked = 0;
    long long m_dashSteps = 0;
    bool m_cutOff = false;
    // Which limit stopped it.
    enum class Limit { kNone, kLinesWalked, kLines, kDashSteps };
    Limit m_limit = Limit::kNone;
    void CutOff(Limit limit)
    {
        m_cutOff = true;
        m_limit = limit;
    }
};
