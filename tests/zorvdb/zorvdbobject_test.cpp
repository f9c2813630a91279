// Objects, identifiers, creation handles, helpers.
#include "testentity.h"

#include "zorvdb/zorvdbhelpers.h"

#include <set>

using ObjectTest = ZorvDbTest;

TEST_F(ObjectTest, HandlesAreSeededFromTheUtcClockAndCount)
{
    // A millisecond counts as one unit of the seed. Here 749 are added to the fixed clock, so the
    // last three digits go from 330 to 079 and the next digit rises from 8 to 9.
    EXPECT_EQ(CZorvDbObject::SeedFromTime(FixedClock()), 2827974092398330ull);
    ZorvDbUtcTime t = FixedClock();
    t.millisecond = 999;
    EXPECT_EQ(CZorvDbObject::SeedFromTime(t), 2827974092399079ull); // the milliseconds carry into the seconds
    CTestSegment a;
    CTestSegment b;
    // The first object takes the seed itself and the second the next number, so creating another
    // object before these two would shift both expected values.
    EXPECT_EQ(a.getCreatedTime(), 2827974092398330ull);
    EXPECT_EQ(b.getCreatedTime(), 2827974092398331ull);
    EXPECT_EQ(a.objectId(), &a);
    EXPECT_TRUE(CZorvDbObjectId(&a) < CZorvDbObjectId(&b));
    // An identifier must not be less than itself, or std::set could not use the operator as its
    // ordering.
    EXPECT_FALSE(CZorvDbObjectId(&a) < CZorvDbObjectId(&a));
    // The identifiers go in with b first, yet a comes out first, because the set sorts by
    // operator<.
    std::set<CZorvDbObjectId> ids {CZorvDbObjectId(&b), CZorvDbObjectId(&a)};
    EXPECT_EQ(ids.begin()->getPObject(), &a);
}

TEST_F(ObjectTest, StatusBitsAndVisibility)
{
    CTestSegment e;
    EXPECT_TRUE(e.isEntity());
    EXPECT_FALSE(e.isDimension());
    // A different status bit must not be read as the dimension bit.
    e.setObjectStatus(CZorvDbObject::kCompoundObject);
    EXPECT_FALSE(e.isDimension());
    e.setObjectStatus(CZorvDbObject::kDimension);
    EXPECT_TRUE(e.isDimension());
    CZorvDbLayerTableRecord layer(nullptr);
    EXPECT_TRUE(layer.isVisiable());
    layer.setInVisable();
    EXPECT_FALSE(layer.isVisiable());
    // Made visible again first, so that only the erased state can explain the false that follows.
    layer.setVisable();
    layer.setErased();
    EXPECT_FALSE(layer.isVisiable());
}

TEST_F(ObjectTest, CopyConstructorKeepsTheSourceIdentityButCopyEntityMakesItsOwn)
{
    CTestSegment source;
    // The copy constructor takes over the handle and the identifier, so the copy's objectId still
    // points at source and not at the copy.
    CTestSegment plain(source);
    EXPECT_EQ(plain.getCreatedTime(), source.getCreatedTime());
    EXPECT_EQ(plain.objectId(), &source);

    CZorvDbDatabase db;
    CTestSegment* original = addSegment(db, 0, 0, 1, 1);
    CZorvDbEntity* copy = original->CopyEntity();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->objectId(), copy);
    EXPECT_NE(copy->getCreatedTime(), original->getCreatedTime());
    // CopyEntity gives a free entity, outside the drawing and without an owner, until addEntity
    // puts it in.
    EXPECT_FALSE(copy->IsDbEntity());
    EXPECT_TRUE(copy->ownerId().isNull());
    CZorvDbObjectId id;
    db.addEntity(copy, id);
    EXPECT_EQ(id, copy);
    EXPECT_EQ(db.blockTable()->currentSpace()->getNumEntity(), 2);

    // Even a plain copy, still named after its source, joins as an object of its own.
    auto* raw = new CTestSegment(*original);
    // Joining replaces the identity taken from the original. The id handed back must be raw, and
    // the original must keep its own.
    db.addEntity(raw, id);
    EXPECT_EQ(id, raw);
    EXPECT_EQ(db.blockTable()->currentSpace()->getNumEntity(), 3);
    EXPECT_EQ(original->objectId(), original);
}

TEST_F(ObjectTest, CopyEntityOfAnUnregisteredKindIsNull)
{
    CTestSegment image(nullptr, ZorvDb::kImage);
    EXPECT_EQ(image.CopyEntity(), nullptr);
}

TEST_F(ObjectTest, HardObjectIdFallsBackToTheSavedIdentifier)
{
    CZorvDbColorTableRecord rec(nullptr);
    // The hard id has to be saved before the handle is set to 0, as it is what hardObjectId falls
    // back on.
    rec.setHardId();
    const auto saved = rec.getCreatedTime();
    rec.setCreatedTime(0);
    EXPECT_EQ(rec.hardObjectId(), saved);
    // The handle itself reads as the saved value again after that call, not only the returned
    // number.
    EXPECT_EQ(rec.getCreatedTime(), saved);
    EXPECT_TRUE(CZorvDbObjectId(&rec) == saved);
}

TEST_F(ObjectTest, ClassTypeOfNullIsNoObject)
{
    EXPECT_EQ(_getClassType(nullptr), ZorvDb::kNoObject);
    CTestSegment line;
    EXPECT_EQ(_getClassType(&line), ZorvDb::kLine);
}

TEST_F(ObjectTest, TextTests)
{
    struct Case {
        // The text, then the answers expected of _isDigitValue and _isNumericValue. Blanks around
        // the digits are accepted; a sign, a point or a comma fails the first test but passes the
        // second, and an exponent fails both.
        const wchar_t* text;
        bool digits;
        bool numeric;
    } cases[] = {
        {L" 123 ", true, true}, {L"12.5", false, true}, {L"-3", false, true}, {L"12a", false, false},
        {L"1,5", false, true},  {L"1e3", false, false}, {L"", true, true},   {L"\x4E00", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(_isDigitValue(CStringW(c.text)), c.digits) << CStringA(CStringW(c.text)).GetString();
        EXPECT_EQ(_isNumericValue(CStringW(c.text)), c.numeric) << CStringA(CStringW(c.text)).GetString();
    }
    // Leading blanks are skipped and reading stops at the first character that is no digit. Text
    // without a number gives 0, and a number too large stops at the largest int.
    EXPECT_EQ(ZorvDbWtoi(L"  -42abc"), -42);
    EXPECT_EQ(ZorvDbWtoi(L"red"), 0);
    EXPECT_EQ(ZorvDbWtoi(L"99999999999"), 2147483647);
}

TEST_F(ObjectTest, PropertyListsAreRebuiltNotDoubled)
{
    CZorvDbDatabase db;
    CTestSegment* e = addSegment(db, 0, 0, 1, 1);
    // Held by value, so the second call can't change it. Rows added to an old list instead of a
    // new one would show as 8 in place of 4.
    const auto first = e->getProperty();
    const auto second = e->getProperty();
    ASSERT_EQ(second.size(), 1u);
    const auto& rows = second.at(ZorvDb::kLine).at(CStringW(L"General"));
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(first.at(ZorvDb::kLine).at(CStringW(L"General")).size(), 4u);
    EXPECT_EQ(rows[0].m_name, CStringW(L"Layer"));
    EXPECT_EQ(rows[0].m_value, CStringW(L"0"));
    EXPECT_EQ(rows[0].m_caption, CStringW(L"Change Layer"));
    EXPECT_EQ(rows[1].m_value, CStringW(L"256"));
    EXPECT_EQ(rows[2].m_value, CStringW(L"CONTINUOUS")); // ByLayer shows the layer's linetype
    EXPECT_EQ(rows[3].m_value, CStringW(L"-1"));
    std::vector<Property> list;
    // No caption is passed in: it is built from the name, so "Layer" gives "Change Layer".
    _makePropertyList(list, CStringW(L"Layer"), CStringW(L"0"), 0, 0);
    EXPECT_EQ(list.at(0).m_caption, CStringW(L"Change Layer"));
}
