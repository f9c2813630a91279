// The undo handler: steps, groups, lists, ownership of string blocks, bounds, records of
// destroyed objects; and for every edit kind of the entities there are, edit -> undo gives the
// drawing back byte for byte -> redo gives the edited drawing again.
#include "../entityfixture.h"

#include "zorvdb/dbcommand/zorvediting.h"
#include "zorvdb/dbobject/dbentity/zorvdbarc.h"
#include "zorvdb/dbobject/dbentity/zorvdbbox.h"
#include "zorvdb/dbobject/dbentity/zorvdbcircle.h"
#include "zorvdb/dbobject/dbentity/zorvdbhatch.h"
#include "zorvdb/dbobject/dbentity/zorvdbline.h"
#include "zorvdb/dbobject/dbentity/zorvdbpoint.h"
#include "zorvdb/dbobject/dbentity/zorvdbpolyline.h"
#include "zorvdb/dbobject/dbentity/zorvdbrect.h"
#include "zorvdb/dbobject/dbentity/zorvdbtext.h"
#include "zorvdb/dbobject/zorvdbblocktable.h"
#include "zorvdb/dbobject/zorvdbblocktablerecord.h"
#include "zorvdb/dbobject/zorvdblayertable.h"
#include "zorvdb/dbundo/zorvundohandler.h"
#include "zorvge/geentity2d/zorvgeline2d.h"
#include "zorvge/gemath/zorvge.h"
#include "zorvge/gemath/zorvgematrix2d.h"
#include "zorvge/gemath/zorvgevector2d.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

namespace {

using ZorvGe::kPi;

// Gives a test its own database and direct access to that database's undo handler. A test builds
// entities with add or line, pushes a record, makes the matching change by hand and then runs undo
// and redo. The state is compared by fields or, through bytes, by the whole saved drawing.
class ZorvUndoTest : public ZorvDbTest {
protected:
    void SetUp() override
    {
        ZorvDbTest::SetUp();
        ZorvDbEntityRegistry::Register(ZorvDb::kLine, entitytest::RealClass(ZorvDb::kLine));
        ZorvDbEntityRegistry::Register(ZorvDb::kCircle, entitytest::RealClass(ZorvDb::kCircle));
        db = std::make_unique<CZorvDbDatabase>();
        // Code such as ZorvDbAddUndo gets no database argument, so the global has to name this one
        // before a test body runs.
        _gpDatabase = db.get();
        // The tests need members of the concrete handler, such as the two lists and m_Current. The
        // cast gives null for another type, which the next line catches.
        undo = dynamic_cast<CZorvUndoHandler*>(db->undoHandler());
        ASSERT_NE(undo, nullptr);
    }
    void TearDown() override
    {
        // The database goes before the base fixture takes down its own part. The undo pointer
        // leads into the database and must not be used after this.
        db.reset();
        ZorvDbTest::TearDown();
    }

public:
    // Hands the entity to the drawing, so a test does not delete what it passes here. The concrete
    // type is returned to save casts, and the id is dropped because callers can ask the entity.
    // Public because the lambdas in Rows stand outside the fixture.
    template <typename T>
    T* add(T* e)
    {
        CZorvDbObjectId id;
        db->addEntity(e, id);
        return e;
    }

protected:
    // Saves the whole drawing to memory. Comparing two results finds a difference in whatever Save
    // writes, also in entities the test did not mean to touch.
    std::vector<unsigned char> bytes()
    {
        CMemFile out;
        EXPECT_TRUE(db->Save(out));
        return out.Data();
    }
    // With cont set, the record joins the step of the record pushed before it; otherwise it begins
    // a new step.
    static tagUndoEditEntity Record(int kind, CZorvDbEntity* e, bool cont = false)
    {
        tagUndoEditEntity r;
        r.nEditKind = kind;
        r.idEntity = e->objectId();
        r.bContinue = cont;
        return r;
    }
    // Takes the record by value, so the caller's copy stays as it was. A string block is not
    // copied with it: the pointer goes on to the handler, which releases the block.
    int push(tagUndoEditEntity r) { return undo->AddUndo(&r); }
    CZorvDbLine* line(double x1, double y1, double x2, double y2)
    {
        return add(new CZorvDbLine(CZorvGePoint2d(x1, y1), CZorvGePoint2d(x2, y2)));
    }

    std::unique_ptr<CZorvDbDatabase> db;
    // Borrowed from db and valid as long as db is.
    CZorvUndoHandler* undo = nullptr;
};

// One row: builds the entity, then makes one edit and records it as the producers do.
struct EditRow {
    const char* name;
    // Builds the entity inside the fixture's drawing, so that the snapshot taken before the edit
    // contains it.
    std::function<CZorvDbEntity*(ZorvUndoTest&)> make;
    // Must push one record, and before it changes the entity, since most records hold old values
    // read from it.
    std::function<void(CZorvDbEntity*)> edit;
};

// Turns an angle into the direction form that arc angle records use.
CZorvGeVector2d Unit(double a) { return CZorvGeVector2d(std::cos(a), std::sin(a)); }

// Counterpart of the fixture's protected Record for the lambdas in Rows, which cannot reach that
// one. The record begins a step of its own.
tagUndoEditEntity Rec(int kind, CZorvDbEntity* e)
{
    tagUndoEditEntity r;
    r.bContinue = false;
    r.nEditKind = kind;
    r.idEntity = e->objectId();
    return r;
}

// Goes in through ZorvDbAddUndo and not through the handler, so the rows also check that such a
// record lands in the current drawing's undo list.
void Add(tagUndoEditEntity r) { ZorvDbAddUndo(r); }

// Puts the table together from shared builders and shared edits, with lambdas of its own for edits
// that suit one class. Saved bytes are compared, so an edit must be exactly reversible in binary:
// this is why factors are 2 and lengths are values such as 6.5 or 0.75.
std::vector<EditRow> Rows()
{
    auto line = [](ZorvUndoTest& t) -> CZorvDbEntity* {
        return t.add(new CZorvDbLine(CZorvGePoint2d(1, 2), CZorvGePoint2d(5, 4)));
    };
    auto arc = [](ZorvUndoTest& t) -> CZorvDbEntity* {
        return t.add(new CZorvDbArc(CZorvGePoint2d(0, 0), 4.0, 0.0, kPi));
    };
    auto circle = [](ZorvUndoTest& t) -> CZorvDbEntity* {
        return t.add(new CZorvDbCircle(CZorvGePoint2d(3, 3), 2.0));
    };
    // Open, with an arc on the segment that leaves vertex 1. Vertex 2 has bulge 0, which the
    // removal row relies on.
    auto pline = [](ZorvUndoTest& t) -> CZorvDbEntity* {
        auto* p = new CZorvDbPolyline(0, nullptr);
        p->AppendVertex(CZorvGePoint2d(0, 0));
        p->AppendVertex(CZorvGePoint2d(4, 0), 0.5);
        p->AppendVertex(CZorvGePoint2d(4, 4));
        p->AppendVertex(CZorvGePoint2d(0, 4));
        return t.add(p);
    };
    auto box = [](ZorvUndoTest& t) -> CZorvDbEntity* {
        return t.add(new CZorvDbBox(CZorvGePoint2d(1, 1), 4.0, 2.0, 0.0));
    };
    auto text = [](ZorvUndoTest& t) -> CZorvDbEntity* {
        return t.add(new CZorvDbText(CZorvGePoint2d(2, 2), L"abc", CZorvDbObjectId(), 2.0, 0.0));
    };
    auto rect = [](ZorvUndoTest& t) -> CZorvDbEntity* {
        return t.add(new CZorvDbRect(CZorvGePoint2d(0, 8), CZorvGePoint2d(10, 2)));
    };
    auto move = [](CZorvDbEntity* e) {
        tagUndoEditEntity r = Rec(ZorvDbUndo::kMove, e);
        // A displacement, not a position: the line's start goes from (1, 2) to (11, 7), and undo
        // applies (-10, -5).
        r.xyValue = ZorvXY(10, 5);
        Add(r);
        e->TranslateBy(CZorvGeVector2d(10, 5));
        e->setGripPoints();
    };
    auto mirror = [](CZorvDbEntity* e) {
        tagUndoEditEntity r = Rec(ZorvDbUndo::kMirror, e);
        // About the x axis: the mirror is exact in binary, so the bytes come back exactly.
        r.xyValue = ZorvXY(1, 0);
        // A mirror is its own inverse, so the direction of the line is enough for undo and redo
        // alike.
        Add(r);
        e->Mirror(CZorvGeLine2d(CZorvGePoint2d(0, 0), CZorvGeVector2d(1, 0)));
        e->setGripPoints();
    };
    auto scale = [](CZorvDbEntity* e) {
        tagUndoEditEntity r = Rec(ZorvDbUndo::kScale, e);
        // The factor that was applied and the fixed point. Undo scales by 1/2 about the same
        // point, which loses no bits.
        r.xyValue = ZorvXY(2, 2);
        r.ptBase = CZorvGePoint2d(0, 0);
        Add(r);
        e->ScaleBy(2.0, CZorvGePoint2d(0, 0));
        e->setGripPoints();
    };
    auto erase = [](CZorvDbEntity* e) {
        Add(Rec(ZorvDbUndo::kEraseEntity, e));
        // Erasing sets a flag and leaves the entity in the drawing, so undo has something to bring
        // back.
        e->setErased();
    };
    auto weight = [](CZorvDbEntity* e) {
        tagUndoEditEntity r = Rec(ZorvDbUndo::kLineWeight, e);
        // The old weight has a field of its own and must be read before setLineWeight replaces it.
        r.nLineWeight = static_cast<int>(e->LineWeight());
        Add(r);
        e->setLineWeight(static_cast<ZorvDb::LineWeight>(50), true);
    };
    return {
        {"line move", line, move},
        {"line mirror", line, mirror},
        {"line scale", line, scale},
        {"line erase", line, erase},
        {"line weight", line, weight},
        {"line end moved", line,
         [](CZorvDbEntity* e) {
             auto* l = static_cast<CZorvDbLine*>(e);
             tagUndoEditEntity r = Rec(ZorvDbUndo::kMovePoint, e);
             r.nIndex = 1;
             // For a line the record holds how far the point moved, with index 1 for the end: (5,
             // 4) goes to (8, 8) and undo subtracts (3, 4). A polyline's kMovePoint holds the old
             // position instead.
             r.xyValue = ZorvXY(3, 4);
             Add(r);
             l->setEndPoint(l->EndPoint() + CZorvGeVector2d(3, 4));
             l->setGripPoints();
         }},
        {"arc start angle", arc,
         [](CZorvDbEntity* e) {
             auto* a = static_cast<CZorvDbArc*>(e);
             tagUndoEditEntity r = Rec(ZorvDbUndo::kArcAngle, e);
             r.nIndex = 0;
             // The start angle 0 becomes the direction (1, 0), from which the angle comes back
             // exactly.
             const CZorvGeVector2d u = Unit(a->StartAngle());
             r.xyValue = ZorvXY(u.x, u.y);
             Add(r);
             a->setStartAngle(kPi / 2);
             a->setGripPoints();
         }},
        {"arc radius", arc,
         [](CZorvDbEntity* e) {
             auto* a = static_cast<CZorvDbArc*>(e);
             tagUndoEditEntity r = Rec(ZorvDbUndo::kRadius, e);
             // The old radius itself, not a ratio. Undo and redo exchange it with the current one,
             // here 4 and 6.5.
             r.xyValue = ZorvXY(a->Radius(), 0);
             Add(r);
             a->setRadius(6.5);
             a->setGripPoints();
         }},
        {"arc move", arc, move},
        {"circle radius", circle,
         [](CZorvDbEntity* e) {
             auto* c = static_cast<CZorvDbCircle*>(e);
             tagUndoEditEntity r = Rec(ZorvDbUndo::kRadius, e);
             r.xyValue = ZorvXY(c->Radius(), 0);
             Add(r);
             c->setRadius(0.75);
             c->setGripPoints();
         }},
        {"circle scale", circle, scale},
        {"polyline vertex moved", pline,
         [](CZorvDbEntity* e) {
             auto* p = static_cast<CZorvDbPolyline*>(e);
             tagUndoEditEntity r = Rec(ZorvDbUndo::kMovePoint, e);
             r.nIndex = 2;
             // Writes the old position (4, 4) straight into the record. It has to happen before
             // SetPointAt, after which that position is gone.
             p->GetPointAt(2, r.ptBase);
             Add(r);
             p->SetPointAt(2, CZorvGePoint2d(7, 9));
             p->setGripPoints();
         }},
        {"polyline bulge", pline,
         [](CZorvDbEntity* e) {
             auto* p = static_cast<CZorvDbPolyline*>(e);
             tagUndoEditEntity r = Rec(ZorvDbUndo::kBulge, e);
             r.nIndex = 1;
             // Keeps the old bulge 0.5 in x before it becomes -0.25, an arc to the other side.
             r.xyValue = ZorvXY(p->GetBulgeAt(1), 0);
             Add(r);
             p->SetBulgeAt(1, -0.25);
         }},
        {"polyline closed", pline,
         [](CZorvDbEntity* e) {
             // Needs no old value: the kind turns the closed state over, so the same record serves
             // both ways.
             Add(Rec(ZorvDbUndo::kReclose, e));
             static_cast<CZorvDbPolyline*>(e)->SetClosed(true);
         }},
        {"polyline vertex inserted", pline,
         [](CZorvDbEntity* e) {
             auto* p = static_cast<CZorvDbPolyline*>(e);
             tagUndoEditEntity r = Rec(ZorvDbUndo::kInsertVertex, e);
             // The index the new vertex will have, between (4, 4) and (0, 4). Undo removes the
             // vertex there and has to keep its data for redo.
             r.nIndex = 3;
             Add(r);
             p->AddVertexAt(3, CZorvGePoint2d(2, 6), 0.0, -1.0, -1.0);
             p->setGripPoints();
         }},
        {"polyline vertex removed (bulge 0)", pline,
         [](CZorvDbEntity* e) {
             auto* p = static_cast<CZorvDbPolyline*>(e);
             tagUndoEditEntity r = Rec(ZorvDbUndo::kRemoveVertex, e);
             r.nIndex = 2;
             // The point must be saved before the removal. Index and point are enough to put this
             // vertex back because its bulge is 0.
             p->GetPointAt(2, r.ptBase);
             Add(r);
             p->RemoveVertexAt(2);
             p->setGripPoints();
         }},
        {"polyline reversed", pline,
         [](CZorvDbEntity* e) {
             // Reversing twice gives the old order, so the record carries no data.
             Add(Rec(ZorvDbUndo::kReverse, e));
             static_cast<CZorvDbPolyline*>(e)->Reverse();
         }},
        {"polyline move", pline, move},
        {"box size", box,
         [](CZorvDbEntity* e) {
             auto* b = static_cast<CZorvDbBox*>(e);
             tagUndoEditEntity r = Rec(ZorvDbUndo::kMovePoint, e);
             // For a box this kind carries the old size, width in x and height in y: (4, 2)
             // against the new (9, 3.5).
             r.xyValue = ZorvXY(b->Width(), b->Height());
             Add(r);
             b->SetWidth(9.0);
             b->SetHeight(3.5);
             b->setGripPoints();
         }},
        {"box move", box, move},
        {"text move", text, move},
        {"text width factor", text,
         [](CZorvDbEntity* e) {
             auto* t = static_cast<CZorvDbText*>(e);
             tagUndoEditEntity r = Rec(ZorvDbUndo::kScale, e);
             // For a text the index of a kScale record picks the property, and the record holds
             // its old value, not a factor. Index 1 is the width factor, in x.
             r.nIndex = 1;
             r.xyValue = ZorvXY(t->widthFactor(), 0);
             Add(r);
             t->setWidthFactor(0.75);
         }},
        {"text height", text,
         [](CZorvDbEntity* e) {
             auto* t = static_cast<CZorvDbText*>(e);
             tagUndoEditEntity r = Rec(ZorvDbUndo::kScale, e);
             // Index 3 is the height, kept in y.
             r.nIndex = 3;
             r.xyValue = ZorvXY(0, t->height());
             Add(r);
             t->setHeight(3.5);
         }},
        {"text string", text,
         [](CZorvDbEntity* e) {
             auto* t = static_cast<CZorvDbText*>(e);
             tagUndoEditEntity r = Rec(ZorvDbUndo::kText, e);
             r.nIndex = 1;
             const std::wstring old = t->textString();
             // The block needs room for the terminator, 4 characters for "abc". It belongs to the
             // handler once the record is added, so the row does not free it.
             r.pszData = new wchar_t[old.size() + 1];
             std::wmemcpy(r.pszData, old.c_str(), old.size() + 1);
             Add(r);
             t->setTextString(L"a longer string");
         }},
        {"rect move", rect, move},
        {"rect scale", rect,
         [](CZorvDbEntity* e) {
             tagUndoEditEntity r = Rec(ZorvDbUndo::kScale, e);
             // Index -1 means the rectangle as a whole, and xyValue then holds a factor. With an
             // index from 1 to 4 or 6 it holds old coordinates.
             r.nIndex = -1;
             r.xyValue = ZorvXY(2, 2);
             Add(r);
             e->ScaleBy(2.0, CZorvGePoint2d(0, 0));
             e->setGripPoints();
         }},
        {"rect right edge", rect,
         [](CZorvDbEntity* e) {
             auto* r0 = static_cast<CZorvDbRect*>(e);
             tagUndoEditEntity r = Rec(ZorvDbUndo::kScale, e);
             r.nIndex = 2;
             // Index 2 is the right edge, and its old coordinate goes in x. The field is then
             // written directly, so the record is the one place where the old value is left.
             r.xyValue = ZorvXY(r0->right, 0);
             Add(r);
             r0->right = 15;
             r0->setGripPoints();
         }},
        {"rect corner 6", rect,
         [](CZorvDbEntity* e) {
             auto* r0 = static_cast<CZorvDbRect*>(e);
             tagUndoEditEntity r = Rec(ZorvDbUndo::kScale, e);
             r.nIndex = 6;
             const CZorvGePoint2d m = r0->RightBottom();
             // For a corner both old coordinates are kept. The edit scales about the opposite
             // corner, which stays where it is and so needs no record.
             r.xyValue = ZorvXY(m.x, m.y);
             Add(r);
             r0->scaleBy(2.0, r0->LeftTop());
             r0->setGripPoints();
         }},
    };
}

// Runs the rows one after another in one drawing. Earlier rows leave their records and erased
// entities behind, so the counts and snapshots are taken afresh for each row.
TEST_F(ZorvUndoTest, EveryEditKindUndoesAndRedoesByteForByte)
{
    for (const EditRow& row : Rows()) {
        SCOPED_TRACE(row.name);
        CZorvDbEntity* e = row.make(*this);
        e->setGripPoints();
        const std::vector<unsigned char> before = bytes();
        // Compared with the size after the edit: two records would need two undos, and none would
        // make Undo take back the row before.
        const std::size_t n = undo->UndoList().size();
        row.edit(e);
        ASSERT_EQ(undo->UndoList().size(), n + 1);
        const std::vector<unsigned char> edited = bytes();
        // Guards the checks below: if the edit changed nothing in the saved drawing, they would
        // pass without testing undo.
        EXPECT_NE(edited, before);
        ASSERT_TRUE(undo->Undo());
        EXPECT_EQ(bytes(), before);
        ASSERT_TRUE(undo->Redo());
        EXPECT_EQ(bytes(), edited);
        // And once more round: the records keep working in both directions.
        ASSERT_TRUE(undo->Undo());
        EXPECT_EQ(bytes(), before);
        ASSERT_TRUE(undo->Redo());
        EXPECT_EQ(bytes(), edited);
        // Takes this row's entity out of the way. The next row takes its first snapshot after
        // this, so the erasure does not count as a difference there.
        e->setErased();
    }
}

TEST_F(ZorvUndoTest, RotationAndLayerExchange)
{
    CZorvDbLine* l = line(2, 0, 4, 0);
    tagUndoEditEntity r = Record(ZorvDbUndo::kRotate, l);
    // The direction of a quarter turn. The line from (2, 0) to (4, 0) comes to run from (0, 2) to
    // (0, 4). The checks allow 1e-12 because the sine and cosine of kPi / 2 are rounded.
    r.xyValue = ZorvXY(0, 1);
    push(r);
    l->RotateBy(kPi / 2, CZorvGePoint2d(0, 0));
    ASSERT_TRUE(undo->Undo());
    EXPECT_NEAR(l->StartPoint().x, 2, 1e-12);
    EXPECT_NEAR(l->StartPoint().y, 0, 1e-12);
    ASSERT_TRUE(undo->Redo());
    EXPECT_NEAR(l->EndPoint().x, 0, 1e-12);
    EXPECT_NEAR(l->EndPoint().y, 4, 1e-12);

    // Layer: the record holds the other layer; each application exchanges.
    CZorvDbObjectId layer0 = l->LayerId();
    auto* other = new CZorvDbLayerTableRecord(db.get());
    other->setName(L"Other");
    // The layer has to be in the table first, because its object id is used below as the line's
    // new layer.
    ASSERT_TRUE(db->layerTable()->add(other));
    tagUndoEditEntity lr = Record(ZorvDbUndo::kLayer, l);
    lr.idOther = layer0;
    push(lr);
    l->setLayer(other->objectId());
    ASSERT_TRUE(undo->Undo());
    EXPECT_TRUE(l->LayerId() == layer0);
    // While undo put layer0 back it stored the layer it replaced in the record. Without this
    // exchange redo would not know where to go.
    EXPECT_TRUE(undo->RedoList().front().idOther == other->objectId());
    ASSERT_TRUE(undo->Redo());
    EXPECT_TRUE(l->LayerId() == other->objectId());
}

TEST_F(ZorvUndoTest, TextMirrorUndoesToTheSameDirection)
{
    // A text's own mirror stores the turned direction plus a half turn, so mirroring twice
    // gives the same direction with another stored angle: compared by direction, not by bytes.
    auto* t = add(new CZorvDbText(CZorvGePoint2d(2, 3), L"abc", CZorvDbObjectId(), 2.0, 0.5));
    tagUndoEditEntity r = Record(ZorvDbUndo::kMirror, t);
    r.xyValue = ZorvXY(1, 0);
    push(r);
    t->Mirror(CZorvGeLine2d(CZorvGePoint2d(0, 0), CZorvGeVector2d(1, 0)));
    ASSERT_TRUE(undo->Undo());
    EXPECT_NEAR(t->position().x, 2, 1e-12);
    EXPECT_NEAR(t->position().y, 3, 1e-12);
    EXPECT_DOUBLE_EQ(t->widthFactor(), 1.0);
    // The remainder drops whole turns, so a stored angle of 0.5 plus a full turn passes as the
    // same direction.
    EXPECT_NEAR(std::remainder(t->rotation() - 0.5, 2 * kPi), 0.0, 1e-12);
    ASSERT_TRUE(undo->Redo());
    EXPECT_NEAR(t->position().y, -3, 1e-12);
    // The mirrored state is y = -3 with a negative width factor. Undo above must bring both back
    // to 3 and 1.
    EXPECT_DOUBLE_EQ(t->widthFactor(), -1.0);
}

TEST_F(ZorvUndoTest, StepsRecordsTravelInOrder)
{
    CZorvDbLine* a = line(0, 0, 1, 0);
    CZorvDbLine* b = line(0, 1, 1, 1);
    CZorvDbLine* c = line(0, 2, 1, 2);
    // An older step, then one step of three moves.
    tagUndoEditEntity old = Record(ZorvDbUndo::kMove, a);
    old.xyValue = ZorvXY(1, 0);
    // Has no matching TranslateBy, since no undo in this test reaches it. It is there to show that
    // undoing the newer step stops before it.
    push(old);
    for (CZorvDbLine* l : {a, b, c}) {
        // False for a and true for b and c, so a begins the step and the other two join it.
        tagUndoEditEntity r = Record(ZorvDbUndo::kMove, l, l != a);
        r.xyValue = ZorvXY(0, 10);
        push(r);
        l->TranslateBy(CZorvGeVector2d(0, 10));
    }
    ASSERT_EQ(undo->UndoList().size(), 4u);
    ASSERT_TRUE(undo->Undo());
    // One call took the three moves of the newer step, and the older record stays.
    EXPECT_EQ(undo->UndoList().size(), 1u);
    ASSERT_EQ(undo->RedoList().size(), 3u);
    // Oldest of the step at the front of the redo list.
    EXPECT_TRUE(undo->RedoList().front().idEntity == a->objectId());
    EXPECT_EQ(c->StartPoint().y, 2.0);
    ASSERT_TRUE(undo->Redo());
    EXPECT_EQ(undo->UndoList().size(), 4u);
    // The undo list has its newest record at the front, so after redo that is c again, the last
    // one pushed.
    EXPECT_TRUE(undo->UndoList().front().idEntity == c->objectId());
    EXPECT_EQ(c->StartPoint().y, 12.0);
    EXPECT_EQ(a->StartPoint().y, 10.0);
    EXPECT_FALSE(undo->Redo());
    // A new edit after an undo empties the redo list.
    ASSERT_TRUE(undo->Undo());
    // The new edit makes the undone step impossible to redo, because that step was recorded
    // against a state that no longer follows.
    push(Record(ZorvDbUndo::kEraseEntity, b));
    EXPECT_TRUE(undo->RedoList().empty());
    EXPECT_FALSE(undo->Redo());
}

TEST_F(ZorvUndoTest, GroupUndoesAsOneStep)
{
    CZorvDbLine* a = line(0, 0, 1, 0);
    tagUndoEditEntity before = Record(ZorvDbUndo::kMove, a);
    before.xyValue = ZorvXY(5, 0);
    push(before);
    a->TranslateBy(CZorvGeVector2d(5, 0));
    // The markers are named as undo meets them, from the newest record back: kGroupClose is pushed
    // before the group's records and kGroupOpen after them.
    push(Record(ZorvDbUndo::kGroupClose, a));
    // These three moves do not continue one another. Without the markers they would be three
    // steps, and one undo would leave y at 2.
    for (int i = 0; i < 3; ++i) {
        tagUndoEditEntity r = Record(ZorvDbUndo::kMove, a);
        r.xyValue = ZorvXY(0, 1);
        push(r);
        a->TranslateBy(CZorvGeVector2d(0, 1));
    }
    push(Record(ZorvDbUndo::kGroupOpen, a));
    ASSERT_TRUE(undo->Undo());
    EXPECT_EQ(a->StartPoint().x, 5.0);
    EXPECT_EQ(a->StartPoint().y, 0.0);
    // The three moves and both markers are gone from the list, and the move by (5, 0) before the
    // group is left.
    EXPECT_EQ(undo->UndoList().size(), 1u);
    ASSERT_TRUE(undo->Redo());
    // One redo replays the whole group, so y is 3 again and not 1.
    EXPECT_EQ(a->StartPoint().y, 3.0);
    EXPECT_TRUE(undo->RedoList().empty());
}

TEST_F(ZorvUndoTest, ClassesWithoutRestoreAreNotKeptAndDoNotJoinOlderSteps)
{
    CZorvDbLine* a = line(0, 0, 1, 0);
    CZorvDbLine* b = line(0, 1, 1, 1);
    tagUndoEditEntity r = Record(ZorvDbUndo::kMove, a);
    r.xyValue = ZorvXY(1, 1);
    push(r);
    // A step whose first record names a class that keeps no records (a point).
    auto* point = add(new CZorvDbPoint(CZorvGePoint2d(3, 3)));
    tagUndoEditEntity p = Record(ZorvDbUndo::kMove, point);
    p.pszData = new wchar_t[3]{L'a', L'b', 0}; // released by the handler
    EXPECT_EQ(push(p), 1);
    // Meant to continue the point's record, which was not kept. If it stayed a continuation it
    // would join the move of a, and one undo would take back both.
    tagUndoEditEntity r2 = Record(ZorvDbUndo::kMove, b, true);
    r2.xyValue = ZorvXY(0, 7);
    push(r2);
    b->TranslateBy(CZorvGeVector2d(0, 7));
    EXPECT_FALSE(undo->UndoList().front().bContinue);
    ASSERT_TRUE(undo->Undo());
    EXPECT_EQ(undo->UndoList().size(), 1u);
    // From 8 back to 1. With the one record left in the list this shows that the step of a was not
    // touched.
    EXPECT_EQ(b->StartPoint().y, 1.0);
}

TEST_F(ZorvUndoTest, EachClassHasItsNamedClassifyFunction)
{
    // A class keeps records of the kinds it restores itself; entity-level kinds go to class 0.
    using Fn = std::function<bool(CZorvUndoHandler&)>;
    struct Case {
        const char* name;
        Fn classify;
        // The class number the function must leave in the record for a kind that the class
        // restores itself.
        int stored;
        bool movesAtEntityLevel; // curves and the box move through their geometry
    };
    const Case cases[] = {
        {"arc", [](CZorvUndoHandler& h) { return h.MakeUndoArc(); }, ZorvDb::kArc, true},
        {"circle", [](CZorvUndoHandler& h) { return h.MakeUndoCircle(); }, ZorvDb::kCircle, true},
        {"ellipse", [](CZorvUndoHandler& h) { return h.MakeUndoEllipse(); }, ZorvDb::kEllipse, true},
        {"elliptical arc", [](CZorvUndoHandler& h) { return h.MakeUndoEllipseArc(); }, ZorvDb::kEllipseArc, true},
        {"line", [](CZorvUndoHandler& h) { return h.MakeUndoLine(); }, ZorvDb::kLine, true},
        {"polyline", [](CZorvUndoHandler& h) { return h.MakeUndoPolyline(); }, ZorvDb::kPolyline, true},
        {"spline", [](CZorvUndoHandler& h) { return h.MakeUndoSpline(); }, ZorvDb::kSpline, true},
        {"cubic spline", [](CZorvUndoHandler& h) { return h.MakeUndoCSpline(); }, ZorvDb::kCSpline, true},
        {"spiral", [](CZorvUndoHandler& h) { return h.MakeUndoSpiral(); }, ZorvDb::kSpiral, true},
        {"cobweb", [](CZorvUndoHandler& h) { return h.MakeUndoCobweb(); }, ZorvDb::kCobweb, false},
        {"block insert", [](CZorvUndoHandler& h) { return h.MakeUndoBlock(); }, ZorvDb::kBlockInsert, false},
        {"hatch", [](CZorvUndoHandler& h) { return h.MakeUndoHatch(); }, ZorvDb::kHatch, false},
        {"text", [](CZorvUndoHandler& h) { return h.MakeUndoText(); }, ZorvDb::kText, false},
        {"rect", [](CZorvUndoHandler& h) { return h.MakeUndoRect(); }, ZorvDb::kRect, false},
        {"dimension", [](CZorvUndoHandler& h) { return h.MakeUndoDimension(); }, ZorvDb::kDimension, false},
        {"box", [](CZorvUndoHandler& h) { return h.MakeUndoBox(); }, ZorvDb::kBox, true},
        {"symbol", [](CZorvUndoHandler& h) { return h.MakeUndoSymbol(); }, ZorvDb::kSymbol, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The classify functions work on the handler's m_Current, so the lambda fills that record,
        // runs one function and reads back the class number it left. Starting from a new record
        // keeps values of the previous call out.
        auto classify = [&](int classType, int kind) {
            undo->m_Current = tagUndoEditEntity();
            undo->m_Current.nClassType = classType;
            undo->m_Current.nEditKind = kind;
            EXPECT_TRUE(c.classify(*undo));
            return undo->m_Current.nClassType;
        };
        // The rows are all given the vertical dimension's number here, so the expected result
        // shows that a function writes its own class number and does not pass on the one it got.
        EXPECT_EQ(classify(ZorvDb::kVerticalDimension, ZorvDbUndo::kMovePoint), c.stored) << "a class-specific kind";
        // Where moves are entity level the class becomes 0; the others keep their number.
        EXPECT_EQ(classify(c.stored, ZorvDbUndo::kMove), c.movesAtEntityLevel ? 0 : c.stored);
        EXPECT_EQ(classify(c.stored, ZorvDbUndo::kLayer), 0) << "the property exchanges are entity level";
        // Tried with kMovePoint, which is class specific otherwise: class 0 coming in outranks the
        // kind.
        EXPECT_EQ(classify(0, ZorvDbUndo::kMovePoint), 0) << "an entity-level record stays one";
    }
}

TEST_F(ZorvUndoTest, RectUndoSetsTheMatrixOfTheTransformItApplied)
{
    // left 0, top 2, right 10, bottom 8.
    using M = CZorvGeMatrix2d;
    struct Case {
        const char* name;
        // Unlike the rows above, the edit returns its record and the loop pushes it afterwards.
        // Old coordinates therefore have to be copied into the record before the edit changes
        // them.
        std::function<tagUndoEditEntity(CZorvDbRect&)> edit; // makes the edit, answers its record
        M undone;
        M redone;
    };
    // Its angle is a quarter turn, written as the same direction that the rotation record holds.
    const CZorvGeVector2d up(0, 1);
    const CZorvGeLine2d axis(CZorvGePoint2d(0, 0), CZorvGeVector2d(1, 0));
    const Case cases[] = {
        {"move",
         [](CZorvDbRect& e) {
             tagUndoEditEntity r = Record(ZorvDbUndo::kMove, &e);
             r.xyValue = ZorvXY(3, 4);
             e.translateBy(CZorvGeVector2d(3, 4));
             return r;
         },
         M::translation(CZorvGeVector2d(-3, -4)), M::translation(CZorvGeVector2d(3, 4))},
        {"rotate",
         [](CZorvDbRect& e) {
             tagUndoEditEntity r = Record(ZorvDbUndo::kRotate, &e);
             r.xyValue = ZorvXY(0, 1);
             e.rotateBy(kPi / 2, CZorvGePoint2d(0, 0));
             return r;
         },
         M::rotation(-up.angle(), CZorvGePoint2d(0, 0)), M::rotation(up.angle(), CZorvGePoint2d(0, 0))},
        {"mirror",
         [&](CZorvDbRect& e) {
             tagUndoEditEntity r = Record(ZorvDbUndo::kMirror, &e);
             // Mirroring about the same axis takes the rectangle both ways, so undo and redo
             // expect one matrix.
             r.xyValue = ZorvXY(1, 0);
             e.mirror(axis);
             return r;
         },
         M::mirroring(axis), M::mirroring(axis)},
        {"bottom edge",
         [](CZorvDbRect& e) {
             tagUndoEditEntity r = Record(ZorvDbUndo::kScale, &e);
             // Bottom goes from 8 to 12, so the height goes from 6 to 10. Undo scales y by 6 / 10
             // about the top edge, y = 2, which stays; redo scales by 10 / 6.
             r.nIndex = 1;
             r.xyValue = ZorvXY(0, e.bottom);
             e.bottom = 12;
             return r;
         },
         M::scaling(1.0, 6.0 / 10.0, CZorvGePoint2d(0, 2)), M::scaling(1.0, 10.0 / 6.0, CZorvGePoint2d(0, 2))},
        {"right edge",
         [](CZorvDbRect& e) {
             tagUndoEditEntity r = Record(ZorvDbUndo::kScale, &e);
             // The width goes from 10 to 15 with the left edge, x = 0, fixed. Undo scales x by 10
             // / 15 and leaves y alone.
             r.nIndex = 2;
             r.xyValue = ZorvXY(e.right, 0);
             e.right = 15;
             return r;
         },
         M::scaling(10.0 / 15.0, 1.0, CZorvGePoint2d(0, 8)), M::scaling(15.0 / 10.0, 1.0, CZorvGePoint2d(0, 8))},
        {"top edge",
         [](CZorvDbRect& e) {
             tagUndoEditEntity r = Record(ZorvDbUndo::kScale, &e);
             // Top goes from 2 to 0, so the height goes from 6 to 8. The fixed edge is now the
             // bottom, y = 8.
             r.nIndex = 3;
             r.xyValue = ZorvXY(0, e.top);
             e.top = 0;
             return r;
         },
         M::scaling(1.0, 6.0 / 8.0, CZorvGePoint2d(0, 8)), M::scaling(1.0, 8.0 / 6.0, CZorvGePoint2d(0, 8))},
        {"left edge",
         [](CZorvDbRect& e) {
             tagUndoEditEntity r = Record(ZorvDbUndo::kScale, &e);
             // Left goes from 0 to -5, so the width goes from 10 to 15. The right edge, x = 10, is
             // the fixed one.
             r.nIndex = 4;
             r.xyValue = ZorvXY(e.left, 0);
             e.left = -5;
             return r;
         },
         M::scaling(10.0 / 15.0, 1.0, CZorvGePoint2d(10, 8)), M::scaling(15.0 / 10.0, 1.0, CZorvGePoint2d(10, 8))},
        {"corner 6",
         [](CZorvDbRect& e) {
             tagUndoEditEntity r = Record(ZorvDbUndo::kScale, &e);
             // The stored corner is (10, 8); scaling by 2 about (0, 2) takes it to (20, 14). Undo
             // finds the factor 0.5 about the left top corner, which did not move.
             r.nIndex = 6;
             r.xyValue = ZorvXY(e.right, e.bottom);
             e.scaleBy(2.0, e.LeftTop());
             return r;
         },
         M::scaling(0.5, CZorvGePoint2d(0, 2)), M::scaling(2.0, CZorvGePoint2d(0, 2))},
        {"scaled whole",
         [](CZorvDbRect& e) {
             tagUndoEditEntity r = Record(ZorvDbUndo::kScale, &e);
             // For a scale of the whole rectangle the sides come back, but the matrix is expected
             // to stay the identity both ways.
             r.nIndex = -1;
             r.xyValue = ZorvXY(2, 2);
             e.scaleBy(2.0, CZorvGePoint2d(0, 0));
             return r;
         },
         M::kIdentity, M::kIdentity},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* rect = add(new CZorvDbRect(CZorvGePoint2d(0, 2), CZorvGePoint2d(10, 8)));
        // Starts from a known matrix, so that the whole-scale case can tell an unset matrix from
        // one that was set.
        rect->setMatrix(M::kIdentity);
        tagUndoEditEntity r = c.edit(*rect);
        push(r);
        ASSERT_TRUE(undo->Undo());
        EXPECT_TRUE(rect->matrix().isEqualTo(c.undone, 1e-12));
        EXPECT_NEAR(rect->left, 0, 1e-9);
        EXPECT_NEAR(rect->top, 2, 1e-9);
        EXPECT_NEAR(rect->right, 10, 1e-9);
        EXPECT_NEAR(rect->bottom, 8, 1e-9);
        // Cleared again so that the matrix checked after redo cannot be the one undo left.
        rect->setMatrix(M::kIdentity);
        ASSERT_TRUE(undo->Redo());
        EXPECT_TRUE(rect->matrix().isEqualTo(c.redone, 1e-12));
    }
}

TEST_F(ZorvUndoTest, UndoPopStopsAtMarker)
{
    CZorvDbLine* a = line(0, 0, 1, 0);
    push(Record(ZorvDbUndo::kMove, a));
    push(Record(ZorvDbUndo::kStopMarker, a));
    for (int i = 0; i < 2; ++i) push(Record(ZorvDbUndo::kMove, a));
    // Takes the two moves and the marker itself, 3 records, and stops there. The next call finds
    // one record, and the one after that an empty list, which gives 0.
    EXPECT_EQ(undo->UndoPop(), 3);
    EXPECT_EQ(undo->UndoList().size(), 1u);
    EXPECT_EQ(undo->UndoPop(), 1);
    EXPECT_EQ(undo->UndoPop(), 0);
    EXPECT_FALSE(undo->Undo());
}

TEST_F(ZorvUndoTest, EraseUndoRedoFlipsTheKind)
{
    CZorvDbLine* a = line(0, 0, 1, 0);
    push(Record(ZorvDbUndo::kEraseEntity, a));
    a->setErased();
    ASSERT_TRUE(undo->Undo());
    EXPECT_FALSE(a->isErased());
    // The record turns into its opposite as it changes lists: undoing an erasure leaves a record
    // that an entity was added back. Redo turns it round again, so it keeps working both ways.
    EXPECT_EQ(undo->RedoList().front().nEditKind, ZorvDbUndo::kAddedEntity);
    ASSERT_TRUE(undo->Redo());
    EXPECT_TRUE(a->isErased());
    EXPECT_EQ(undo->UndoList().front().nEditKind, ZorvDbUndo::kEraseEntity);
    // Undo after the entity was erased some other way is defined: it is unerased.
    ASSERT_TRUE(undo->Undo());
    EXPECT_FALSE(a->isErased());
}

TEST_F(ZorvUndoTest, RecordsOfADestroyedEntityGoWithIt)
{
    CZorvDbLine* a = line(0, 0, 1, 0);
    auto* loose = new CZorvDbLine(CZorvGePoint2d(0, 0), CZorvGePoint2d(2, 2));
    // Ties the line to the drawing without adding it, so no owner holds it and the test may delete
    // it itself.
    loose->setDatabase(db.get());
    tagUndoEditEntity r = Record(ZorvDbUndo::kMove, a);
    r.xyValue = ZorvXY(1, 0);
    push(r);
    // One step of two records whose first names the entity that will be destroyed.
    tagUndoEditEntity first = Record(ZorvDbUndo::kMove, loose);
    first.xyValue = ZorvXY(0, 3);
    push(first);
    tagUndoEditEntity second = Record(ZorvDbUndo::kMove, a, true);
    second.xyValue = ZorvXY(0, 3);
    push(second);
    a->TranslateBy(CZorvGeVector2d(0, 3));
    // Destroying the entity must take its record out of the list, or a later undo would look for
    // an entity that is gone. Three records become two.
    delete loose;
    ASSERT_EQ(undo->UndoList().size(), 2u);
    // The second record continued the one just dropped and must now begin the step. Otherwise this
    // undo would also take the older move of a.
    EXPECT_FALSE(undo->UndoList().front().bContinue);
    ASSERT_TRUE(undo->Undo());
    EXPECT_EQ(a->StartPoint().y, 0.0);
    EXPECT_EQ(undo->UndoList().size(), 1u);
}

TEST_F(ZorvUndoTest, EntitiesTakenOutOfTheirOwnerByUndoAreFreedWithTheirRecords)
{
    // An entity recorded as added to the model space leaves it when undone; redo puts it back.
    // Once its record is dropped (a new step clears the redo list, or the drawing closes) nothing
    // owns it any more and it is freed (the sanitizer build's leak check watches this).
    CZorvDbBlockTableRecord* space = db->blockTable()->currentSpace();
    auto addedToSpace = [&](CZorvDbLine* e) {
        tagUndoEditEntity r = Record(ZorvDbUndo::kAddEntity, e);
        // Redo needs to know which block to put the entity back into, so the owner is recorded
        // while the entity still has one.
        r.idOther = e->ownerId();
        push(r);
    };
    // Looks the id up in the block's own entity list. The erased flag would not do, since an
    // undone addition takes the entity out of the block.
    auto inSpace = [&](CZorvDbEntity* e) {
        const auto it = space->entities().find(e->objectId());
        return it != space->entities().end() && *it == e->objectId();
    };
    CZorvDbLine* a = line(0, 0, 1, 0);
    addedToSpace(a);
    ASSERT_TRUE(undo->Undo());
    EXPECT_FALSE(inSpace(a));
    ASSERT_TRUE(undo->Redo());
    EXPECT_TRUE(inSpace(a));
    EXPECT_FALSE(a->isErased());
    // Left undone on purpose, so that the record is in the redo list when the next step clears it.
    ASSERT_TRUE(undo->Undo());
    // A new step drops the undone one: its entity goes.
    CZorvDbLine* b = line(0, 1, 1, 1);
    tagUndoEditEntity moved = Record(ZorvDbUndo::kMove, b);
    moved.xyValue = ZorvXY(1, 0);
    // The line a goes with its record here, so its pointer is not used from this point on.
    push(moved);
    EXPECT_TRUE(undo->RedoList().empty());
    // Another one stays undone until the drawing closes.
    CZorvDbLine* c = line(0, 2, 1, 2);
    addedToSpace(c);
    ASSERT_TRUE(undo->Undo());
    EXPECT_FALSE(inSpace(c));
    // The test ends with c still undone, so closing the drawing in TearDown has to free it.
    EXPECT_FALSE(undo->RedoList().empty());
    EXPECT_TRUE(inSpace(b));
}

TEST_F(ZorvUndoTest, ThousandsOfStepsStayBounded)
{
    // The limit counts records, not steps. The loop pushes 10000 records in steps of two, so most
    // of them have to be dropped on the way.
    undo->SetLimit(1000);
    CZorvDbLine* a = line(0, 0, 1, 0);
    for (int i = 0; i < 5000; ++i) {
        tagUndoEditEntity r = Record(ZorvDbUndo::kMove, a);
        r.xyValue = ZorvXY(1, 0);
        push(r);
        tagUndoEditEntity r2 = Record(ZorvDbUndo::kText, a, true);
        // Gives each step a string block, so that dropping old steps also has blocks to release.
        r2.pszData = new wchar_t[2]{L'x', 0};
        push(r2);
        a->TranslateBy(CZorvGeVector2d(1, 0));
    }
    EXPECT_LE(undo->UndoList().size(), 1000u);
    // Whole steps only: the oldest kept record starts a step.
    EXPECT_FALSE(undo->UndoList().back().bContinue);
    int steps = 0;
    while (undo->Undo()) ++steps;
    // 1000 records in steps of two make 500 steps.
    EXPECT_EQ(steps, 500);
    // 5000 moves were made and the 500 kept ones were taken back. The first 4500 can no longer be
    // undone.
    EXPECT_EQ(a->StartPoint().x, 4500.0);
    while (undo->Redo()) {}
    EXPECT_EQ(a->StartPoint().x, 5000.0);
}

TEST_F(ZorvUndoTest, ZeroScaleRecordChangesNothing)
{
    CZorvDbLine* a = line(1, 1, 2, 2);
    tagUndoEditEntity r = Record(ZorvDbUndo::kScale, a);
    // Undoing a scale divides by its factor, which 0 does not allow. The record still counts as a
    // step, so Undo and Redo both answer true while the line stays put.
    r.xyValue = ZorvXY(0, 0);
    push(r);
    ASSERT_TRUE(undo->Undo());
    EXPECT_EQ(a->EndPoint().x, 2.0);
    ASSERT_TRUE(undo->Redo());
    EXPECT_EQ(a->EndPoint().x, 2.0);
}

// Steps that move a hatch and its boundary, or two hatches sharing a boundary: the boundary moves
// once, forward and back (it moved twice, and undo sent it back twice as far).
TEST_F(ZorvUndoTest, AHatchAndItsBoundaryScaledTogetherMoveTheBoundaryOnceEachWay)
{
    // The hatches here take the pattern LINE from this library. The setting is static and outlives
    // the test, so it is changed again at the end.
    CHatchPattern::SetDefaultFile(CStringW(ZORV_SOURCE_DIR "/data/ZorvLib.hpt"));
    // A closed square of side 4 whose lower left corner is (x, 0). Vertex 1 is (x + 4, 0), the one
    // checked after the scaling.
    auto square = [this](double x) {
        auto* pl = new CZorvDbPolyline;
        for (const CZorvGePoint2d& p : {CZorvGePoint2d(x, 0), CZorvGePoint2d(x + 4, 0), CZorvGePoint2d(x + 4, 4),
                                        CZorvGePoint2d(x, 4)})
            pl->AppendVertex(p);
        pl->SetClosed(true);
        return add(pl);
    };
    CZorvDbPolyline* shared = square(1);
    CZorvDbPolyline* own = square(10);
    auto hatch = [this](std::initializer_list<CZorvDbEntity*> boundaries) {
        auto* h = new CZorvDbHatch(CStringW(L"LINE"), 1.0, 0.0);
        // The boundaries are in the drawing already. The hatch refers to them, which is how two
        // hatches can share one.
        for (CZorvDbEntity* b : boundaries) h->AddBoundary(b);
        return add(h);
    };
    CZorvDbHatch* first = hatch({shared});
    CZorvDbHatch* second = hatch({shared});
    CZorvDbHatch* third = hatch({own});
    const std::vector<unsigned char> before = bytes();
    // Both hatches sharing a boundary, and a hatch selected with its own boundary, in either order.
    ZorvEditing::ApplyTyped(db.get(), {first, second, own, third}, ZorvDbUndo::kScale, 2.0, CZorvGePoint2d(0, 0));
    CZorvGePoint2d p;
    shared->GetPointAt(1, p);
    // Vertex 1 was (5, 0), and a factor of 2 gives (10, 0). Scaled once for each hatch it would be
    // at (20, 0).
    EXPECT_EQ(p, CZorvGePoint2d(10, 0));
    own->GetPointAt(1, p);
    // From (14, 0) to (28, 0): moved once, though both the square and its hatch were selected.
    EXPECT_EQ(p, CZorvGePoint2d(28, 0));
    const std::vector<unsigned char> after = bytes();
    // One undo covers the whole selection. Factors of 2 and 1/2 are exact, so the bytes can be
    // compared.
    ASSERT_TRUE(undo->Undo());
    EXPECT_EQ(bytes(), before);
    ASSERT_TRUE(undo->Redo());
    EXPECT_EQ(bytes(), after);
    CHatchPattern::SetDefaultFile(CStringW());
}

// A hatch added with the boundaries it brings into the drawing: one step for undo and redo; a
// boundary that joins erased (the unseen copy of an erased one) stays unseen through both.
TEST_F(ZorvUndoTest, AHatchAddedWithItsOutlineIsUndoneAndRedoneWithIt)
{
    auto* outline = new CZorvDbPolyline;
    for (const CZorvGePoint2d& p : {CZorvGePoint2d(0, 0), CZorvGePoint2d(4, 0), CZorvGePoint2d(4, 4)})
        outline->AppendVertex(p);
    outline->SetClosed(true);
    auto* unseen = new CZorvDbPolyline(*outline);
    unseen->setErased();
    auto* h = new CZorvDbHatch(CStringW(L"LINE"), 1.0, 0.0);
    h->AddBoundary(outline);
    h->AddBoundary(unseen);
    ZorvDbAddEntityWithUndo(*db, h, false);
    // Nothing added the outline by itself; it came into the drawing with the hatch.
    ASSERT_TRUE(outline->IsDbEntity());
    ASSERT_TRUE(undo->Undo());
    EXPECT_TRUE(h->isErased());
    EXPECT_TRUE(outline->isErased());
    // The hatch and its boundaries made one step, so nothing is left to undo.
    EXPECT_TRUE(undo->UndoList().empty());
    ASSERT_TRUE(undo->Redo());
    EXPECT_FALSE(h->isErased());
    EXPECT_FALSE(outline->isErased());
    // Redo may not simply unerase the boundaries as a group: this one was erased before it joined.
    EXPECT_TRUE(unseen->isErased());
}

// Exploding what gives no piece (a hatch without lines) is a step of its own: undo takes back the
// explode alone, not the step before it as well.
TEST_F(ZorvUndoTest, AnExplodeThatGivesNoPieceIsAStepOfItsOwn)
{
    CZorvDbLine* drawn = line(0, 0, 5, 5);
    // An older step that must survive. Undoing it would erase the line, which the last check would
    // notice.
    push(Record(ZorvDbUndo::kAddedEntity, drawn));
    // No boundary is added, so there is no area to fill and no line for the explode to give.
    auto* empty = add(new CZorvDbHatch(CStringW(L"LINE"), 1.0, 0.0));
    ASSERT_TRUE(ZorvEditing::ExplodeEntity(empty, true));
    EXPECT_TRUE(empty->isErased());
    ASSERT_TRUE(undo->Undo());
    // The explode erased the hatch, so even without pieces it has to leave a record that can be
    // undone.
    EXPECT_FALSE(empty->isErased());
    EXPECT_FALSE(drawn->isErased());
}

// The start moved as the context menu moves it (kind 34): to the last vertex it reverses the
// polyline, and undo reverses it back; on a closed one moved to vertex 1, undo turns it back
// (moving the start to the last vertex would reverse it).
TEST_F(ZorvUndoTest, UndoingAChangeOfStartGivesBackTheVertexOrder)
{
    // Lists the vertices in order. A failed check then shows points, where a difference in bytes
    // would not tell what moved.
    auto order = [](CZorvDbPolyline& pl) {
        std::vector<CZorvGePoint2d> v(pl.NumVerts());
        for (unsigned long i = 0; i < pl.NumVerts(); ++i) pl.GetPointAt(i, v[i]);
        return v;
    };
    auto* open = new CZorvDbPolyline;
    for (const CZorvGePoint2d& p : {CZorvGePoint2d(18.433, 8.708), CZorvGePoint2d(18.319, 8.472),
                                    CZorvGePoint2d(20.776, 7.543)})
        open->AppendVertex(p);
    // Two different arcs on the open polyline, so that a reversal which puts a bulge on the wrong
    // segment shows in the bytes.
    open->SetBulgeAt(0, -0.043);
    open->SetBulgeAt(1, 1.192);
    add(open);
    auto* closed = new CZorvDbPolyline;
    for (const CZorvGePoint2d& p : {CZorvGePoint2d(0, 0), CZorvGePoint2d(4, 0), CZorvGePoint2d(4, 4),
                                    CZorvGePoint2d(0, 4)})
        closed->AppendVertex(p);
    closed->SetClosed(true);
    add(closed);
    struct Case {
        CZorvDbPolyline* pl;
        // Covers the last vertex of the open polyline and, on the closed one, the second, the last
        // and one between them.
        int start;
    } const cases[] = {{open, 2}, {closed, 1}, {closed, 3}, {closed, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        const std::vector<CZorvGePoint2d> before = order(*c.pl);
        const std::vector<unsigned char> saved = bytes();
        ASSERT_TRUE(c.pl->ChangeStart(c.start));
        const std::vector<CZorvGePoint2d> after = order(*c.pl);
        tagUndoEditEntity r = Record(ZorvDbUndo::kChangeStart, c.pl);
        // The index the start was moved to. Undo has to work out the way back from it, as the old
        // order is not stored by the test.
        r.nIndex = c.start;
        push(r);
        ASSERT_TRUE(undo->Undo());
        EXPECT_EQ(order(*c.pl), before);
        // Also covers the bulges, which the vertex order does not show.
        EXPECT_EQ(bytes(), saved);
        ASSERT_TRUE(undo->Redo());
        EXPECT_EQ(order(*c.pl), after);
        // Leaves the polyline as it was found. The closed one serves three cases, and each has to
        // start from the same order.
        ASSERT_TRUE(undo->Undo());
        EXPECT_EQ(order(*c.pl), before);
    }
}

// A closed polyline whose closing segment is an arc, trimmed at its end vertex and then again
// from vertex 2: two undos give it back with its closing arc (the bulge the opened end vertex
// held was not recorded when that vertex went).
TEST_F(ZorvUndoTest, TwoTrimsOfAClosedPolylineUndoneGiveBackItsClosingArc)
{
    auto* pl = new CZorvDbPolyline;
    // Each row is x, y and bulge.
    const double vertices[][3] = {{25.642, 19.058, 0.0}, {21.694, 20.687, 0.0}, {18.761, 16.924, 0.0},
                                  {22.118, 11.794, 0.0}, {22.494, 11.220, 0.126}};
    for (const auto& v : vertices) pl->AppendVertex(CZorvGePoint2d(v[0], v[1]), v[2]);
    pl->SetClosed(true);
    // Set after closing, so that the closing segment has this arc whatever SetClosed does to the
    // end vertex.
    pl->SetBulgeAt(4, 0.126);
    add(pl);
    const std::vector<unsigned char> before = bytes();
    auto* edge = new CZorvDbLine(CZorvGePoint2d(15, 11), CZorvGePoint2d(30, 12));
    // A copy of the untrimmed shape serves as a cutting edge, because the polyline itself changes
    // with the first trim.
    std::unique_ptr<CZorvDbEntity> self(pl->CopyEntity(true));
    // Holds plain pointers: the copy belongs to self, and the line, which is not in the drawing,
    // is deleted at the end.
    std::vector<CZorvDbEntity*> edges{edge, self.get()};
    for (CZorvGePoint2d pick : {CZorvGePoint2d(22, 9.5), CZorvGePoint2d(19, 12)}) {
        // Trim changes the polyline in place and may return a second piece, which then passes to
        // the drawing. Two undos must take back the trims together with such pieces.
        std::unique_ptr<CZorvDbEntity> piece(pl->Trim(pick, edges, FLT_EPSILON));
        if (piece) ZorvDbAddEntityWithUndo(*db, piece.release(), true);
    }
    // Two of the five vertices are gone, so undo has to put back vertices as well as the closed
    // state.
    EXPECT_EQ(pl->NumVerts(), 3u);
    ASSERT_TRUE(undo->Undo());
    ASSERT_TRUE(undo->Undo());
    ASSERT_TRUE(pl->IsClosed());
    // Asks for the exact value: an arc worked out again from the trimmed shape would not do.
    EXPECT_EQ(pl->GetBulgeAt(4), 0.126);
    EXPECT_EQ(bytes(), before);
    delete edge;
}

// A polyline that ends on its first vertex, with an arc before it, closed and opened again: its
// closing segment has no length, and every bulge stays a number, so the drawing reads back (the
// bulge came out as no number, and the saved drawing was refused).
TEST_F(ZorvUndoTest, ClosingAPolylineThatEndsOnItsStartKeepsItsDrawingReadable)
{
    auto* pl = new CZorvDbPolyline;
    // The last vertex repeats the first, so closing adds a segment of length 0 right after the arc
    // with bulge 1.399.
    const double vertices[][3] = {{20.272, 18.184, -0.363}, {21.152, 15.997, 0.192}, {23.201, 17.427, 1.399},
                                  {20.272, 18.184, 0.0}};
    for (const auto& v : vertices) pl->AppendVertex(CZorvGePoint2d(v[0], v[1]), v[2]);
    add(pl);
    pl->SetClosed(true);
    // Can be pushed after the closing because the kind holds no old value. Undo opens the
    // polyline, redo closes it and the last undo opens it again.
    push(Record(ZorvDbUndo::kReclose, pl));
    ASSERT_TRUE(undo->Undo());
    ASSERT_TRUE(undo->Redo());
    ASSERT_TRUE(undo->Undo());
    // Rejects infinities as well as values that are no number.
    for (unsigned long i = 0; i < pl->NumVerts(); ++i) EXPECT_TRUE(std::isfinite(pl->GetBulgeAt(i))) << i;
    CMemFile file(bytes());
    CZorvDbDatabase back;
    // The fresh database has to be the current one while the file is read into it.
    _gpDatabase = &back;
    EXPECT_TRUE(back.Read(file)) << CStringA(CStringW(back.LastFileError().c_str())).GetString();
    // Must come before back goes out of scope, or the global would point to a destroyed database
    // during the teardown.
    _gpDatabase = db.get();
}

} // namespace
