// The symbol: placement values, grips, position transforms and its record; it draws nothing.
#include "entityfixture.h"

#include "zorvdb/dbobject/dbentity/zorvdbrect.h"
#include "zorvdb/dbobject/dbentity/zorvdbsymbol.h"
#include "zorvdb/dbobject/zorvdbsymboltable.h"

using namespace entitytest;
using SymbolTest = EntityTest;

// Position and direction both start at zero, so the two grips coincide. Hit and box tests fail
// even around the symbol's own position.
TEST_F(SymbolTest, ANewSymbolDrawsNothingAndIsHitNowhere)
{
    CZorvDbSymbol sym;
    sym.setGripPoints();
    ASSERT_EQ(sym.gripPoints().size(), 2u);
    EXPECT_EQ(sym.gripPoints()[0], CZorvGePoint2d(0, 0));
    EXPECT_EQ(sym.gripPoints()[1], CZorvGePoint2d(0, 0));
    EXPECT_TRUE(record(sym).empty());
    EXPECT_EQ(sym.isOn(CZorvGePoint2d(0, 0), 1.0), 0);
    CZorvGePoint2d a(-1, -1), b(1, 1);
    EXPECT_FALSE(sym.checkInside(a, b));
    EXPECT_FALSE(sym.checkInsideOrCross(a, b));
    EXPECT_EQ(sym.Scale().x, 1);
}

TEST_F(SymbolTest, GripsFollowThePosition)
{
    CZorvDbSymbol sym;
    sym.SetPosition(CZorvGePoint2d(1, 2));
    sym.SetDirection(CZorvGeVector2d(3, 0));
    sym.setGripPoints();
    // Grip 1 is the position plus the direction: (1, 2) + (3, 0) = (4, 2). translateBy moves both
    // grips itself, with no further call to setGripPoints.
    EXPECT_EQ(sym.gripPoints()[1], CZorvGePoint2d(4, 2));
    sym.translateBy(CZorvGeVector2d(1, 1));
    EXPECT_EQ(sym.gripPoints()[0], CZorvGePoint2d(2, 3));
    EXPECT_EQ(sym.gripPoints()[1], CZorvGePoint2d(5, 3));
    sym.SetPosition(CZorvGePoint2d(2, 3));
    // SetPosition leaves the symbol dirty even when given the place it already has;
    // SetSymbolEntities clears the mark.
    EXPECT_TRUE(sym.IsDirty());
    sym.SetSymbolEntities();
    EXPECT_FALSE(sym.IsDirty());
    // A y scale of 0 stands for "same as x", so both become 2.
    sym.SetScale(2, 0);
    EXPECT_EQ(sym.Scale().y, 2);
    sym.RotateBy(1.0, CZorvGePoint2d(0, 0));
    EXPECT_EQ(sym.Rotation(), 1.0);
    // The matrix takes the symbol's local origin to its position, whatever scale and rotation are
    // set.
    const CZorvGeMatrix2d m = sym.GetTransformMatrix();
    CZorvGePoint2d origin(0, 0);
    origin.transformBy(m);
    EXPECT_NEAR(origin.x, sym.Position().x, 1e-12);
    EXPECT_NEAR(origin.y, sym.Position().y, 1e-12);
}

TEST_F(SymbolTest, RecordHoldsTheNineFieldsAndRoundTrips)
{
    const std::size_t empty = emptyDrawingSize();
    // The definition never joins the drawing's symbol table, so the test owns it and deletes it at
    // the end.
    auto* def = new CZorvDbSymbolTableRecord(db.get());
    def->setName(L"ARROW");
    auto* sym = add(new CZorvDbSymbol(db.get()));
    sym->SetSymbolTableRecord(def);
    sym->SetPosition(CZorvGePoint2d(1, 2));
    sym->SetDirection(CZorvGeVector2d(3, 4));
    sym->SetMidpoint(CZorvGePoint2d(5, 6));
    sym->SetMidDirection(CZorvGeVector2d(7, 8));
    sym->SetScale(2, 3);
    sym->SetRotation(0.5);
    sym->SetSlant(0.25);
    const std::vector<unsigned char> bytes = saveBytes(*db);
    // The 267 bytes are the name field (162), two points (40), eight doubles (64) and one closing
    // byte.
    EXPECT_EQ(bytes.size() - empty, 4u + 13u + 26u + 267u);
    EXPECT_TRUE(Contains(bytes, Bytes().point(1, 2).f64(3).f64(4).point(5, 6).f64(7).f64(8).f64(2).f64(3).f64(0.5).f64(0.25).u8(0).data));
    auto back = readBack(bytes);
    auto* read = dynamic_cast<CZorvDbSymbol*>(firstEntity(*back));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(std::wstring(read->SymbolName()), L"ARROW");
    // The record stores the definition's name and no link, so the name survives the round trip
    // while the pointer comes back null.
    EXPECT_EQ(read->SymbolTableRecord(), nullptr);
    EXPECT_EQ(read->MidPoint(), CZorvGePoint2d(5, 6));
    EXPECT_EQ(read->Scale().y, 3);
    EXPECT_EQ(read->Slant(), 0.25);
    _gpDatabase = back.get();
    EXPECT_EQ(saveBytes(*back), bytes);
    _gpDatabase = db.get();
    delete def;
}

TEST_F(SymbolTest, ANameWithoutTerminatorIsRefused)
{
    auto* sym = add(new CZorvDbSymbol(db.get()));
    // The value 1.75 makes the position's bytes easy to tell apart in the search below.
    sym->SetPosition(CZorvGePoint2d(1.75, 2));
    std::vector<unsigned char> bytes = saveBytes(*db);
    // The name field (162 bytes of zeros for a symbol without a name) right before the position.
    const std::vector<unsigned char> position = Bytes().point(1.75, 2).data;
    std::size_t at = 0;
    for (; at + position.size() <= bytes.size(); ++at)
        if (std::memcmp(bytes.data() + at, position.data(), position.size()) == 0) break;
    ASSERT_LT(at, bytes.size());
    // The indices are unsigned, so going back 162 bytes needs at least that many in front.
    ASSERT_GE(at, 162u);
    // Fills all 81 two-byte characters with 'A', low byte first, which leaves no zero character to
    // end the name.
    for (std::size_t i = at - 162; i < at; i += 2) {
        bytes[i] = 'A';
        bytes[i + 1] = 0;
    }
    CZorvDbDatabase back;
    CMemFile in(bytes);
    EXPECT_FALSE(back.Read(in));
    _gpDatabase = db.get();
}
