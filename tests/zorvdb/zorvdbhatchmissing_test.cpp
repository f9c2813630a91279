// A hatch whose record names a boundary that the drawing does not hold as a curve: the boundary's
// record is missing, or the id is that of nothing, of a text, of the hatch itself, or 0. The
// boundaries it still finds would hatch another region (a ring's island alone: the inverse of what
// was drawn), so the hatch is left out, the reading says why, and saving keeps every id it named.
#include "hatchfixture.h"

#include "zorvdb/dbobject/dbentity/zorvdbblockinsert.h"
#include "zorvdb/dbobject/dbentity/zorvdbtext.h"
#include "zorvdb/dbobject/zorvdbblocktable.h"

#include <algorithm>
#include <cstring>

using namespace entitytest;

namespace {


std::vector<unsigned char> HatchMissingLittleEndian(std::uint64_t v)
{
    std::vector<unsigned char> b;
    for (int i = 0; i < 8; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
    return b;
}

std::size_t HatchMissingFind(const std::vector<unsigned char>& hay, const std::vector<unsigned char>& needle)
{
    const auto it = std::search(hay.begin(), hay.end(), needle.begin(), needle.end());
    return it == hay.end() ? std::string::npos : static_cast<std::size_t>(it - hay.begin());
}

bool HatchMissingSays(const std::vector<std::wstring>& notes, const wchar_t* what)
{
    return std::any_of(notes.begin(), notes.end(), [&](const std::wstring& n) { return n.find(what) != std::wstring::npos; });
}

} // namespace

class HatchMissingBoundaryTest : public HatchTest {
protected:
    // A ring: the outer square (the first entity of the drawing) erased as the erase command
    // erases, its island, the hatch over the ring, and a text. The file's bytes.
    std::vector<unsigned char> ring()
    {
        outer = add(square(0, 0, 10));
        island = add(square(3, 3, 4));
        h = hatch(L"Stripes", {outer, island}, false);
        add(h);
        text = add(new CZorvDbText(CZorvGePoint2d(20, 20), L"note", CZorvDbObjectId(), 1.0, 0.0));
        h->MakeHatch();
        drawn = h->Lines().size();
        outer->setObjectStatus(CZorvDbObject::kErased);
        return saveBytes(*db);
    }
    CZorvDbPolyline* outer = nullptr;
    CZorvDbPolyline* island = nullptr;
    CZorvDbHatch* h = nullptr;
    CZorvDbText* text = nullptr;
    std::size_t drawn = 0;
};

TEST_F(HatchMissingBoundaryTest, AHatchMissingABoundaryIsLeftOutSaidAndSavedAsItWasRead)
{
    const std::vector<unsigned char> file = ring();
    ASSERT_GT(drawn, 0u);
    const std::uint64_t outerId = outer->hardObjectId(), islandId = island->hardObjectId();
    const std::size_t ids = HatchMissingFind(file, [&] {
        std::vector<unsigned char> both = HatchMissingLittleEndian(outerId);
        const std::vector<unsigned char> second = HatchMissingLittleEndian(islandId);
        both.insert(both.end(), second.begin(), second.end());
        return both;
    }());
    ASSERT_NE(ids, std::string::npos) << "the hatch record's two boundary ids";
    const auto named = [&](std::uint64_t id) {
        std::vector<unsigned char> damaged = file;
        const std::vector<unsigned char> b = HatchMissingLittleEndian(id);
        std::copy(b.begin(), b.end(), damaged.begin() + static_cast<long>(ids));
        return damaged;
    };
    // The outer square's record taken out of the file, and the count of model space lowered.
    const auto leftOut = [&] {
        std::vector<unsigned char> damaged = file;
        const std::size_t own = HatchMissingFind(file, HatchMissingLittleEndian(outerId));
        const std::size_t record = 4 + 13 + 26 + 10 + 44 * 4;
        EXPECT_LT(own, ids);
        const std::size_t start = own - 4;
        std::uint32_t count = 0;
        std::memcpy(&count, damaged.data() + start - 4, 4);
        EXPECT_EQ(count, 4u) << "model space: the squares, the hatch, the text";
        --count;
        std::memcpy(damaged.data() + start - 4, &count, 4);
        damaged.erase(damaged.begin() + static_cast<long>(start), damaged.begin() + static_cast<long>(start + record));
        return damaged;
    };
    const std::size_t squareRecord = 4 + 13 + 26 + 10 + 44 * 4;
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
        const wchar_t* reason;
        // Where the hatch's two boundary ids stand in the file.
        std::size_t hatchIds;
    } cases[] = {
        {"the id of nothing", named(0x0123456789ABull), L"a boundary the drawing does not hold", ids},
        {"the id 0", named(0), L"a boundary the drawing does not hold", ids},
        {"the id of a text", named(text->hardObjectId()), L"a boundary that is no curve", ids},
        {"the id of the hatch itself", named(h->hardObjectId()), L"itself as its boundary", ids},
        {"the boundary's record left out", leftOut(), L"a boundary the drawing does not hold", ids - squareRecord},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        logs().clear();
        auto back = readBack(c.bytes);
        ASSERT_TRUE(back);
        // Said, with the reason, to the host and in the library's log.
        ASSERT_EQ(back->ReadDamage().size(), 1u);
        const std::wstring& note = back->ReadDamage()[0];
        EXPECT_NE(note.find(L"A hatch in model space is not shown"), std::wstring::npos)
            << CStringA(note.c_str()).GetString();
        EXPECT_NE(note.find(c.reason), std::wstring::npos) << CStringA(note.c_str()).GetString();
        EXPECT_TRUE(HatchMissingSays(logs(), c.reason));
        CZorvDbHatch* read = FindHatch(*back);
        ASSERT_NE(read, nullptr);
        ASSERT_EQ(read->Boundaries().size(), 1u) << "the island is found";
        EXPECT_EQ(read->Missing().size(), 1u);
        // Not the island alone hatched: nothing.
        _gpDatabase = back.get();
        read->MakeHatch();
        EXPECT_TRUE(read->Lines().empty());
        const std::vector<CZorvGdiRecord> drawnRecords = record(*read);
        EXPECT_TRUE(std::none_of(drawnRecords.begin(), drawnRecords.end(),
                                 [](const CZorvGdiRecord& r) { return r.call == "LineTo"; }));
        // Saved, the hatch names what it named, in the same places (the erased square that no
        // hatch uses any more is not written, as no erased entity is): read again, it is said
        // again, and saved again nothing more changes.
        const std::vector<unsigned char> saved = saveBytes(*back);
        EXPECT_NE(HatchMissingFind(saved, std::vector<unsigned char>(c.bytes.begin() + static_cast<long>(c.hatchIds),
                                                         c.bytes.begin() + static_cast<long>(c.hatchIds + 16))),
                  std::string::npos);
        auto again = readBack(saved);
        EXPECT_EQ(again->ReadDamage().size(), 1u);
        _gpDatabase = again.get();
        EXPECT_TRUE(saveBytes(*again) == saved);
        _gpDatabase = db.get();
    }
    // The file as it was written reads clean and hatches the ring.
    auto clean = readBack(file);
    EXPECT_TRUE(clean->ReadDamage().empty());
    _gpDatabase = clean.get();
    FindHatch(*clean)->MakeHatch();
    EXPECT_EQ(FindHatch(*clean)->Lines().size(), drawn);
    _gpDatabase = db.get();
}

TEST_F(HatchMissingBoundaryTest, CopiesOfAHatchLeftOutStayLeftOutAndNewBoundariesMendIt)
{
    const std::vector<unsigned char> file = ring();
    const std::uint64_t outerId = outer->hardObjectId();
    std::vector<unsigned char> damaged = file;
    // Both places the id stands: the square's own record and the hatch's list; the square then
    // has another id and the hatch names nothing.
    for (int k = 0; k < 2; ++k) {
        const std::size_t at = HatchMissingFind(damaged, HatchMissingLittleEndian(outerId));
        ASSERT_NE(at, std::string::npos);
        if (k == 0) damaged[at] ^= 0x55;
        else damaged[at] ^= 0x33;
    }
    auto back = readBack(damaged);
    ASSERT_EQ(back->ReadDamage().size(), 1u);
    _gpDatabase = back.get();
    CZorvDbHatch* read = FindHatch(*back);
    ASSERT_NE(read, nullptr);
    // A copy (as a block insert, an array or a copy command makes it) is left out as well, and
    // keeps what it misses.
    std::unique_ptr<CZorvDbEntity> copy(read->CopyEntity());
    auto* c = dynamic_cast<CZorvDbHatch*>(copy.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Missing().size(), 1u);
    c->MakeHatch();
    EXPECT_TRUE(c->Lines().empty());
    // Boundaries given anew mend it.
    std::set<CZorvDbEntity*> both;
    for (const CZorvDbObjectId& id : back->blockTable()->currentSpace()->entities())
        if (auto* pl = dynamic_cast<CZorvDbPolyline*>(id.getPObject())) both.insert(pl);
    ASSERT_EQ(both.size(), 2u);
    read->SetBoundaries(both);
    EXPECT_TRUE(read->Missing().empty());
    read->MakeHatch();
    EXPECT_EQ(read->Lines().size(), drawn);
    _gpDatabase = db.get();
}

// A hatch that misses a boundary keeps naming it when it lets go of another: its record named
// [A, B, X] with X missing from the drawing; B taken out of the drawing, or removed from the
// hatch, it saves [A, X].
TEST_F(HatchMissingBoundaryTest, AMissingBoundaryStaysNamedWhenAnotherBoundaryGoes)
{
    auto* a = add(square(0, 0, 10));
    auto* b = add(square(3, 3, 4));
    auto* x = add(square(20, 0, 5));
    add(hatch(L"Stripes", {a, b, x}, false));
    const std::uint64_t aId = a->hardObjectId(), bId = b->hardObjectId(), xId = x->hardObjectId();
    std::vector<unsigned char> file = saveBytes(*db);
    const auto ids = [](std::initializer_list<std::uint64_t> list) {
        std::vector<unsigned char> bytes;
        for (std::uint64_t id : list) {
            const std::vector<unsigned char> one = HatchMissingLittleEndian(id);
            bytes.insert(bytes.end(), one.begin(), one.end());
        }
        return bytes;
    };
    // X's own record gets another id: the hatch names nothing that is there.
    const std::size_t list = HatchMissingFind(file, ids({aId, bId, xId}));
    ASSERT_NE(list, std::string::npos);
    const std::size_t own = HatchMissingFind(file, HatchMissingLittleEndian(xId));
    ASSERT_LT(own, list);
    file[own] ^= 0x55;
    const std::vector<std::pair<const char*, void (*)(CZorvDbDatabase&, CZorvDbHatch&, CZorvDbEntity*)>> ways = {
        {"B taken out of the drawing", [](CZorvDbDatabase& d, CZorvDbHatch&, CZorvDbEntity* e) { d.removeEntity(e); }},
        {"B removed from the hatch", [](CZorvDbDatabase&, CZorvDbHatch& h, CZorvDbEntity* e) { h.RemoveBoundary(e); }},
    };
    for (const auto& [name, way] : ways) {
        SCOPED_TRACE(name);
        auto back = readBack(file);
        _gpDatabase = back.get();
        CZorvDbHatch* read = FindHatch(*back);
        ASSERT_NE(read, nullptr);
        ASSERT_EQ(read->Boundaries().size(), 2u);
        ASSERT_EQ(read->Missing().size(), 1u);
        std::unique_ptr<CZorvDbEntity> gone(read->Boundaries()[1]);
        ASSERT_EQ(gone->hardObjectId(), bId);
        way(*back, *read, gone.get());
        if (gone->IsDbEntity()) gone.release(); // still the drawing's
        const std::vector<unsigned char> saved = saveBytes(*back);
        EXPECT_NE(HatchMissingFind(saved, ids({aId, xId})), std::string::npos) << "X is still named after A";
        auto again = readBack(saved);
        CZorvDbHatch* reread = FindHatch(*again);
        ASSERT_NE(reread, nullptr);
        EXPECT_EQ(reread->Boundaries().size(), 1u);
        ASSERT_EQ(reread->Missing().size(), 1u);
        EXPECT_EQ(reread->Missing()[0].id, xId);
        _gpDatabase = db.get();
    }
}
