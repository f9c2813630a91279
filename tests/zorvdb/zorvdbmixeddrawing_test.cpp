// A drawing of 100,000 entities of every kind built so far saves, reads back and saves again
// byte for byte.
#include "entityfixture.h"

#include "zorvdb/dbobject/dbentity/zorvdbarc.h"
#include "zorvdb/dbobject/dbentity/zorvdbbox.h"
#include "zorvdb/dbobject/dbentity/zorvdbcircle.h"
#include "zorvdb/dbobject/dbentity/zorvdbline.h"
#include "zorvdb/dbobject/dbentity/zorvdbpoint.h"
#include "zorvdb/dbobject/dbentity/zorvdbpolyline.h"
#include "zorvdb/dbobject/dbentity/zorvdbrect.h"

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

using namespace entitytest;
using MixedDrawingTest = EntityTest;

TEST_F(MixedDrawingTest, HundredThousandEntitiesRoundTripByteForByte)
{
    // The fixed seed gives the same sequence of numbers in every run, so a failure can be
    // repeated.
    std::mt19937 rng(28);
    std::uniform_real_distribution<double> u(-1000.0, 1000.0);
    // Kept above zero, as it supplies radii and sizes.
    std::uniform_real_distribution<double> small(0.1, 50.0);
    std::uniform_int_distribution<int> colour(1, 255);
    constexpr int kCount = 100000;
    for (int i = 0; i < kCount; ++i) {
        CZorvDbEntity* e = nullptr;
        const CZorvGePoint2d p(u(rng), u(rng));
        // The kinds take turns by index. 100000 is 7 * 14285 + 5, so the first five kinds get
        // 14286 entities each and the last two 14285.
        switch (i % 7) {
        // C++ does not fix the order in which arguments are evaluated, so the coordinates may fall
        // differently with another compiler. That does no harm here, as the drawing is compared
        // only with its own copy.
        case 0: e = new CZorvDbLine(p, CZorvGePoint2d(u(rng), u(rng))); break;
        case 1: e = new CZorvDbArc(p, small(rng), small(rng) / 10, small(rng) / 5); break;
        case 2: e = new CZorvDbCircle(p, small(rng)); break;
        case 3: {
            auto* pt = new CZorvDbPoint(p);
            pt->SetSize(small(rng) / 10);
            pt->SetFillMode(i % 2 == 0);
            e = pt;
            break;
        }
        case 4: e = new CZorvDbRect(p, CZorvGePoint2d(u(rng), u(rng))); break;
        // The third argument is negative in every box, so its sign has to survive the round trip
        // too.
        case 5: e = new CZorvDbBox(p, small(rng), -small(rng), small(rng) / 10); break;
        default: {
            auto* pl = new CZorvDbPolyline;
            // From 2 to 6 vertices, so the polylines' records differ in length.
            const int n = 2 + i % 5;
            for (int k = 0; k < n; ++k) pl->AppendVertex(CZorvGePoint2d(u(rng), u(rng)), k % 2 ? 0.3 : 0.0, -1, -1);
            pl->SetClosed(i % 3 == 0);
            pl->SetFill(true);
            pl->SetFillMode(i % 7);
            e = pl;
            break;
        }
        }
        e->setColor(colour(rng));
        add(e);
    }
    const std::vector<unsigned char> first = saveBytes(*db);
    auto back = readBack(first);
    ASSERT_EQ(back->blockTable()->currentSpace()->getNumEntity(), kCount);
    std::map<int, int> kinds;
    for (const CZorvDbObjectId& id : back->blockTable()->currentSpace()->entities())
        ++kinds[static_cast<CZorvDbEntity*>(id.getPObject())->classType()];
    // If one kind were read back as another, there would be fewer than seven class types.
    EXPECT_EQ(kinds.size(), 7u);
    _gpDatabase = back.get();
    const std::vector<unsigned char> second = saveBytes(*back);
    EXPECT_EQ(second.size(), first.size());
    // Compared inside EXPECT_TRUE, so that a failure does not print the contents of two very long
    // vectors.
    EXPECT_TRUE(second == first);
}

TEST_F(MixedDrawingTest, StoredDrawingOfEveryKindReadsBack)
{
    const std::vector<unsigned char> bytes = fileBytes(ZORV_FIXTURES "/qdxentities/kinds.qdx");
    ASSERT_FALSE(bytes.empty());
    auto back = readBack(bytes);
    std::map<int, int> kinds;
    for (const CZorvDbObjectId& id : back->blockTable()->currentSpace()->entities())
        ++kinds[static_cast<CZorvDbEntity*>(id.getPObject())->classType()];
    // Exactly one entity of each of these class types: a missing one, a second one or an
    // unexpected type all fail.
    EXPECT_EQ(kinds, (std::map<int, int>{{2, 1}, {3, 1}, {6, 1}, {7, 1}, {14, 1}, {16, 1}, {26, 1}}));
    _gpDatabase = back.get();
    EXPECT_TRUE(saveBytes(*back) == bytes);
    // Cut anywhere inside the entities, the file is refused, never misread.
    for (std::size_t cut = bytes.size() - 400; cut < bytes.size(); cut += 37) {
        // A fresh drawing for each cut, so nothing from an earlier attempt is left in it. The cuts
        // drop 400, 363, 326 and so on down to the last 30 bytes.
        CZorvDbDatabase partial;
        CMemFile in(std::vector<unsigned char>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut)));
        EXPECT_FALSE(partial.Read(in)) << cut;
    }
}

TEST_F(MixedDrawingTest, EntitiesErasedButKeptInTheirSetAreLeftOutOfEveryFile)
{
    // The erase command keeps erased entities in their sets for undo. The file counts only the
    // others, whether the count is still in the save's buffer when they are known (a small
    // drawing) or already in the file (a drawing of megabytes); on disk and in memory, and in a
    // file that holds other bytes before the drawing.
    struct Case {
        const char* name;
        int count;
        // A plain function pointer is enough, because the lambdas in the table capture nothing.
        bool (*erased)(int);
        // The number of other bytes that stand in the file before the drawing.
        std::size_t before = 0;
    };
    const Case cases[] = {
        {"small, none erased", 40, [](int) { return false; }},
        {"small, every third erased", 40, [](int i) { return i % 3 == 0; }},
        {"small, all erased", 40, [](int) { return true; }},
        {"large, none erased", 40000, [](int) { return false; }},
        {"large, the first erased", 40000, [](int i) { return i == 0; }},
        {"large, the last erased", 40000, [](int i) { return i == 39999; }},
        {"large, every tenth erased", 40000, [](int i) { return i % 10 == 3; }},
        {"large, all erased", 40000, [](int) { return true; }},
        {"large, every tenth erased, after other bytes", 40000, [](int i) { return i % 10 == 3; }, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The assignment destroys the previous case's drawing, so the global pointer is moved to
        // the new one at once.
        db = std::make_unique<CZorvDbDatabase>();
        _gpDatabase = db.get();
        std::vector<std::uint64_t> live;
        for (int i = 0; i < c.count; ++i) {
            auto* line = add(new CZorvDbLine(CZorvGePoint2d(i, 0), CZorvGePoint2d(i, 1 + i % 7)));
            // Erasing only marks the line; it stays in the set of its space. live keeps the
            // handles of the others in the order they were added, which is the order they are read
            // back in.
            if (c.erased(i)) line->setErased();
            else live.push_back(line->getCreatedTime());
        }
        const auto handles = [](CZorvDbDatabase& d) {
            std::vector<std::uint64_t> out;
            for (const CZorvDbObjectId& id : d.blockTable()->currentSpace()->entities())
                out.push_back(id.getPObject()->getCreatedTime());
            return out;
        };

        // This save is the reference for the one behind other bytes below. At 83 bytes a line, the
        // 36000 lines left when every tenth is erased take about 3 million bytes, above the 2 MiB
        // asked for.
        const std::vector<unsigned char> plain = saveBytes(*db);
        // (Large: the count has left a save's buffer of a megabyte long before the end.)
        if (live.size() > 100) EXPECT_GT(plain.size(), std::size_t(2) << 20);
        EXPECT_EQ(handles(*readBack(plain)), live);

        CMemFile after;
        const std::vector<unsigned char> other(c.before, 0x5A);
        after.Write(other.data(), static_cast<UINT>(other.size()));
        // The save starts at the file's current position, right behind the other bytes.
        ASSERT_TRUE(db->Save(after));
        const std::vector<unsigned char>& bytes = after.Data();
        ASSERT_EQ(bytes.size(), c.before + plain.size());
        // A count written to a position reckoned from the start of the file, not of the drawing,
        // would land among these bytes and change them.
        EXPECT_TRUE(std::equal(other.begin(), other.end(), bytes.begin()));
        EXPECT_TRUE(std::equal(plain.begin(), plain.end(), bytes.begin() + static_cast<std::ptrdiff_t>(c.before)));

        const std::string file = path("erased.qdx");
        {
            // Each case uses the same file name, and modeCreate empties what the case before left
            // there. The inner block closes the file before it is opened for reading.
            CFile out(file.c_str(), CFile::modeCreate | CFile::modeWrite);
            out.Write(other.data(), static_cast<UINT>(other.size()));
            ASSERT_TRUE(db->Save(out));
        }
        CFile in(file.c_str(), CFile::modeRead);
        // Reading too starts at the current position, so the other bytes are skipped first.
        in.Seek(static_cast<LONGLONG>(c.before), CFile::begin);
        CZorvDbDatabase fromDisk;
        ASSERT_TRUE(fromDisk.Read(in)) << CStringA(CStringW(fromDisk.LastFileError().c_str())).GetString();
        // db outlives this turn of the loop while fromDisk does not, so the global pointer is set
        // to db.
        _gpDatabase = db.get();
        EXPECT_EQ(handles(fromDisk), live);
    }
}
