// The block insert: its matrix, the lazily rebuilt copies, drawing and hit tests through them,
// nested and self-inserting blocks, explode, transforms and the record.
#include "entityfixture.h"

#include "zorvdb/dbobject/dbentity/zorvdbblockinsert.h"
#include "zorvdb/dbobject/dbentity/zorvdbline.h"
#include "zorvdb/dbobject/dbentity/zorvdbtext.h"
#include "zorvge/geentity2d/zorvgeline2d.h"
#include "zorvge/gemath/zorvge.h"

#include <cmath>
#include <iterator>
#include <random>
#include <string>

using namespace entitytest;

namespace {
using ZorvGe::kPi;


template <class T>
std::vector<T*> Copies(CZorvDbBlockInsert& insert)
{
    std::vector<T*> out;
    for (const CZorvDbObjectId& id : *insert.GetInsertEntity())
        if (auto* e = dynamic_cast<T*>(id.getPObject())) out.push_back(e);
    return out;
}
} // namespace

class BlockInsertTest : public EntityTest {
protected:
    CZorvDbBlockTableRecord* block(const wchar_t* name)
    {
        auto* b = new CZorvDbBlockTableRecord(db.get());
        b->setName(name);
        b->setOwnerId(db->blockTable()->objectId());
        EXPECT_TRUE(db->blockTable()->add(b));
        b->initDisplayRec();
        return b;
    }
    template <class T>
    T* into(CZorvDbBlockTableRecord* b, T* e)
    {
        CZorvDbObjectId id;
        db->addEntityToBlock(b, e, id);
        return e;
    }
    CZorvDbBlockTableRecord* unitLine()
    {
        CZorvDbBlockTableRecord* b = block(L"unit");
        into(b, new CZorvDbLine(CZorvGePoint2d(0, 0), CZorvGePoint2d(1, 0)));
        return b;
    }
};

TEST_F(BlockInsertTest, InsertMatrixScalesSlantsRotatesAndMoves)
{
    struct Case {
        double sx, sy, slant, rotation, px, py;
    } cases[] = {{1, 1, 0, 0, 0, 0}, {2, 3, 0, 0, 1, 1}, {1, 1, kPi / 4, 0, 0, 0}, {2, 1, kPi / 6, kPi / 2, 5, -2},
                 {-1, 1, 0, kPi, 0, 0}, {1, 1, kPi / 2, 0, 0, 0}, {1, 1, -kPi, 0.3, 0, 0}};
    const CZorvGePoint2d probes[] = {CZorvGePoint2d(1, 0), CZorvGePoint2d(0, 1), CZorvGePoint2d(2, -3)};
    for (const Case& c : cases) {
        CZorvDbBlockInsert insert(db.get());
        insert.SetScale(c.sx, c.sy);
        insert.SetSlant(c.slant);
        insert.SetRotation(c.rotation);
        insert.SetPosition(CZorvGePoint2d(c.px, c.py));
        const CZorvGeMatrix2d m = insert.GetTransformMatrix();
        const double shear = std::fabs(c.slant) < kPi / 2 ? std::tan(c.slant) : 0.0;
        for (CZorvGePoint2d p : probes) {
            double x = p.x * c.sx, y = p.y * c.sy;
            x += shear * y;
            const double rx = std::cos(c.rotation) * x - std::sin(c.rotation) * y + c.px;
            const double ry = std::sin(c.rotation) * x + std::cos(c.rotation) * y + c.py;
            p.transformBy(m);
            ExpectPoint(p, rx, ry);
        }
    }
    CZorvDbBlockInsert s(db.get());
    s.SetScale(3, 0);
    EXPECT_DOUBLE_EQ(s.Scale().x, 3);
    EXPECT_DOUBLE_EQ(s.Scale().y, 3);
}

TEST_F(BlockInsertTest, CopiesAreTransformedAndRebuiltLazily)
{
    unitLine();
    CZorvDbBlockInsert insert(db.get());
    insert.SetBlockTableRecord(nullptr);
    std::wstring name = L"unit";
    CZorvDbBlockTableRecord* found = nullptr;
    ASSERT_TRUE(db->blockTable()->getRecord(name.c_str(), found));
    insert.SetBlockTableRecord(found);
    insert.SetPosition(CZorvGePoint2d(10, 5));
    auto lines = Copies<CZorvDbLine>(insert);
    ASSERT_EQ(lines.size(), 1u);
    ExpectPoint(lines[0]->StartPoint(), 10, 5);
    ExpectPoint(lines[0]->EndPoint(), 11, 5);

    insert.SetRotation(kPi / 2);
    insert.SetScale(2, 1);
    // Hit tests and extents use the copies as they are.
    EXPECT_EQ(insert.isOn(CZorvGePoint2d(10.5, 5), 0.01), 1);
    EXPECT_NEAR(insert.GetOutRect().right, 11, 1e-9);
    insert.setGripPoints();
    EXPECT_EQ(insert.isOn(CZorvGePoint2d(10.5, 5), 0.01), 0);
    EXPECT_EQ(insert.isOn(CZorvGePoint2d(10, 6), 0.01), 1);
    lines = Copies<CZorvDbLine>(insert);
    ASSERT_EQ(lines.size(), 1u);
    ExpectPoint(lines[0]->EndPoint(), 10, 7);
    ASSERT_EQ(insert.gripPoints().size(), 1u);
    ExpectPoint(insert.gripPoints()[0], 10, 5);
    const CZorvDbRect r = insert.GetOutRect();
    EXPECT_NEAR(r.top, 5, 1e-9);
    EXPECT_NEAR(r.bottom, 7, 1e-9);

    CZorvGePoint2d a(9, 4), b(11, 8), c(9, 6), d(11, 6.5);
    EXPECT_TRUE(insert.checkInside(a, b));
    EXPECT_TRUE(insert.checkInsideOrCross(c, d));
    EXPECT_FALSE(insert.checkInside(c, d));

    // Drawing goes through the copies: one segment.
    insert.SetPosition(CZorvGePoint2d(0, 0));
    const auto records = record(insert);
    int lineTo = 0;
    for (const auto& rec : records)
        if (rec.call == "LineTo") {
            ++lineTo;
            EXPECT_EQ(rec.points[1].x, 0);
            EXPECT_EQ(rec.points[1].y, 200);
        }
    EXPECT_EQ(lineTo, 1);
}

TEST_F(BlockInsertTest, MirrorNestingAndTexts)
{
    CZorvDbBlockTableRecord* inner = block(L"inner");
    into(inner, new CZorvDbLine(CZorvGePoint2d(0, 0), CZorvGePoint2d(1, 1)));
    CZorvDbBlockTableRecord* outer = block(L"outer");
    auto* nested = into(outer, new CZorvDbBlockInsert(db.get()));
    nested->SetBlockTableRecord(inner);
    nested->SetPosition(CZorvGePoint2d(2, 0));
    auto* label = into(outer, new CZorvDbText(CZorvGePoint2d(0, 1), L"A", CZorvDbObjectId(), 1, 0));

    CZorvDbBlockInsert insert(db.get());
    insert.SetBlockTableRecord(outer);
    insert.Mirror(CZorvGeLine2d(CZorvGePoint2d(0, 0), CZorvGePoint2d(1, 0)));
    EXPECT_NEAR(insert.Rotation(), kPi, 1e-12);
    EXPECT_DOUBLE_EQ(insert.Scale().x, -1);
    EXPECT_DOUBLE_EQ(insert.Scale().y, 1);
    auto inserts = Copies<CZorvDbBlockInsert>(insert);
    ASSERT_EQ(inserts.size(), 1u);
    ExpectPoint(inserts[0]->Position(), 2, 0);
    auto lines = Copies<CZorvDbLine>(*inserts[0]);
    ASSERT_EQ(lines.size(), 1u);
    ExpectPoint(lines[0]->EndPoint(), 3, -1);
    // The text lands where the mirrored block puts its position, mirrored itself.
    auto texts = Copies<CZorvDbText>(insert);
    ASSERT_EQ(texts.size(), 1u);
    ExpectPoint(texts[0]->position(), 0, -1);
    EXPECT_DOUBLE_EQ(texts[0]->widthFactor(), -1);
    EXPECT_NEAR(std::fmod(texts[0]->rotation() + 2 * kPi, 2 * kPi), kPi, 1e-9);
    // The definition itself never moves.
    ExpectPoint(label->position(), 0, 1);
    ExpectPoint(nested->Position(), 2, 0);

    // Scaled and rotated: texts turn with the block and scale by scale x.
    CZorvDbBlockInsert turned(db.get());
    turned.SetBlockTableRecord(outer);
    turned.SetRotation(kPi / 2);
    turned.SetScale(2, 3);
    texts = Copies<CZorvDbText>(turned);
    ASSERT_EQ(texts.size(), 1u);
    ExpectPoint(texts[0]->position(), -3, 0);
    EXPECT_NEAR(texts[0]->rotation(), kPi / 2, 1e-9);
    EXPECT_DOUBLE_EQ(texts[0]->height(), 2);
    inserts = Copies<CZorvDbBlockInsert>(turned);
    ASSERT_EQ(inserts.size(), 1u);
    EXPECT_NEAR(inserts[0]->Rotation(), kPi / 2, 1e-12);
    EXPECT_DOUBLE_EQ(inserts[0]->Scale().x, 2);
    EXPECT_DOUBLE_EQ(inserts[0]->Scale().y, 3);
    lines = Copies<CZorvDbLine>(*inserts[0]);
    ASSERT_EQ(lines.size(), 1u);
    ExpectPoint(lines[0]->StartPoint(), 0, 4);
    ExpectPoint(lines[0]->EndPoint(), -3, 6);
}

TEST_F(BlockInsertTest, TextCopiesTakeTheStrokesExplodingThemWouldMake)
{
    // Generated texts in a block and inserts of it, turned, scaled (and slanted, which texts do
    // not follow): each copy of the text takes its block's strokes moved, turned and scaled,
    // which must be the strokes the copy's own explosion makes; a mirrored copy explodes anew.
    const wchar_t kCharacters[] = L"AbC019xyz.-#\uD55C\uAE00";
    for (unsigned seed = 1; seed <= 150; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 rng(seed);
        const auto real = [&](double low, double high) { return std::uniform_real_distribution<double>(low, high)(rng); };
        const auto whole = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
        std::wstring string;
        for (int i = whole(1, 12); i > 0; --i) string += kCharacters[whole(0, static_cast<int>(std::size(kCharacters)) - 2)];
        CZorvDbBlockTableRecord* b = block((L"texts" + std::to_wstring(seed)).c_str());
        auto* text = into(b, new CZorvDbText(CZorvGePoint2d(real(-50, 50), real(-50, 50)), string.c_str(),
                                             CZorvDbObjectId(), real(0.1, 10), real(-7, 7)));
        text->setWidthFactor(real(0.3, 2));
        text->setOblique(real(-0.5, 0.5));
        text->setHorizontalMode(static_cast<unsigned short>(whole(0, 4)));
        text->setVerticalMode(static_cast<unsigned short>(whole(0, 3)));
        CZorvDbBlockInsert insert(db.get());
        insert.SetBlockTableRecord(b);
        insert.SetPosition(CZorvGePoint2d(real(-1e3, 1e3), real(-1e3, 1e3)));
        insert.SetRotation(real(-7, 7));
        const double sx = real(0.05, 20) * (seed % 5 == 0 ? -1 : 1);
        insert.SetScale(sx, real(0.05, 20));
        insert.SetSlant(real(-1, 1));
        const std::vector<CZorvDbText*> copies = Copies<CZorvDbText>(insert);
        ASSERT_EQ(copies.size(), 1u);
        CZorvDbText& copy = *copies[0];
        ASSERT_NE(copy.textStrokes(), nullptr);
        const std::vector<CZorvPolyData> taken = *copy.textStrokes();
        const double length = copy.getTextLength();
        CZorvDbText fresh(copy);
        const std::vector<CZorvPolyData>* made = fresh.MakeTextPolyData();
        ASSERT_NE(made, nullptr);
        ASSERT_EQ(taken.size(), made->size());
        const double tol = 1e-9 * (1.0 + std::fabs(copy.position().x) + std::fabs(copy.position().y) + copy.height());
        EXPECT_NEAR(length, fresh.getTextLength(), tol);
        for (std::size_t i = 0; i < taken.size(); ++i) {
            ASSERT_EQ(taken[i].m_points.size(), (*made)[i].m_points.size());
            for (std::size_t k = 0; k < taken[i].m_points.size(); ++k)
                ExpectPoint(taken[i].m_points[k], (*made)[i].m_points[k].x, (*made)[i].m_points[k].y, "", tol);
        }
    }
}

TEST_F(BlockInsertTest, BlocksThatInsertThemselvesStop)
{
    CZorvDbBlockTableRecord* a = block(L"a");
    CZorvDbBlockTableRecord* b = block(L"b");
    into(a, new CZorvDbLine(CZorvGePoint2d(0, 0), CZorvGePoint2d(1, 0)));
    into(a, new CZorvDbBlockInsert(db.get()))->SetBlockTableRecord(b);
    into(b, new CZorvDbBlockInsert(db.get()))->SetBlockTableRecord(a);
    CZorvDbBlockInsert insert(db.get());
    insert.SetBlockTableRecord(a);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(insert.GetInsertEntity()->size(), 2u);
        record(insert);
        insert.SetPosition(CZorvGePoint2d(i, i));
    }
}

TEST_F(BlockInsertTest, ExplodeHandsTheCopiesToTheDatabase)
{
    unitLine();
    auto* insert = add(new CZorvDbBlockInsert(db.get()));
    insert->SetBlockTableRecord(nullptr);
    CZorvDbBlockTableRecord* unit = nullptr;
    ASSERT_TRUE(db->blockTable()->getRecord(L"unit", unit));
    into(unit, new CZorvDbLine(CZorvGePoint2d(0, 1), CZorvGePoint2d(1, 1)));
    insert->SetBlockTableRecord(unit);
    insert->SetPosition(CZorvGePoint2d(3, 3));
    const std::size_t before = db->blockTable()->currentSpace()->entities().size();
    ASSERT_EQ(insert->GetInsertEntity()->size(), 2u);
    undos().clear();
    insert->Explode(false);
    EXPECT_TRUE(insert->GetInsertEntity()->size() == 2u) << "a later rebuild makes new copies";
    EXPECT_EQ(db->blockTable()->currentSpace()->entities().size(), before + 2);
    ASSERT_EQ(undos().size(), 2u);
    EXPECT_EQ(undos()[0].nEditKind, ZorvDbUndo::kAddEntity);
    EXPECT_EQ(undos()[0].bContinue, 0);
    EXPECT_EQ(undos()[1].bContinue, 1);
    for (const auto& u : undos()) {
        auto* line = dynamic_cast<CZorvDbLine*>(u.idEntity.getPObject());
        ASSERT_NE(line, nullptr);
        EXPECT_TRUE(line->IsDbEntity());
        EXPECT_NEAR(line->StartPoint().x, 3, 1e-9);
    }
    undos().clear();
    insert->Explode(true);
    ASSERT_EQ(undos().size(), 2u);
    EXPECT_EQ(undos()[0].nEditKind, ZorvDbUndo::kAddedEntity);
}

TEST_F(BlockInsertTest, AReplacedBlockRecordHandsItsInsertsToTheNewOne)
{
    CZorvDbBlockTableRecord* old = unitLine();
    auto* insert = add(new CZorvDbBlockInsert(db.get()));
    insert->SetBlockTableRecord(old);
    // An insert held in another block, and an entity that names no block.
    auto* nested = into(block(L"nested"), new CZorvDbBlockInsert(db.get()));
    nested->SetBlockTableRecord(old);
    auto* line = add(new CZorvDbLine(CZorvGePoint2d(0, 0), CZorvGePoint2d(2, 0)));
    const CZorvDbObjectId layer = line->LayerId();
    const CZorvDbObjectId color = line->ColorId();

    CZorvDbBlockTableRecord* fresh = block(L"unit"); // replaces (and deletes) the old record
    EXPECT_EQ(insert->blockTableRecord(), fresh);
    EXPECT_EQ(nested->blockTableRecord(), fresh);
    EXPECT_EQ(line->LayerId(), layer);
    EXPECT_EQ(line->ColorId(), color);
}

TEST_F(BlockInsertTest, RecordIs214BytesAndAMissingBlockReadsBackUnchanged)
{
    const std::size_t empty = emptyDrawingSize();
    auto* insert = add(new CZorvDbBlockInsert(db.get()));
    CZorvDbBlockTableRecord dummy(db.get());
    dummy.setName(L"nowhere");
    insert->SetBlockTableRecord(&dummy);
    insert->SetBlockTableRecord(nullptr);
    insert->SetRotation(0.5);
    insert->SetSlant(0.25);
    insert->SetPosition(CZorvGePoint2d(7, 8));
    insert->SetScale(2, 3);
    const std::vector<unsigned char> bytes = saveBytes(*db);
    EXPECT_EQ(bytes.size() - empty, 4u + 13u + 26u + 214u);
    Bytes tail;
    tail.f64(0.5).f64(0.25).point(7, 8).f64(2).f64(3);
    EXPECT_TRUE(Contains(bytes, tail.data));
    auto back = readBack(bytes);
    auto* r = dynamic_cast<CZorvDbBlockInsert*>(firstEntity(*back));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(std::wstring(r->BlockName()), L"nowhere");
    EXPECT_EQ(r->blockTableRecord(), nullptr);
    EXPECT_TRUE(r->GetInsertEntity()->empty());
    EXPECT_TRUE(r->isDirty()) << "tries again at the next use";
    ExpectPoint(r->Position(), 7, 8);
    const CZorvDbRect rect = r->GetOutRect();
    EXPECT_DOUBLE_EQ(rect.left, 7);
    EXPECT_DOUBLE_EQ(rect.right, 7);
    _gpDatabase = back.get();
    EXPECT_EQ(saveBytes(*back), bytes);
}

TEST_F(BlockInsertTest, TransformsMoveThePlacement)
{
    CZorvDbBlockInsert insert(db.get());
    insert.SetPosition(CZorvGePoint2d(1, 0));
    insert.TranslateBy(CZorvGeVector2d(1, 1));
    ExpectPoint(insert.Position(), 2, 1);
    insert.RotateBy(kPi / 2, CZorvGePoint2d(0, 0));
    ExpectPoint(insert.Position(), -1, 2);
    EXPECT_NEAR(insert.Rotation(), kPi / 2, 1e-12);
    insert.ScaleBy(2, 3, CZorvGePoint2d(0, 0));
    ExpectPoint(insert.Position(), -2, 6);
    EXPECT_DOUBLE_EQ(insert.Scale().x, 2);
    EXPECT_DOUBLE_EQ(insert.Scale().y, 3);
    insert.TransformBy(CZorvGeMatrix2d::translation(CZorvGeVector2d(1, 1)));
    ExpectPoint(insert.Position(), -1, 7);
    EXPECT_NEAR(insert.Rotation(), kPi / 2, 1e-12);
    CZorvDbBlockInsert copy(insert);
    ExpectPoint(copy.Position(), -1, 7);
    EXPECT_DOUBLE_EQ(copy.Scale().y, 3);
}

TEST_F(BlockInsertTest, HighlightingDrawsEveryCopyDotted)
{
    unitLine();
    CZorvDbBlockTableRecord* unit = nullptr;
    ASSERT_TRUE(db->blockTable()->getRecord(L"unit", unit));
    into(unit, new CZorvDbLine(CZorvGePoint2d(0, 1), CZorvGePoint2d(1, 1)));
    CZorvDbBlockInsert insert(db.get());
    insert.SetBlockTableRecord(unit);
    insert.setGripPoints();
    HDC hdc = ZorvCreateRecordingDC(200, 200);
    CDC dc;
    dc.Attach(hdc);
    insert.HighlightDraw(&dc);
    int dotted = 0;
    for (const auto& r : *ZorvRecordsOf(hdc))
        if (r.call == "LineTo") dotted += (r.penStyle & PS_STYLE_MASK) == PS_DOT;
    ::DeleteDC(dc.Detach());
    EXPECT_EQ(dotted, 2);
    EXPECT_EQ(insert.highlighted(), 1);
}
