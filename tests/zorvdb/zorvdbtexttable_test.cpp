// The text table: rows and cells written as texts (tokens, wrapping, "%b" frames), rows read
// back by crossing, the text export, rectangles and placement, and the record.
#include "entityfixture.h"
#include "shxfontbuilder.h"

#include "zorvdb/dbobject/dbentity/zorvdbtext.h"
#include "zorvdb/dbobject/dbentity/zorvdbtexttable.h"
#include "zorvdb/dbobject/zorvdbtextstyletable.h"

#include <fstream>
#include <sstream>

using namespace entitytest;

// Gives each test a text style named BOX, backed by a shape font written into the test's folder.
// The base SetUp runs first because it provides the database and the folder used here.
class TextTableTest : public EntityTest {
protected:
    void SetUp() override
    {
        EntityTest::SetUp();
        // The font holds a single glyph, 'A': a square of side 10 (0xF6 is -10 as a signed byte),
        // after which the pen moves on by 10. Rows are read back by crossing, so the tests of
        // GetRow write their cells with this letter alone.
        shxtest::Write(path("box.shx"),
                       shxtest::ShapeFile(10, {{'A', {1, 8, 10, 0, 8, 0, 10, 8, 0xF6, 0, 8, 0, 0xF6, 2, 8, 10, 0}}}));
        ZorvDbSetVectorFontPath(CStringW(m_dir.string().c_str()).GetString());
        auto* style = new CZorvDbTextStyleTableRecord(db.get());
        style->setName(L"BOX");
        style->setFileName(L"box");
        db->textStyleTable()->add(style);
        boxStyle = style->objectId();
    }
    void TearDown() override
    {
        ZorvDbSetVectorFontPath(L"");
        EntityTest::TearDown();
    }
    // A table of columns at x = 0, 100, 200... with the line lengths given; rows go down by 20.
    CZorvDbTextTable* table(std::vector<std::uint32_t> lengths, int maxRows = 10)
    {
        auto* t = add(new CZorvDbTextTable(CStringW(L"Parts")));
        for (std::size_t i = 0; i < lengths.size(); ++i) {
            CZorvGePoint2d p(100.0 * static_cast<double>(i), 0);
            // The column's line length travels in the extra field of the prototype's position; 0
            // leaves a cell on one line.
            p.extra = lengths[i];
            auto* proto = new CZorvDbText(p, L"", boxStyle, 2, 0);
            t->AddColumn(proto);
        }
        t->SetRowHeight(-20);
        t->SetMaxRows(maxRows);
        return t;
    }
    // The texts of the current space (the table aside), in creation order.
    std::vector<CZorvDbText*> texts()
    {
        std::vector<CZorvDbText*> out;
        for (const CZorvDbObjectId& id : db->blockTable()->currentSpace()->entities())
            if (id.getPObject()->classType() == ZorvDb::kText) out.push_back(static_cast<CZorvDbText*>(id.getPObject()));
        return out;
    }

    CZorvDbObjectId boxStyle;
};

TEST_F(TextTableTest, WriteRowSplitsTokensFramesAndWraps)
{
    CZorvDbTextTable* t = table({0, 0, 10});
    // The answer is the row count after the write. The %b at the end of a cell turns its frame on
    // and is not kept in the text.
    EXPECT_EQ(t->WriteRow(CStringW(L"one\t\ttwo%b\t"), false), 1);
    auto got = texts();
    ASSERT_EQ(got.size(), 2u) << "runs of tabs are one separator; missing cells are not written";
    EXPECT_EQ(std::wstring(got[0]->textString()), L"one");
    EXPECT_FALSE(got[0]->getDrawBox());
    EXPECT_EQ(std::wstring(got[1]->textString()), L"two");
    EXPECT_TRUE(got[1]->getDrawBox());
    ExpectPoint(got[1]->position(), 100, 0);

    // 25 units in a column of 10 take three lines, every unit kept.
    EXPECT_EQ(t->WriteRow(CStringW(L"a\tb\tABCDEFGHIJKLMNOPQRSTUVWXY\textra"), false), 4);
    got = texts();
    // The 2 texts from before, a, b and three wrapped lines make 7; "extra" has no fourth column
    // to go to and is dropped.
    ASSERT_EQ(got.size(), 7u);
    EXPECT_EQ(std::wstring(got[4]->textString()), L"ABCDEFGHIJ");
    EXPECT_EQ(std::wstring(got[5]->textString()), L"KLMNOPQRST");
    EXPECT_EQ(std::wstring(got[6]->textString()), L"UVWXY");
    ExpectPoint(got[2]->position(), 0, -20);
    // Row r lies at r * -20 and each wrapped line takes a row of its own: rows 1, 2 and 3 at -20,
    // -40 and -60, hence the row count of 4.
    ExpectPoint(got[4]->position(), 200, -20);
    ExpectPoint(got[5]->position(), 200, -40);
    ExpectPoint(got[6]->position(), 200, -60);
    EXPECT_EQ(got[6]->position().extra, 10u) << "the copies keep the column's line length";
}

TEST_F(TextTableTest, RowLimitsColumnsAndSetRow)
{
    CZorvDbTextTable* t = table({0, 0}, 2);
    EXPECT_EQ(t->WriteRow(CStringW(L"r0"), false), 1);
    EXPECT_EQ(t->WriteRow(CStringW(L"r1"), false), 2);
    EXPECT_EQ(t->WriteRow(CStringW(L"r2"), false), 3) << "a row count equal to the maximum still writes";
    // The count is now 3, above the maximum of 2, so the row is refused with 0.
    EXPECT_EQ(t->WriteRow(CStringW(L"r3"), false), 0);
    EXPECT_EQ(t->WriteRow(CStringW(L"again"), true), 1) << "clearing starts at row 0";
    // SetRow takes a row index and leaves the count one past it, here 3.
    EXPECT_EQ(t->SetRow(2, CStringW(L"x\ty")), 3);
    // WriteColumn fills the current row cell by cell: column 0 answers 1, while the last column
    // answers 0 and ends the row, raising the count from 3 to 4. The maximum of 2 does not stop
    // it.
    EXPECT_EQ(t->WriteColumn(CStringW(L"c0"), 0, false), 1);
    EXPECT_EQ(t->WriteColumn(CStringW(L"c1"), 1, false), 0);
    EXPECT_EQ(t->RowCount(), 4);
    // A column that does not exist writes no text, yet the count still goes from 4 to 5.
    EXPECT_EQ(t->WriteColumn(CStringW(L"none"), 5, false), 0);
    EXPECT_EQ(t->RowCount(), 5);
    const auto got = texts();
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(std::wstring(got.back()->textString()), L"c1");
    ExpectPoint(got.back()->position(), 100, -60);

    CZorvDbTextTable empty;
    EXPECT_EQ(empty.WriteRow(CStringW(L"a"), false), 0);
    EXPECT_TRUE(empty.GetRow(0).IsEmpty());
}

TEST_F(TextTableTest, GetRowAndSaveTable)
{
    CZorvDbTextTable* t = table({0, 0, 0}, 3);
    t->WriteRow(CStringW(L"AA\tA\tAAA"), false);
    t->WriteRow(CStringW(L"A\tAA"), false);
    // Each cell read is followed by a tab, the last one too; the cell missing from row 1 adds
    // none.
    EXPECT_EQ(t->GetRow(0), CStringW(L"AA\tA\tAAA\t"));
    EXPECT_EQ(t->GetRow(1), CStringW(L"A\tAA\t"));
    EXPECT_TRUE(t->GetRow(2).IsEmpty());

    const std::string file = path("table.txt");
    {
        std::ofstream old(file);
        old << "an older and much longer export that must not show through";
    }
    ASSERT_TRUE(t->SaveTable(CStringW(file.c_str())));
    std::ifstream in(file);
    std::stringstream all;
    all << in.rdbuf();
    EXPECT_EQ(all.str(), "AA\tA\tAAA\t\nA\tAA\t\n");
    EXPECT_FALSE(t->SaveTable(CStringW((m_dir / "no" / "such" / "folder.txt").string().c_str())));

    // Rows stacked upwards read back the same way.
    CZorvDbTextTable* up = table({0, 0});
    up->SetRowHeight(20);
    // The texts of both tables share one space and the same x positions, so this table is moved
    // away to keep the first one's rows out of its crossings.
    up->SetPosition(CZorvGePoint2d(0, 500));
    up->WriteRow(CStringW(L"A	A"), false);
    up->WriteRow(CStringW(L"AA	AA"), false);
    EXPECT_EQ(up->GetRow(0), CStringW(L"A	A	"));
    EXPECT_EQ(up->GetRow(1), CStringW(L"AA	AA	"));
}

TEST_F(TextTableTest, RectanglesPlacementAndTransforms)
{
    CZorvDbTextTable* t = table({0, 0});
    t->SetTableRect(CZorvGePoint2d(10, 1), CZorvGePoint2d(2, 5));
    CZorvGePoint2d a, b;
    t->GetTableRect(a, b);
    ExpectPoint(a, 2, 1);
    ExpectPoint(b, 10, 5);
    t->SetDrawRect(CZorvGePoint2d(10, 5), CZorvGePoint2d(2, 1));
    t->GetDrawRect(a, b);
    ExpectPoint(a, 2, 1);
    ExpectPoint(b, 10, 5);

    // Brings the lower corner from (2, 1) to (4, 4). The shift of (2, 3) also applies to the upper
    // corner, the draw rectangle and the prototypes: column 1 goes from (100, 0) to (102, 3).
    t->SetPosition(CZorvGePoint2d(4, 4));
    t->GetTableRect(a, b);
    ExpectPoint(a, 4, 4);
    ExpectPoint(b, 12, 8);
    ExpectPoint(t->Columns()[1]->position(), 102, 3);
    t->GetDrawRect(a, b);
    ExpectPoint(a, 4, 4);

    // Expected to move only the table rectangle's lower corner, from (4, 4) to (5, 5); TranslateBy
    // with a capital T then leaves it there.
    t->translateBy(CZorvGeVector2d(1, 1));
    t->GetTableRect(a, b);
    ExpectPoint(a, 5, 5);
    ExpectPoint(b, 12, 8);
    ExpectPoint(t->Columns()[1]->position(), 102, 3);
    t->TranslateBy(CZorvGeVector2d(100, 100));
    t->GetTableRect(a, b);
    ExpectPoint(a, 5, 5);

    EXPECT_EQ(t->isOn(CZorvGePoint2d(5, 5), 100), 0);
    EXPECT_TRUE(t->GetOutRect().isRectEmpty());
    CZorvDbTextTable named(CStringW(std::wstring(40, L'n').c_str()));
    EXPECT_EQ(named.GetName().GetLength(), 32);
    EXPECT_EQ(CZorvDbTextTable().GetName(), CStringW(L"UnNamed"));
}

TEST_F(TextTableTest, RecordReadsBackWithItsPrototypes)
{
    CZorvDbTextTable* t = table({7, 0});
    t->SetTableRect(CZorvGePoint2d(1, 2), CZorvGePoint2d(3, 4));
    t->SetDrawRect(CZorvGePoint2d(5, 6), CZorvGePoint2d(7, 8));
    t->SetFlags(1, 2);
    t->WriteRow(CStringW(L"a\tb"), false);
    const std::vector<unsigned char> bytes = saveBytes(*db);
    // The record is expected to hold both rectangles as four points in a row, the table's first,
    // then the draw rectangle's.
    Bytes tail;
    tail.point(1, 2).point(3, 4).point(5, 6).point(7, 8);
    EXPECT_TRUE(Contains(bytes, tail.data));

    auto back = readBack(bytes);
    CZorvDbTextTable* r = nullptr;
    for (const CZorvDbObjectId& id : back->blockTable()->currentSpace()->entities())
        if (auto* table = dynamic_cast<CZorvDbTextTable*>(id.getPObject())) r = table;
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->GetName(), CStringW(L"Parts"));
    ASSERT_EQ(r->Columns().size(), 2u);
    EXPECT_EQ(r->Columns()[0]->position().extra, 7u);
    EXPECT_EQ(r->Columns()[0]->ownerId(), r->objectId());
    EXPECT_DOUBLE_EQ(r->RowHeight(), -20);
    EXPECT_EQ(r->RowCount(), 1);
    EXPECT_EQ(r->MaxRows(), 10);
    EXPECT_EQ(r->Flag1(), 1);
    EXPECT_EQ(r->Flag2(), 2);
    // The global pointer is turned to the read database before that one is saved in its turn;
    // equal bytes show that reading dropped nothing the record writes.
    _gpDatabase = back.get();
    EXPECT_EQ(saveBytes(*back), bytes);

    // A copy takes copies of the prototypes.
    CZorvDbTextTable copy(*r);
    ASSERT_EQ(copy.Columns().size(), 2u);
    EXPECT_NE(copy.Columns()[0], r->Columns()[0]);
    copy = *r;
    EXPECT_EQ(copy.Columns().size(), 2u) << "assignment replaces the prototypes";
}
