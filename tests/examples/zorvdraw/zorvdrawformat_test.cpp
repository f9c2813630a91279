// The property picks of the library's combos applied to the drawing's current properties.
#include "zorvdrawformat.h"

#include "zorvdb/dbobject/zorvdbcolortable.h"
#include "zorvdb/dbobject/zorvdblayertable.h"
#include "zorvdb/dbobject/zorvdblinetypetable.h"
#include "zorvdb/zorvdbdatabase.h"

#include <gtest/gtest.h>

namespace {

// The second argument selects the property (1 layer, 2 linetype, 3 line weight) and decides how
// the LPARAM is read: a table record pointer for 1 and 2, wide text for 3.
TEST(ZorvDrawFormat, PropertyPicksBecomeTheCurrentProperties)
{
    CZorvDbDatabase db;
    CZorvDbLayerTableRecord* pipe = nullptr;
    // Asserted because pipe would otherwise stay null, and a null pick is the cancelled case.
    ASSERT_TRUE(db.layerTable()->getRecord(L"PipeLine", pipe));
    EXPECT_TRUE(ZorvDrawApplyPropertyPick(&db, 1, reinterpret_cast<LPARAM>(pipe)));
    EXPECT_EQ(db.layerTable()->currentRecord(), pipe);
    CZorvDbLTypeTableRecord* hidden = nullptr;
    ASSERT_TRUE(db.linetypeTable()->getRecord(L"Hidden", hidden));
    EXPECT_TRUE(ZorvDrawApplyPropertyPick(&db, 2, reinterpret_cast<LPARAM>(hidden)));
    EXPECT_EQ(db.linetypeTable()->currentRecord(), hidden);
    // The weight travels as text: L"35" has to come back as the number 35.
    EXPECT_TRUE(ZorvDrawApplyPropertyPick(&db, 3, reinterpret_cast<LPARAM>(L"35")));
    EXPECT_EQ(static_cast<int>(db.currentLineWeight()), 35);
    // A cancelled pick (null) changes nothing.
    EXPECT_FALSE(ZorvDrawApplyPropertyPick(&db, 1, 0));
    // Still the layer from the first pick, so the null neither cleared nor reset it.
    EXPECT_EQ(db.layerTable()->currentRecord(), pipe);
}

} // namespace
