#pragma once
// CZorvDbBlockInsert: a block definition placed in the drawing (class type 12) at a position,
// scaled, slanted along x and rotated. The insert keeps its own transformed copies of the
// block's entities and draws, hit-tests and measures through them; any change marks the copies
// for rebuilding, and the next operation that needs them rebuilds them. Exploding hands the
// copies to the database as ordinary entities.
//
// The copies are made again, too, once entities have joined or left the block, or been erased
// or brought back, since they were made (nested inserts among the copies see to their own).
//
// A block that holds (directly or through other blocks) an insert of itself is expanded once:
// the inner insert stays empty, so no drawing makes the rebuild recurse without end. Blocks are
// expanded 16 levels deep at most. An insert built on its own (one of model or paper space, or
// one outside the drawing) whose nested blocks would multiply the drawing far past what it holds
// (CZorvDbInsertCopies) is not built: it shows nothing, and the library's log says why.
#include "zorvdb/dbobject/dbentity/zorvdbentity.h"
#include "zorvdb/dbobject/dbentity/zorvdbentityroles.h"
#include "zorvdb/dbobject/dbentity/zorvdbrect.h"
#include "zorvge/gemath/zorvgematrix2d.h"
#include "zorvge/gemath/zorvgevector2d.h"

#include <cstdint>
#include <string>

class ZORVDB_EXPORT CZorvDbBlockInsert : public CZorvDbEntity, public IZorvDbBlockReference {
public:
    static constexpr int kNameUnits = 81;
    // Blocks inside blocks are expanded this deep at most.
    static constexpr std::size_t kMaxNesting = 16;
    // How CZorvDbInsertCopies weighs a copy by what it holds, after what each costs to build and
    // draw (bench/run_nestedblocks_bench.sh): this many vertices of a polyline or spline (or of
    // the boundaries a hatch copies) cost what one entity copy costs, one line a hatch generates
    // as much as one copy, and one character of a text as much as this many copies.
    static constexpr std::uint64_t kVerticesPerCopy = 2;
    static constexpr std::uint64_t kCopiesPerCharacter = 2;

    explicit CZorvDbBlockInsert(CZorvDbDatabase* db = nullptr);
    // A new insert of the current database with the source's block and placement.
    CZorvDbBlockInsert(CZorvDbBlockInsert& other);
    // Destroys the copies it owns.
    ~CZorvDbBlockInsert() override;

    CZorvDbEntity& operator=(const CZorvDbEntity& other) override;
    // Block, name, placement and matrix; the copies are rebuilt.
    CZorvDbBlockInsert& operator=(const CZorvDbBlockInsert& other);

    // Binds the block and takes its name; null unbinds (the name stays).
    void SetBlockTableRecord(CZorvDbBlockTableRecord* block) override;
    CZorvDbBlockTableRecord* blockTableRecord() const override { return m_block; }
    const wchar_t* BlockName() const { return m_name; }
    void SetPosition(const CZorvGePoint2d& p);
    void SetRotation(double rotation);
    void SetSlant(double slant);
    // An sy of exactly 0 takes sx.
    void SetScale(double sx, double sy);
    CZorvGePoint2d Position() const { return m_position; }
    double Rotation() const { return m_rotation; }
    double Slant() const { return m_slant; }
    CZorvGeVector2d Scale() const { return m_scale; }
    bool isDirty() const { return m_dirty; }

    // The insert matrix: scale, then slant along x, then rotation, then the position.
    void SetTransformMatrix();
    CZorvGeMatrix2d GetTransformMatrix();
    // Rebuilds the copies when the insert changed; the set of copies (owned by the insert).
    void SetInsertEntity();
    ZorvDbIdSet* GetInsertEntity();
    void ClearInsertEntitySet();
    // The block of the insert: the one it is bound to, or the one its name finds (unbound).
    static CZorvDbBlockTableRecord* blockOf(const CZorvDbBlockInsert& insert);
    // Adds the copies to the database with one undo step; the insert no longer owns them
    // (whatever `clearSet` says) and the caller erases the insert.
    void Explode(bool clearSet);

    CZorvDbBlockInsert& transformBy(const CZorvGeMatrix2d& m);
    CZorvDbBlockInsert& translateBy(const CZorvGeVector2d& v);
    CZorvDbBlockInsert& rotateBy(double angle, const CZorvGePoint2d& base);
    CZorvDbBlockInsert& scaleBy(double sx, double sy, const CZorvGePoint2d& base);
    CZorvDbBlockInsert& scaleBy(double s, const CZorvGePoint2d& base);
    CZorvDbBlockInsert& mirror(const CZorvGeLine2d& line);
    // Mirrors the position, turns the rotation to the mirrored direction plus pi and negates
    // scale x.
    void SetMirrorLine(const CZorvGeLine2d& line);
    CZorvDbEntity& TransformBy(const CZorvGeMatrix2d& m) override { return transformBy(m); }
    CZorvDbEntity& TranslateBy(const CZorvGeVector2d& v) override { return translateBy(v); }
    CZorvDbEntity& RotateBy(double angle, const CZorvGePoint2d& base) override { return rotateBy(angle, base); }
    CZorvDbEntity& ScaleBy(double sx, double sy, const CZorvGePoint2d& base) override { return scaleBy(sx, sy, base); }
    CZorvDbEntity& ScaleBy(double s, const CZorvGePoint2d& base) override { return scaleBy(s, base); }
    CZorvDbEntity& Mirror(const CZorvGeLine2d& axis) override { return mirror(axis); }
    void onRecordReplaced(CZorvDbTableRecord* oldRec, CZorvDbTableRecord* newRec) override;

    // Object header, entity part, block name (81 UTF-16 units), rotation, slant, position,
    // scale x and y. Reading leaves the insert unbound; the block is found by name on first use.
    void save() override;
    void read() override;
    // The rectangle at the position widened by the copies' rectangles (no rebuild).
    CZorvDbRect GetOutRect() override;
    void Draw(CDC* dc) override;
    void UnDraw(CDC* dc) override;
    void HighlightDraw(CDC* dc) override;
    // Rebuilds the copies; one grip, the position.
    void setGripPoints() override;
    // Through the copies as they are (no rebuild): any copy answers for the insert.
    int isOn(const CZorvGePoint2d& p, const double& tol) const override;
    bool checkInsideOrCross(CZorvGePoint2d& c1, CZorvGePoint2d& c2) override;
    bool checkInside(CZorvGePoint2d& c1, CZorvGePoint2d& c2) override;

    bool intersectWith(CZorvDbEntity&, int& count, std::vector<CZorvGePoint2d>&, CZorvGeEntity2d::Intersect,
                       double) const override
    {
        count = 0;
        return false;
    }
    bool intersectWith(const CZorvGeEllipArc2d&, int& count, std::vector<CZorvGePoint2d>&, CZorvGeEntity2d::Intersect,
                       double) const override
    {
        count = 0;
        return false;
    }
    bool intersectWith(const CZorvGeCircArc2d&, int& count, std::vector<CZorvGePoint2d>&, CZorvGeEntity2d::Intersect,
                       double) const override
    {
        count = 0;
        return false;
    }
    bool intersectWith(const CZorvGeLine2d&, int& count, std::vector<CZorvGePoint2d>&, CZorvGeEntity2d::Intersect,
                       double) const override
    {
        count = 0;
        return false;
    }

private:
    void setClassInfo();
    // Places a copy of a block entity (`source`) by the insert.
    void placeCopy(CZorvDbEntity& copy, CZorvDbEntity& source);

    bool m_dirty = true;
    CZorvGeMatrix2d m_transform{true};
    CZorvDbBlockTableRecord* m_block = nullptr;
    // The block's content revision when the copies were made.
    std::uint64_t m_blockRevision = 0;
    // Why the copies were last not built (empty when they were): told once.
    std::wstring m_refusal;
    CZorvGePoint2d m_position;
    double m_rotation = 0.0;
    double m_slant = 0.0;
    CZorvGeVector2d m_scale{1.0, 1.0};
    wchar_t m_name[kNameUnits] = {};
    ZorvDbIdSet m_insertSet;
};
