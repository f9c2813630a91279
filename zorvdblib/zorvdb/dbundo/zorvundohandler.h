#pragma once
// CZorvUndoHandler: the undo and redo lists of one drawing. Every change the user can take back
// arrives as one or more records (tagUndoEditEntity); Undo plays the newest step backwards, Redo
// the oldest undone step forwards again. A step is a run of records from one whose bContinue is
// false up to the next such record; records between a group begin (kind 1) and a group end
// (kind 2) are undone and redone as one.
//
// Records are classified by the class of the entity they name: kinds every class restores alike
// (created, erased, added to or taken from an owner, the property exchanges, and the transforms
// of curves and boxes) get class 0 and are restored here (UndoEntity); the others keep their
// class and go to that class's restore function. Classes join with RegisterClass, so an entity
// kind brings its own restore (zorvundoclasses.cpp holds the built-in ones).
//
// Choices of our own:
// - The lists are bounded (SetLimit, records): the oldest whole steps are dropped first.
// - An object that is destroyed while records name it takes those records with it; a step whose
//   first record goes that way starts at its next record. Nothing ever points at a freed entity.
// - A record that is not kept (a class without restore) does not make the next kept record join
//   an older, unrelated step: the first kept record of the step starts it.
// - A scale record with a zero factor changes nothing (it would divide by zero).
// - Without a view window Undo and Redo invalidate nothing.
// - Records that AddUndo does not keep release their pszData block.
#include "zorvdb/zorvdbdefs.h"
#include "zorvdb/zorvdbhandlers.h"
#include "zorvdb/zorvdbundoedit.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <unordered_map>

class CWnd;
class CZorvDbEntity;
class CZorvDbObject;

// Bit k set for the kinds from..to: the kinds a class restores at entity level.
constexpr std::uint64_t ZorvUndoKinds(int from, int to)
{
    std::uint64_t m = 0;
    for (int k = from; k <= to; ++k) m |= std::uint64_t(1) << k;
    return m;
}

class ZORVDB_EXPORT CZorvUndoHandler : public IZorvDbUndoHandler {
public:
    using RestoreFn = bool (*)(CZorvUndoHandler& handler, bool redo);
    // Curves and the box: created, erased, owner, transforms and properties.
    static constexpr std::uint64_t kCurveKinds = ZorvUndoKinds(4, 11) | ZorvUndoKinds(22, 25);
    // Classes with their own transforms (cobweb, insert, text, rect, dimension, symbol).
    static constexpr std::uint64_t kShapeKinds = ZorvUndoKinds(4, 7) | ZorvUndoKinds(22, 25);
    // The hatch restores its own erasing too.
    static constexpr std::uint64_t kHatchKinds = ZorvUndoKinds(4, 5) | ZorvUndoKinds(22, 25);
    static constexpr std::size_t kDefaultLimit = 100000;

    CZorvUndoHandler();
    ~CZorvUndoHandler() override;
    CZorvUndoHandler(const CZorvUndoHandler&) = delete;
    CZorvUndoHandler& operator=(const CZorvUndoHandler&) = delete;

    // Makes every new database take a handler of this class (the library does it when loaded).
    static void RegisterFactory();
    // A class joins: records naming an entity of `classType` are stored with `storedType` (the
    // dimensions all store 17), kinds in `entityKinds` are restored at entity level, the others
    // by `restore`. Registering again replaces the entry.
    static void RegisterClass(int classType, int storedType, std::uint64_t entityKinds, RestoreFn restore);
    static bool HasClass(int classType);

    // Recording: a copy of `record` is kept (null: m_Current again, used by Redo). Answers the
    // number of records in the undo list, 0 while undoing.
    int AddUndo(tagUndoEditEntity* record) override;
    int AddRedo();
    // Classification of m_Current by a class type (0: entity level); false when the class has
    // none, so the record is not kept.
    bool Classify(int classType);
    bool MakeUndoEntity();
    // The classify function of each class: Classify with the class's type (every dimension
    // kind is classified as the dimension base).
    bool MakeUndoArc() { return Classify(ZorvDb::kArc); }
    bool MakeUndoCircle() { return Classify(ZorvDb::kCircle); }
    bool MakeUndoEllipse() { return Classify(ZorvDb::kEllipse); }
    bool MakeUndoEllipseArc() { return Classify(ZorvDb::kEllipseArc); }
    bool MakeUndoLine() { return Classify(ZorvDb::kLine); }
    bool MakeUndoPolyline() { return Classify(ZorvDb::kPolyline); }
    bool MakeUndoSpline() { return Classify(ZorvDb::kSpline); }
    bool MakeUndoCSpline() { return Classify(ZorvDb::kCSpline); }
    bool MakeUndoSpiral() { return Classify(ZorvDb::kSpiral); }
    bool MakeUndoCobweb() { return Classify(ZorvDb::kCobweb); }
    bool MakeUndoBlock() { return Classify(ZorvDb::kBlockInsert); }
    bool MakeUndoHatch() { return Classify(ZorvDb::kHatch); }
    bool MakeUndoText() { return Classify(ZorvDb::kText); }
    bool MakeUndoRect() { return Classify(ZorvDb::kRect); }
    bool MakeUndoDimension() { return Classify(ZorvDb::kDimension); }
    bool MakeUndoBox() { return Classify(ZorvDb::kBox); }
    bool MakeUndoSymbol() { return Classify(ZorvDb::kSymbol); }

    bool Undo();
    bool Redo();
    int UndoPop();
    // Empties both lists (a new drawing).
    void Clear();

    // Restores of the entity-level kinds and of the built-in classes.
    bool UndoEntity(bool redo);
    bool UndoArc(bool redo);
    bool UndoCircle(bool redo);
    bool UndoLine(bool redo);
    bool UndoBox(bool redo);
    bool UndoPolyline(bool redo);
    bool UndoBlock(bool redo);
    bool UndoText(bool redo);
    bool UndoRect(bool redo);
    // The ellipse, elliptical arc, spline, cubic spline, spiral and cobweb (zorvundocurves.cpp).
    bool UndoEllipse(bool redo);
    bool UndoEllipseArc(bool redo);
    bool UndoSpline(bool redo);
    bool UndoCSpline(bool redo);
    bool UndoSpiral(bool redo);
    bool UndoCobweb(bool redo);
    // Dimension (every kind, stored as 17), hatch and symbol restores (zorvundoshapes.cpp).
    bool UndoDimension(bool redo);
    bool UndoHatch(bool redo);
    bool UndoSymbol(bool redo);

    // The entity m_Current names (null when none).
    CZorvDbEntity* CurrentEntity() const;
    // Exchanges the angle stored as a unit vector in m_Current.xyValue with `angle`.
    double ExchangeAngle(double angle);
    // Applies m_Current's transform kinds 8 to 11 to `e` through its own transforms (one
    // factor for kind 11 when `oneFactor`).
    void TransformEntity(CZorvDbEntity* e, bool redo, bool oneFactor);

    void SetLimit(std::size_t records);
    std::size_t Limit() const { return m_limit; }
    const std::deque<tagUndoEditEntity>& UndoList() const { return m_UndoList; }
    const std::deque<tagUndoEditEntity>& RedoList() const { return m_RedoList; }

    // An object is being destroyed: every record that names it goes.
    void ForgetObject(const CZorvDbObject* object) override;

    bool m_bUndoing = false;
    bool m_bRedoing = false;
    CWnd* m_pWnd = nullptr;
    tagUndoEditEntity m_Current;
    std::deque<tagUndoEditEntity> m_UndoList;
    std::deque<tagUndoEditEntity> m_RedoList;

private:
    bool Restore(bool redo);
    void Push(std::deque<tagUndoEditEntity>& list, const tagUndoEditEntity& r);
    void PopFront(std::deque<tagUndoEditEntity>& list);
    void PopBack(std::deque<tagUndoEditEntity>& list);
    void Count(const tagUndoEditEntity& r, int delta);
    void Release(tagUndoEditEntity& r);
    // An entity that an undone "added to its owner" step took out of its owner belongs to no one
    // once its record goes: it is freed then. True when it was.
    static bool FreeDetached(const tagUndoEditEntity& r);
    void ClearList(std::deque<tagUndoEditEntity>& list);
    void Forget(std::deque<tagUndoEditEntity>& list, const CZorvDbObject* object, bool newestFirst);
    void Trim();
    void Invalidate();

    std::size_t m_limit = kDefaultLimit;
    bool m_stepPending = false;
    // How many records of both lists name each object (idEntity or idOther).
    std::unordered_map<const CZorvDbObject*, int> m_named;
};
