// The stored drawing of the text kinds (a text, a block insert with its block, a text table)
// reads back and saves byte for byte; cut anywhere inside its entities it is refused.
#include "entityfixture.h"

#include "zorvdb/dbobject/dbentity/zorvdbblockinsert.h"

#include <map>

using namespace entitytest;
using TextDrawingTest = EntityTest;

TEST_F(TextDrawingTest, StoredDrawingOfTheTextKindsReadsBack)
{
    const std::vector<unsigned char> bytes = fileBytes(ZORV_FIXTURES "/qdxentities/texts.qdx");
    ASSERT_FALSE(bytes.empty());
    auto back = readBack(bytes);
    std::map<int, int> kinds;
    for (const CZorvDbObjectId& id : back->blockTable()->currentSpace()->entities())
        ++kinds[static_cast<CZorvDbEntity*>(id.getPObject())->classType()];
    EXPECT_EQ(kinds, (std::map<int, int>{{12, 1}, {15, 1}, {31, 1}}));
    for (const CZorvDbObjectId& id : back->blockTable()->currentSpace()->entities())
        if (auto* insert = dynamic_cast<CZorvDbBlockInsert*>(id.getPObject())) {
            _gpDatabase = back.get();
            EXPECT_EQ(insert->GetInsertEntity()->size(), 2u) << "the block is found by its name";
        }
    _gpDatabase = back.get();
    EXPECT_TRUE(saveBytes(*back) == bytes);
    for (std::size_t cut = bytes.size() - 1600; cut < bytes.size(); cut += 97) {
        CZorvDbDatabase partial;
        CMemFile in(std::vector<unsigned char>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut)));
        EXPECT_FALSE(partial.Read(in)) << cut;
    }
}
