// The drawing file: byte layout, round trips, backups, failures and damaged files.
#include "testentity.h"

#include "mfc/afxfile.h"
#include "mfc/utf16io.h"

#include "mfc/zorvatomicfile.h"
#include "zorvdb/zorvdbhost.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <cstring>
#include <random>
#include <string>
#include <vector>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using FileTest = ZorvDbTest;

namespace {

// Builds the expected bytes of a file from the layouts, independently of the library's writer.
class ExpectedFileBytes {
public:
    void u8(unsigned v) { b.push_back(static_cast<unsigned char>(v)); }
    // Low byte first: 0x1234 is stored as 34 12. The wider integers are built from this, so they
    // are little-endian too, whatever the machine running the test.
    void u16(unsigned v)
    {
        u8(v & 0xFF);
        u8((v >> 8) & 0xFF);
    }
    void u32(std::uint32_t v)
    {
        u16(v & 0xFFFF);
        u16(v >> 16);
    }
    void u64(std::uint64_t v)
    {
        u32(static_cast<std::uint32_t>(v));
        u32(static_cast<std::uint32_t>(v >> 32));
    }
    // Copies the bit pattern rather than converting the value, then stores it low byte first. 1.0
    // therefore ends in the bytes F0 3F.
    void f64(double d)
    {
        std::uint64_t v;
        std::memcpy(&v, &d, 8);
        u64(v);
    }
    // A text field has a fixed width in 16-bit units and keeps its last unit for the terminator:
    // longer text is cut at units - 1, and shorter text is filled up with zeros. "Q-Dax" in 12
    // units is five letters and seven zeros, 24 bytes in all.
    void text(const std::wstring& t, std::size_t units)
    {
        std::size_t i = 0;
        for (; i < t.size() && i + 1 < units; ++i) u16(static_cast<unsigned>(t[i]));
        for (; i < units; ++i) u16(0);
    }
    void zeros(std::size_t n) { b.insert(b.end(), n, 0); }
    std::vector<unsigned char> b;
};

// The value a file stores as a record's handle. It's taken from the live record, so the expected
// bytes follow the handles this database gave out.
std::uint64_t H(const CZorvDbTable& table, const wchar_t* name)
{
    return table.nameMap().at(name).getPObject()->getCreatedTime();
}

// Saves without touching the disk. A failed save marks the test as failed but still returns the
// bytes written up to then, so callers that need a good file check its size or read it back.
std::vector<unsigned char> SaveToMemory(CZorvDbDatabase& db)
{
    CMemFile mem;
    EXPECT_TRUE(db.Save(mem));
    return mem.Data();
}

// Hands the reader's answer back without judging it, because the damage tests expect a refusal as
// often as a success.
bool ReadFromMemory(CZorvDbDatabase& db, const std::vector<unsigned char>& bytes)
{
    CMemFile mem(bytes);
    return db.Read(mem);
}

} // namespace

TEST_F(FileTest, EmptyDrawingIsByteExact)
{
    CZorvDbDatabase db;
    const std::string file = path("house.qdx");
    ASSERT_TRUE(db.SaveAs(CStringW(file.c_str()))) << CStringA(CStringW(db.LastFileError().c_str())).GetString();
    const std::vector<unsigned char> actual = fileBytes(file);

    // The eight texts take 12 + 3 * 33 + 8 + 12 + 2 * 256 = 643 units, or 1286 bytes. With the
    // 20280 zero bytes after them the settings start at 21566, which the check below holds fixed.
    ExpectedFileBytes e;
    e.text(L"Q-Dax", 12);
    e.text(L"PLANNER", 33);
    e.text(L"kim", 33);
    e.text(L"house", 33);
    e.text(L"1.001a", 8);
    e.text(L"2010-12-07", 12);
    // The folder is stored apart from the title: the title field has "house" with neither folder
    // nor extension. Saving the same drawing under another name or in another folder thus changes
    // its header.
    e.text(CStringW(m_dir.string().c_str()).GetString(), 256);
    e.text(L"", 256);
    e.zeros(20280);
    ASSERT_EQ(e.b.size(), 21566u);
    // From here to the next size check lie 1200 bytes: these 16, then 8, 21 doubles (168), 8,
    // three names of 162 bytes, 2, four doubles (32) and 480 zeros. 21566 + 1200 = 22766.
    const unsigned char settingsStart[] = {0, 1, 0, 0, 0, 0, 0, 4, 0, 3, 5, 5, 0, 0, 0, 0};
    for (unsigned char c : settingsStart) e.u8(c);
    e.u32(0);
    e.u16(0); // model space
    e.u16(0);
    for (double d : {1.0, 2.0, 1.0, 0.0, 1.0, 0.2, 100.0, 0.0, 0.0, 0.0, 0.0, 420.0, 297.0, 0.0, 0.0, 0.0, 0.0, 0.0,
                     0.0, 0.0, 0.0})
        e.f64(d);
    e.u16(256);
    e.u16(0);
    // -1 is stored in two's complement, as four bytes of FF.
    e.u32(static_cast<std::uint32_t>(-1));
    e.text(L"0", 81);
    e.text(L"ByLayer", 81);
    e.text(L"STANDARD", 81);
    e.u16(0);
    for (double d : {0.0, 0.0, 420.0, 297.0}) e.f64(d);
    e.zeros(480);
    ASSERT_EQ(e.b.size(), 22766u);
    e.text(L"arrow", 32);
    e.text(L"standard", 32);
    // Two names of 64 bytes, these nine values (18), 6 zeros and ten doubles (80) make 232 bytes,
    // taking 22766 to 22998. Four more doubles end at 23030, where the colour table begins and on
    // which the offsets further down are built.
    for (unsigned v : {2u, 1u, 256u, 256u, 256u, 2u, 0u, 1u, 1u}) e.u16(v);
    e.zeros(6);
    for (double d : {2.0, 2.0, 5.0, 7.0, 1.0, 0.5, 0.5, 0.005, 1.0, 1.6}) e.f64(d);
    ASSERT_EQ(e.b.size(), 22998u);
    for (double d : {0.0, 0.0, 1.0, 0.0}) e.f64(d);

    // Colour table.
    const auto& colours = *db.colorTable();
    // A table is its record count, its records and a closing 16-bit zero. A colour record takes 8
    // + 4 + 1 + 162 + 20 + 4 + 1 = 200 bytes, so nine of them with count and end take 1804.
    e.u16(9);
    // Records are stored in the order of their names as text, not as numbers, which puts "256"
    // between "2" and "3".
    for (const wchar_t* name : {L"0", L"1", L"2", L"256", L"3", L"4", L"5", L"6", L"7"}) {
        e.u64(H(colours, name));
        e.u32(45);
        e.u8(0);
        e.text(name, 81);
        e.text(L"", 10);
        e.u32(_getColorValueByIndex(std::stoi(name)));
        e.u8(0);
    }
    e.u16(0);
    // Linetype table.
    const auto& linetypes = *db.linetypeTable();
    e.u16(4);
    struct Lt {
        const wchar_t* name;
        std::vector<double> dashes;
        double length;
        const wchar_t* description;
    } lts[] = {{L"ByBlock", {0.0}, 0.0, L""},
               {L"ByLayer", {0.0}, 0.0, L""},
               {L"CONTINUOUS", {0.0}, 0.0, L"______________________________"},
               {L"Hidden", {1.0, -0.5}, 1.5, L"- - - - - - - -"}};
    for (const Lt& lt : lts) {
        e.u64(H(linetypes, lt.name));
        e.u32(47);
        e.u8(0);
        e.text(lt.name, 81);
        // The dash count decides the length of the record: 349 bytes plus 8 for each dash. Three
        // linetypes with one dash and one with two make 3 * 357 + 365 = 1436, or 1440 with count
        // and end.
        e.u32(static_cast<std::uint32_t>(lt.dashes.size()));
        for (double d : lt.dashes) e.f64(d);
        e.f64(lt.length);
        e.text(lt.description, 81);
    }
    e.u16(0);
    // Layer table.
    const auto& layers = *db.layerTable();
    e.u16(4);
    struct La {
        const wchar_t* name;
        const wchar_t* color;
    } las[] = {{L"0", L"7"}, {L"Dimension", L"3"}, {L"PipeLine", L"1"}, {L"WeldNum", L"7"}};
    for (const La& la : las) {
        e.u64(H(layers, la.name));
        e.u32(46);
        e.u8(0);
        e.text(la.name, 81);
        e.u8(0);
        e.u8(0);
        // A layer refers to its colour and linetype by handle, not by name. This is why both of
        // those tables come before this one in the file.
        e.u64(H(colours, la.color));
        e.u64(H(linetypes, L"CONTINUOUS"));
        e.u32(0);
    }
    e.u16(0);
    // Text style table.
    e.u16(1);
    e.u64(H(*db.textStyleTable(), L"STANDARD"));
    e.u32(49);
    e.u8(0);
    e.text(L"STANDARD", 81);
    CZorvDbTextStyleTableRecord* standard = nullptr;
    ASSERT_TRUE(db.textStyleTable()->getRecord(L"STANDARD", standard));
    // The flags are copied from the live record, so this line pins where the byte is stored, while
    // the fields around it are spelled out.
    e.u8(standard->flags());
    for (int i = 0; i < 4; ++i) e.f64(0.0);
    e.text(L"KOSDICES", 81);
    e.text(L"KOSDICHS", 81);
    e.text(L"", 81);
    e.zeros(10);
    e.u16(0);
    // Symbol, project information and revision tables.
    e.u16(0);
    e.u32(0);
    e.u16(0);
    e.zeros(324);
    e.u16(0);
    e.u32(0);
    e.u16(0);
    e.u16(0);
    e.u32(0);
    e.u16(0);
    // Block table.
    e.u16(2);
    // An empty block takes 8 + 4 + 1 + 162 + 4 + 4 = 183 bytes. Its last field is the entity
    // count, and the entities of a block that has some follow directly after it.
    for (const wchar_t* name : {L"MODEL_SPACE", L"PAPER_SPACE"}) {
        e.u64(H(*db.blockTable(), name));
        e.u32(42);
        e.u8(1);
        e.text(name, 81);
        e.u32(0);
        e.u32(0);
    }
    e.u16(0);

    EXPECT_EQ(e.b.size(), 28492u);
    ASSERT_EQ(actual.size(), e.b.size());
    // The sizes are compared first, so the index stays inside both buffers. Stopping at the first
    // difference names the byte where the layouts part, instead of reporting everything that has
    // shifted after it.
    for (std::size_t i = 0; i < actual.size(); ++i) ASSERT_EQ(actual[i], e.b[i]) << "first difference at byte " << i;

    // A database made with false saves 28492 - 28309 = 183 bytes less, exactly the size of one
    // empty block record.
    CZorvDbDatabase small(false);
    EXPECT_EQ(SaveToMemory(small).size(), 28309u);
}

// Declared ahead because Populate uses it before its definition. It stands outside the unnamed
// namespace, so declaration and definition name the same function.
CTestSegment* ZorvDbTest_addSegment(CZorvDbDatabase& db, double x1, double y1, double x2, double y2);

namespace {

// A drawing with every table populated and entities in model space, paper space and a block.
void Populate(CZorvDbDatabase& db)
{
    // Index 30 is not among the nine colours of a new drawing, so asking for it adds a record that
    // the file has to carry as a tenth one.
    CZorvDbColorTableRecord* c30 = db.colorTable()->recordOfIndex(30);
    c30->setColorName(L"orange");
    auto* lt = new CZorvDbLTypeTableRecord(&db);
    lt->setName(L"DashDot");
    lt->setDescription(L"_ . _ .");
    // The number of dashes is set before the dashes, whose indexes have to lie below it. The
    // pattern mixes a stroke, gaps (negative) and a dot (zero), so signs and zeros have to survive
    // the file.
    lt->setNumDashes(4);
    const double dashes[] = {2.0, -0.5, 0.0, -0.5};
    for (int i = 0; i < 4; ++i) lt->setDashAt(i, dashes[i]);
    lt->setOwnerId(db.linetypeTable()->objectId());
    db.linetypeTable()->add(lt);
    auto* layer = new CZorvDbLayerTableRecord(&db);
    // The name has characters outside ASCII, which checks that names are kept as 16-bit units.
    // It's also used to look the layer up again later.
    layer->setName(L"\xBCBD \xCE35"); // Korean name
    // The colour and the linetype have to exist by now, since the layer holds their ids. In the
    // file these become handles that the reader must link again.
    layer->setColorId(c30->objectId());
    layer->setLinetypeId(lt->objectId());
    layer->setIsLocked(true);
    layer->setLineWeight(static_cast<ZorvDb::LineWeight>(35));
    layer->setOwnerId(db.layerTable()->objectId());
    db.layerTable()->add(layer);
    auto* style = new CZorvDbTextStyleTableRecord(&db);
    style->setName(L"Title");
    style->setFont(L"Malgun Gothic", true, true, 129, 49);
    style->setTextSize(3.5);
    style->setWidthFactor(0.8);
    style->setObliquingAngle(0.1);
    style->setPriorSize(2.5);
    style->setMirrorX(true);
    db.textStyleTable()->add(style);
    for (int i = 0; i < 2; ++i) {
        auto* sym = new CZorvDbSymbolTableRecord(&db);
        sym->SetAutoName(nullptr);
        sym->SetBase(1.0 + i, 2.0, 3.0);
        sym->AppendPoint(CZorvDbSymPoint(CZorvGePoint2d(0, 0), 1));
        sym->AppendPoint(CZorvDbSymPoint(CZorvGePoint2d(5, 5 + i), 0));
        db.symbolTable()->add(sym);
    }
    // Set after the two symbols were named automatically, so that the counter read back can be
    // told from one worked out from the number of records.
    db.symbolTable()->setNextName(5);
    db.projectInfoTable()->setText1(L"Plant A");
    db.projectInfoTable()->setText2(L"Unit 7");
    auto* info = new CZorvDbProjectInfoTableRecord(&db);
    info->setName(L"owner");
    info->setValue1(11);
    info->setValue2(22);
    info->setText(L"ACME");
    db.projectInfoTable()->add(info);
    auto* rev = new CZorvDbRevisionTableRecord(&db);
    rev->setName(L"R1");
    rev->setValue(3);
    rev->setShortText(L"first issue");
    // Longer than its field on purpose: of the 300 letters 255 come back, as the check after
    // reading expects.
    rev->setText1(std::wstring(300, L'a').c_str());
    rev->setText2(L"checked");
    db.revisionTable()->add(rev);

    CTestSegment* a = ZorvDbTest_addSegment(db, 0, 0, 10, 0);
    a->setLayer(CStringW(layer->getName()));
    a->setColor(30);
    // Builds a list of two nodes, a number and a text, and hands it to the entity. The text is
    // allocated with new[] and holds five letters and a terminator; this function frees none of it
    // afterwards.
    auto* n1 = new Return_Struct;
    n1->type = Return_Struct::kReal;
    n1->value.real = 2.5;
    auto* n2 = new Return_Struct;
    n2->type = Return_Struct::kText;
    n2->value.text = new wchar_t[6] {L'h', L'e', L'l', L'l', L'o', 0};
    n1->next = n2;
    a->SetXData(n1);
    ZorvDbTest_addSegment(db, 1, 2, 3, 4);
    // New entities go into the current space, so the space is switched before each group is added.
    // Paper space gets one segment, and the two added before stay in model space.
    db.blockTable()->SetCurentSpace(L"PAPER_SPACE");
    ZorvDbTest_addSegment(db, 5, 5, 6, 6);
    auto* door = new CZorvDbBlockTableRecord(&db);
    door->setName(L"door");
    door->setOwnerId(db.blockTable()->objectId());
    door->initDisplayRec();
    db.blockTable()->add(door);
    // The block can be made current only after it has been added to the table, because it's found
    // there by name.
    db.blockTable()->SetCurentSpace(L"door");
    // A test segment that reports itself as a circle. After reading it must be listed under
    // "CIRCLE" in the entity table, although its data is that of a segment.
    auto* circle = new CTestSegment(&db, ZorvDb::kCircle);
    CZorvDbObjectId id;
    db.addEntity(circle, id);
    // Which space is current is saved with the drawing. Without this switch back, the test would
    // find the door block as the current space after reading, instead of model space with its two
    // segments.
    db.blockTable()->SetCurentSpace(L"MODEL_SPACE");
    db.setCurrentLayer(layer->getName());
    db.setCurrentTextStyle(L"Title");
    db.setCurrentColor(30);
}

} // namespace

// Adds a segment to whichever space is current and returns it for further changes. Callers use the
// pointer but don't delete it, since the entity has been handed to the database.
CTestSegment* ZorvDbTest_addSegment(CZorvDbDatabase& db, double x1, double y1, double x2, double y2)
{
    auto* e = new CTestSegment(&db);
    e->x1 = x1;
    e->y1 = y1;
    e->x2 = x2;
    e->y2 = y2;
    CZorvDbObjectId id;
    db.addEntity(e, id);
    return e;
}

TEST_F(FileTest, PopulatedDrawingRoundTripsIdentically)
{
    CZorvDbDatabase db;
    Populate(db);
    const std::string file = path("plant.qdx");
    ASSERT_TRUE(db.SaveAs(CStringW(file.c_str())));
    const std::vector<unsigned char> first = fileBytes(file);

    CZorvDbDatabase again;
    ASSERT_TRUE(again.ReadFrom(CStringW(file.c_str()))) << CStringA(CStringW(again.LastFileError().c_str())).GetString();
    // Saved under the same name on purpose: the header holds folder and title, so another name
    // would make the bytes differ even after a perfect round trip.
    ASSERT_TRUE(again.SaveAs(CStringW(file.c_str())));
    const std::vector<unsigned char> second = fileBytes(file);
    // The sizes are compared on their own first: a lost or doubled record shows up as a difference
    // in length, which says more than unequal bytes.
    ASSERT_EQ(first.size(), second.size());
    EXPECT_TRUE(first == second);

    // What was read is linked to the records of this database.
    auto name = [](const CZorvDbObjectId& id) {
        // The cast is valid because the ids passed in belong to table records. Calling this also
        // proves that the id leads to an object and isn't just a number read from the file.
        return std::wstring(static_cast<CZorvDbTableRecord*>(id.getPObject())->getName());
    };
    EXPECT_EQ(name(again.currentLayerId()), L"\xBCBD \xCE35");
    EXPECT_EQ(name(again.currentTextStyleId()), L"Title");
    EXPECT_EQ(name(again.currentColorId()), L"30");
    EXPECT_EQ(name(again.currentLinetypeId()), L"ByLayer");
    EXPECT_EQ(std::wstring(again.blockTable()->currentSpace()->getName()), L"MODEL_SPACE");
    EXPECT_EQ(again.symbolTable()->GetNextName(), 5u);
    CZorvDbBlockTableRecord* model = again.blockTable()->currentSpace();
    // Checked with an assertion that ends the test, because the next line reads the first entity
    // of the list.
    ASSERT_EQ(model->getNumEntity(), 2);
    auto* seg = static_cast<CTestSegment*>(model->entities().begin()->getPObject());
    EXPECT_DOUBLE_EQ(seg->x2, 10.0);
    EXPECT_EQ(std::wstring(seg->Layer().GetString()), L"\xBCBD \xCE35");
    EXPECT_EQ(seg->ColorIndex(), 30);
    ASSERT_NE(seg->xData(), nullptr);
    EXPECT_DOUBLE_EQ(seg->xData()->value.real, 2.5);
    ASSERT_NE(seg->xData()->next, nullptr);
    EXPECT_EQ(std::wstring(seg->xData()->next->value.text), L"hello");
    CZorvDbRevisionTableRecord* rev = nullptr;
    ASSERT_TRUE(again.revisionTable()->getRecord(L"R1", rev));
    // 300 letters were set; the field of 256 units keeps 255 and the terminator.
    EXPECT_EQ(std::wstring(rev->text1()), std::wstring(255, L'a'));
    EXPECT_EQ(std::wstring(rev->shortText()), L"first issue");
    CZorvDbTextStyleTableRecord* title = nullptr;
    ASSERT_TRUE(again.textStyleTable()->getRecord(L"Title", title));
    EXPECT_TRUE(title->isTTF());
    EXPECT_TRUE(title->isMirrorX());
    EXPECT_DOUBLE_EQ(title->widthFactor(), 0.8);
    CZorvDbBlockTableRecord* door = nullptr;
    ASSERT_TRUE(again.blockTable()->getRecord(L"door", door));
    EXPECT_EQ(door->getNumEntity(), 1);
    CZorvDbEntityTableRecord* circles = nullptr;
    ASSERT_TRUE(again.entityTable()->getRecord(L"CIRCLE", circles));
    EXPECT_EQ(circles->getNumEntity(), 1);

    // Every reference points at a record that the tables hold: replaced defaults left nothing behind.
    for (const auto& [lname, lid] : again.layerTable()->nameMap()) {
        auto* layer = static_cast<CZorvDbLayerTableRecord*>(lid.getPObject());
        EXPECT_TRUE(again.colorTable()->has(layer->getColorId()));
        EXPECT_TRUE(again.linetypeTable()->has(layer->getLinetypeId()));
    }
    // The links also run backwards: a colour and a linetype each keep a set of the layers that use
    // them. An entry for a layer that was replaced during reading would be left pointing at a
    // record no table holds.
    for (const auto& [cname, cid] : again.colorTable()->nameMap())
        for (const CZorvDbObjectId& layerId : *static_cast<CZorvDbColorTableRecord*>(cid.getPObject())->getLayerSet())
            EXPECT_TRUE(again.layerTable()->has(layerId));
    for (const auto& [tname, tid] : again.linetypeTable()->nameMap())
        for (const CZorvDbObjectId& layerId : *static_cast<CZorvDbLTypeTableRecord*>(tid.getPObject())->getLayerSet())
            EXPECT_TRUE(again.layerTable()->has(layerId));
    EXPECT_TRUE(again.layerTable()->has(CZorvDbObjectId(again.layerTable()->currentRecord())));
    EXPECT_TRUE(again.colorTable()->has(CZorvDbObjectId(again.colorTable()->currentRecord())));
    again.forEachEntity([&](CZorvDbEntity* e) {
        EXPECT_TRUE(again.layerTable()->has(e->LayerId()));
        EXPECT_TRUE(again.colorTable()->has(e->ColorId()));
        EXPECT_TRUE(again.linetypeTable()->has(e->LineTypeId()));
    });

    // New handles come after every handle read.
    std::uint64_t largest = 0;
    for (const auto& [n, id] : again.layerTable()->nameMap()) largest = std::max(largest, id.getPObject()->getCreatedTime());
    again.forEachEntity([&](CZorvDbEntity* e) { largest = std::max(largest, e->getCreatedTime()); });
    // Making an entity is enough to draw a handle; it needn't be added. If the reader didn't move
    // the counter past what it read, new objects could share handles with old ones.
    CTestSegment fresh(&again);
    EXPECT_GT(fresh.getCreatedTime(), largest);
}

TEST_F(FileTest, SavingOverADrawingKeepsTheBackup)
{
    CZorvDbDatabase db;
    const std::string file = path("house.qdx");
    ASSERT_TRUE(db.SaveAs(CStringW(file.c_str())));
    const auto firstBytes = fileBytes(file);
    // There was no earlier file to keep, so the first save makes no backup.
    EXPECT_FALSE(std::filesystem::exists(path("house.bak")));
    // The drawing is changed before each save. Otherwise the old and new bytes would be equal, and
    // the test couldn't tell which version the backup holds.
    addSegment(db, 0, 0, 1, 1);
    ASSERT_TRUE(db.SaveAs(CStringW(file.c_str())));
    EXPECT_EQ(fileBytes(path("house.bak")), firstBytes);
    const auto secondBytes = fileBytes(file);
    EXPECT_NE(secondBytes, firstBytes);
    addSegment(db, 0, 0, 2, 2);
    ASSERT_TRUE(db.SaveAs(CStringW(file.c_str())));
    EXPECT_EQ(fileBytes(path("house.bak")), secondBytes); // the older backup is replaced
    // Nothing else is left in the folder: no temporary files.
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_dir)) (void)entry, ++entries;
    // The two are the drawing and its backup. A third entry would be a leftover of the save.
    EXPECT_EQ(entries, 2);
    // The replacement keeps the permissions of the file it replaces.
    std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                           std::filesystem::perms::group_read);
    // The new content arrives as a separate file that takes the old one's place, so the
    // permissions have to be carried over; by themselves they would be those of a newly made file.
    ASSERT_TRUE(db.SaveAs(CStringW(file.c_str())));
    EXPECT_EQ(std::filesystem::status(file).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write | std::filesystem::perms::group_read);
}

TEST_F(FileTest, BackupNamesComeFromTheFileNameOnly)
{
    // Only the last extension of the last path component is replaced: "a.b.qdx" gives "a.b.bak". A
    // dot in a folder name doesn't count, and neither does the leading dot of ".hidden", so in
    // both cases ".bak" is appended.
    struct Case {
        const char* path;
        const char* backup;
    } cases[] = {{"/plans/house.qdx", "/plans/house.bak"},
                 {"/data/v1.2/house", "/data/v1.2/house.bak"},
                 {"/data/v1.2/house.qdx", "/data/v1.2/house.bak"},
                 {"house", "house.bak"},
                 {"/plans/.hidden", "/plans/.hidden.bak"},
                 {"a.b.qdx", "a.b.bak"}};
    for (const Case& c : cases) EXPECT_EQ(ZorvBackupPath(c.path), c.backup) << c.path;

    std::filesystem::create_directories(path("v1.2"));
    CZorvDbDatabase db;
    // Looking for the last dot in the whole path would find the one in "v1.2" and put the backup
    // beside the folder as "v1.bak". The checks below exclude exactly that.
    const std::string file = path("v1.2") + "/house";
    ASSERT_TRUE(db.SaveAs(CStringW(file.c_str())));
    ASSERT_TRUE(db.SaveAs(CStringW(file.c_str())));
    EXPECT_TRUE(std::filesystem::exists(file + ".bak"));
    EXPECT_FALSE(std::filesystem::exists(path("v1.bak")));
    EXPECT_EQ(std::wstring(db.FileTitle().GetString()), L"house");

    // Saving through a file opened on the target itself never moves the file being written.
    const std::string direct = path("direct.qdx");
    ASSERT_TRUE(db.SaveAs(CStringW(direct.c_str())));
    {
        CFile open;
        // Opening with modeCreate has already emptied the file, so there is nothing left worth
        // backing up. Moving it now would carry off the file that is open for writing.
        ASSERT_TRUE(open.Open(direct.c_str(), CFile::modeCreate | CFile::modeWrite));
        ASSERT_TRUE(db.Save(open));
        open.Close();
    }
    EXPECT_EQ(fileBytes(direct).size(), 28492u);
    EXPECT_FALSE(std::filesystem::exists(path("direct.bak")));
    // Outside a save, MakeBakFile keeps the file as its backup.
    db.MakeBakFile(CStringW(direct.c_str()));
    // The backup is made by moving, not by copying: the file is gone from its own name afterwards,
    // and its bytes are found under the new one.
    EXPECT_FALSE(std::filesystem::exists(direct));
    EXPECT_EQ(fileBytes(path("direct.bak")).size(), 28492u);
}

TEST_F(FileTest, FailedSavesAreReportedAndLeaveThePreviousFile)
{
    CZorvDbDatabase db;
    CMemFile full;
    // An empty drawing needs 28492 bytes, so the limit of 25000 is reached inside the linetype
    // table, after header, settings and colours were written without trouble.
    full.SetWriteLimit(25000);
    EXPECT_FALSE(db.Save(full));
    EXPECT_FALSE(db.LastFileError().empty());
    // A memory file past its limit answers as a full disk does.
    EXPECT_EQ(db.LastFileFailure(), CZorvDbDatabase::FileFailure::kDiskFull);
    EXPECT_NE(db.LastFileError().find(L"the disk is full"), std::wstring::npos);

    const std::string file = path("house.qdx");
    ASSERT_TRUE(db.SaveAs(CStringW(file.c_str())));
    const auto before = fileBytes(file);
    // At 75 bytes a segment this adds about 15000 bytes, so a file that had been partly replaced
    // couldn't pass for the old one.
    for (int i = 0; i < 200; ++i) addSegment(db, i, i, i + 1, i + 1);

    // A disk that fills up midway: writes beyond 24 KiB fail.
    struct sigaction ignore {}, old {};
    // Writing past the file size limit raises SIGXFSZ, which by default ends the process. When it
    // is ignored the write fails with an error instead, and that is what the save has to handle.
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &old);
    rlimit saved {};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit limit = saved;
    // Only the soft limit is lowered. The hard limit stays as it was, so the process may raise the
    // soft one again without special rights.
    limit.rlim_cur = 24 * 1024;
    setrlimit(RLIMIT_FSIZE, &limit);
    // The result is kept and checked later, because the limit holds for the whole process.
    // Everything is put back before the first check, which might write output or read files.
    const bool ok = db.SaveAs(CStringW(file.c_str()));
    setrlimit(RLIMIT_FSIZE, &saved);
    sigaction(SIGXFSZ, &old, nullptr);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(db.LastFileError().empty());
    EXPECT_EQ(fileBytes(file), before);
    // The backup step must come after the new content is complete. A backup made earlier would
    // have moved the good file away for a save that then failed.
    EXPECT_FALSE(std::filesystem::exists(path("house.bak")));
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_dir)) (void)entry, ++entries;
    EXPECT_EQ(entries, 1); // the temporary file is gone

    EXPECT_FALSE(db.SaveAs(CStringW((path("no/such/folder") + "/x.qdx").c_str())));
    CZorvDbDatabase other;
    EXPECT_FALSE(other.ReadFrom(CStringW(path("missing.qdx").c_str())));
}

TEST_F(FileTest, EntityPartWithExtendedData)
{
    CZorvDbDatabase db;
    CTestSegment* e = addSegment(db, 0, 0, 1, 1);
    Return_Struct* list = nullptr;
    // Points at the link to be filled next: first the head, then the next field of the node just
    // added. The list so keeps the order number, point, text without a special case for the first
    // node.
    Return_Struct** tail = &list;
    for (int type : {Return_Struct::kReal, Return_Struct::kPoint, Return_Struct::kText}) {
        auto* node = new Return_Struct;
        node->type = type;
        if (type == Return_Struct::kReal) node->value.real = 1.5;
        if (type == Return_Struct::kPoint) {
            node->value.point.x = 3;
            node->value.point.y = 4;
        }
        if (type == Return_Struct::kText) node->value.text = new wchar_t[6] {L'a', L'b', L'c', L'd', L'e', 0};
        *tail = node;
        tail = &node->next;
    }
    e->SetXData(list);
    // The size covers the whole entity part with its data. Without extended data it's 26 bytes, so
    // the three nodes account for 106.
    EXPECT_EQ(CZorvDbEntity::EntityPartSize(e->xData()), 132u);
    const auto withData = SaveToMemory(db);
    // The two saves differ in nothing but the extended data, so the difference in length is
    // exactly what the list takes up: 132 - 26 = 106.
    e->ClearXData();
    const auto without = SaveToMemory(db);
    EXPECT_EQ(withData.size() - without.size(), 132u - 26u);
    EXPECT_EQ(e->xData(), nullptr);

    CZorvDbDatabase again;
    ASSERT_TRUE(ReadFromMemory(again, withData));
    CTestSegment* read = nullptr;
    // The drawing has a single entity, so the last one visited is the one wanted. The pointer
    // stays null if none was read, which the next line catches.
    again.forEachEntity([&](CZorvDbEntity* x) { read = static_cast<CTestSegment*>(x); });
    ASSERT_NE(read, nullptr);
    const Return_Struct* n = read->xData();
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->type, Return_Struct::kReal);
    EXPECT_DOUBLE_EQ(n->value.real, 1.5);
    ASSERT_NE(n->next, nullptr);
    EXPECT_DOUBLE_EQ(n->next->value.point.y, 4.0);
    ASSERT_NE(n->next->next, nullptr);
    EXPECT_EQ(std::wstring(n->next->next->value.text), L"abcde");
    EXPECT_EQ(n->next->next->next, nullptr);
}

namespace {
TEST_F(FileTest, FixtureDrawingsReadAndDamagedOnesAreRefused)
{
    // Drawings kept as fixtures: the seeds of the reader's fuzzing, and what fuzzing found
    // ("refused-*.qdx": files the reader must refuse without harm).
    const std::filesystem::path folder = std::filesystem::path(ZORV_FIXTURES) / "qdx";
    int seen = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".qdx") continue;
        // The curve-record seeds hold kinds that only the fuzz target's stand-ins read (ellipse,
        // splines, spiral) until those entities exist; the fuzz target reads them.
        if (entry.path().filename().string().rfind("curves-", 0) == 0) continue;
        ++seen;
        CZorvDbDatabase db;
        const bool ok = db.ReadFrom(CStringW(entry.path().string().c_str()));
        // Searching backwards from position 0 can match only at the start, so this asks whether
        // the name begins with "refused-". The file name alone decides which answer is expected.
        const bool refused = entry.path().filename().string().rfind("refused-", 0) == 0;
        EXPECT_EQ(ok, !refused) << entry.path();
        if (ok) {
            // What can be read must also be writable again: reading may leave nothing in the
            // drawing that the writer fails on.
            CMemFile out;
            EXPECT_TRUE(db.Save(out)) << entry.path();
        }
    }
    // An empty folder would run no check at all and still pass, so at least two drawings must have
    // been tried.
    EXPECT_GE(seen, 2);
}

// Offsets in a drawing made by a fresh database with one test segment in model space.
constexpr std::size_t kColorTable = 23030;
// A table starts with its 2-byte count, and a record with 13 bytes: handle (8), class type (4) and
// one more byte. The name follows.
constexpr std::size_t kFirstColorName = kColorTable + 2 + 13;
// 1804 is the colour table of a new drawing: 2 + 9 * 200 + 2. Any change to the default colours
// moves this and the offsets after it.
constexpr std::size_t kLinetypeTable = kColorTable + 1804;
// Skips count, record start and the name of 81 units (162 bytes) to reach the dash count of the
// first linetype.
constexpr std::size_t kFirstDashCount = kLinetypeTable + 2 + 13 + 162;
constexpr std::size_t kBlockTable = 28122;
constexpr std::size_t kModelEntityCount = kBlockTable + 2 + 13 + 162;
// The first entity follows the 4-byte count of its block: 28122 + 177 = 28299 for the count, 28303
// for the type.
constexpr std::size_t kFirstEntityType = kModelEntityCount + 4;
// The class type is stored twice: once ahead of the entity and again in its header, after the
// 8-byte handle. One of the damage cases makes the two disagree.
constexpr std::size_t kFirstEntityHeaderType = kFirstEntityType + 4 + 8;

// Overwrites four bytes, low byte first as in the file. Access through at() makes an offset
// outside the buffer throw instead of spoiling memory.
void Put32(std::vector<unsigned char>& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) b.at(at + i) = static_cast<unsigned char>(v >> (8 * i));
}
} // namespace

TEST_F(FileTest, DamagedFilesAreRefused)
{
    CZorvDbDatabase db;
    addSegment(db, 0, 0, 1, 1);
    const std::vector<unsigned char> good = SaveToMemory(db);
    // The segment adds 75 bytes: type (4), record start (13), entity part without extended data
    // (26) and four doubles (32).
    ASSERT_EQ(good.size(), 28492u + 4 + 13 + 26 + 32);
    {
        // First makes sure that the undamaged bytes are readable and that the offset really lands
        // on the entity's type. If the layout had moved, the damage would hit other bytes and a
        // refusal would prove little.
        CZorvDbDatabase check;
        ASSERT_TRUE(ReadFromMemory(check, good));
        std::uint32_t type = 0;
        std::memcpy(&type, &good[kFirstEntityType], 4);
        ASSERT_EQ(type, 6u);
    }
    // Each case spoils one rule the reader has to check before using a value. A dash count of
    // 0x7FFFFFFF, for instance, would ask for about 16 GiB of doubles, and 162 letters 'A' leave a
    // name field without a zero to end it.
    struct Case {
        const char* what;
        std::function<void(std::vector<unsigned char>&)> damage;
    } cases[] = {
        {"huge entity count", [](auto& b) { Put32(b, kModelEntityCount, 0xFFFFFFFFu); }},
        {"unknown class type", [](auto& b) { Put32(b, kFirstEntityType, 27); }},
        {"attribute class type", [](auto& b) { Put32(b, kFirstEntityType, 29); }},
        {"header of another class", [](auto& b) { Put32(b, kFirstEntityHeaderType, 13); }},
        {"name without terminator", [](auto& b) { std::fill(b.begin() + kFirstColorName, b.begin() + kFirstColorName + 162, 'A'); }},
        {"negative dash count", [](auto& b) { Put32(b, kFirstDashCount, 0xFFFFFFFFu); }},
        {"huge dash count", [](auto& b) { Put32(b, kFirstDashCount, 0x7FFFFFFFu); }},
        {"huge colour count", [](auto& b) { b[kColorTable] = 0xFF; b[kColorTable + 1] = 0xFF; }},
        {"header text without terminator", [](auto& b) { std::fill(b.begin(), b.begin() + 24, 'Q'); }},
    };
    for (const Case& c : cases) {
        // Every case starts from a fresh copy, so exactly one kind of damage is present and the
        // refusal can be put down to it.
        std::vector<unsigned char> bad = good;
        c.damage(bad);
        CZorvDbDatabase target;
        EXPECT_FALSE(ReadFromMemory(target, bad)) << c.what;
        EXPECT_FALSE(target.LastFileError().empty()) << c.what;
    }
    // A file cut anywhere is refused.
    for (std::size_t cut = 0; cut < good.size(); cut += (cut < 23100 ? 997 : 7)) {
        // Cuts are tried every 997 bytes in the long fixed part and every 7 bytes from about the
        // start of the tables, where counts and records make the place of the cut matter. The
        // whole file isn't among them, since the cut stays below its size.
        std::vector<unsigned char> shortFile(good.begin(), good.begin() + static_cast<long>(cut));
        CZorvDbDatabase target;
        EXPECT_FALSE(ReadFromMemory(target, shortFile)) << "cut at " << cut;
    }
    // Another signature is read all the same.
    std::vector<unsigned char> foreign = good;
    // The signature is text for information only: a changed first letter must not keep a drawing
    // from being read.
    foreign[0] = 'X';
    CZorvDbDatabase target;
    EXPECT_TRUE(ReadFromMemory(target, foreign));
}

TEST_F(FileTest, RandomlyDamagedFilesNeverCrash)
{
    CZorvDbDatabase db;
    Populate(db);
    const std::vector<unsigned char> good = SaveToMemory(db);
    // A fixed seed gives the same damage in each run, so a failing round can be repeated.
    std::mt19937 random(12345);
    for (int round = 0; round < 150; ++round) {
        std::vector<unsigned char> bad = good;
        // One to eight bytes are changed a round. A new value may happen to equal the old one,
        // which does no harm here.
        const int flips = 1 + static_cast<int>(random() % 8);
        for (int i = 0; i < flips; ++i) {
            // Mostly in the tables, where the structure is.
            const std::size_t at = 23030 + random() % (bad.size() - 23030);
            bad[at] = static_cast<unsigned char>(random());
        }
        CZorvDbDatabase target;
        // The answer is ignored because either one can be right: a changed coordinate still reads,
        // a changed count may not. What counts is that reading, and then destroying what was half
        // read, gets through.
        ReadFromMemory(target, bad);
    }
}

TEST_F(FileTest, UnresolvedReferencesFallBackAndCollidingHandlesAreRenewed)
{
    CZorvDbDatabase db;
    addSegment(db, 0, 0, 1, 1);
    addSegment(db, 2, 2, 3, 3);
    std::vector<unsigned char> bytes = SaveToMemory(db);
    // The layer "0" (first in the layer table) names a colour and a linetype that do not exist.
    constexpr std::size_t layerTable = kColorTable + 1804 + 1440;
    // After count, record start, name and two single bytes come the layer's colour handle and,
    // right behind it, its linetype handle. The 16 bytes filled below cover both.
    constexpr std::size_t colorHandle = layerTable + 2 + 13 + 162 + 2;
    std::fill(bytes.begin() + colorHandle, bytes.begin() + colorHandle + 16, 0xEE);
    // The second entity carries the first one's handle.
    constexpr std::size_t firstHandle = kFirstEntityType + 4;
    // From one handle to the next is a whole entity: the 13 bytes that begin with the handle, 26 +
    // 32 bytes of data, and the 4-byte type of the second entity.
    constexpr std::size_t secondHandle = firstHandle + 13 + 26 + 32 + 4;
    std::copy(bytes.begin() + firstHandle, bytes.begin() + firstHandle + 8, bytes.begin() + secondHandle);

    CZorvDbDatabase again;
    ASSERT_TRUE(ReadFromMemory(again, bytes)) << CStringA(CStringW(again.LastFileError().c_str())).GetString();
    CZorvDbLayerTableRecord* zero = nullptr;
    ASSERT_TRUE(again.layerTable()->getRecord(L"0", zero));
    ASSERT_NE(zero->colorRecord(), nullptr);
    // A handle that leads nowhere is no reason to refuse the drawing: the layer falls back to
    // colour 7 and a continuous line, so that code using its records never meets a null one.
    EXPECT_EQ(std::wstring(zero->colorRecord()->getName()), L"7");
    ASSERT_NE(zero->linetypeRecord(), nullptr);
    EXPECT_EQ(std::wstring(zero->linetypeRecord()->getName()), L"CONTINUOUS");
    CZorvDbBlockTableRecord* model = again.blockTable()->currentSpace();
    ASSERT_EQ(model->getNumEntity(), 2);
    const auto first = model->entities().begin();
    // Both entities are kept, and one of them gets a new handle. The count of two under "LINE"
    // shows that neither pushed the other out of the entity table.
    EXPECT_NE(first->getPObject()->getCreatedTime(), std::next(first)->getPObject()->getCreatedTime());
    CZorvDbEntityTableRecord* lines = nullptr;
    ASSERT_TRUE(again.entityTable()->getRecord(L"LINE", lines));
    EXPECT_EQ(lines->getNumEntity(), 2);
}

namespace {
// Counts whatever lies directly in the folder: files, folders, links and names that begin with a
// dot. Temporary files left behind therefore show up; the contents of subfolders don't.
int FolderEntries(const std::filesystem::path& folder)
{
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) (void)entry, ++entries;
    return entries;
}

bool Contains(const std::wstring& text, const wchar_t* part) { return text.find(part) != std::wstring::npos; }
} // namespace

TEST_F(FileTest, HeadersWithoutAnyTextAreNoDrawing)
{
    // A file of zeros as long as a small drawing: every field of its header is empty.
    const std::string zeros = path("zeros.qdx");
    std::ofstream(zeros, std::ios::binary) << std::string(49444, '\0');
    CZorvDbDatabase db;
    EXPECT_FALSE(db.ReadFrom(CStringW(zeros.c_str())));
    EXPECT_EQ(db.LastFileFailure(), CZorvDbDatabase::FileFailure::kNotADrawing);
    EXPECT_TRUE(Contains(db.LastFileError(), L"not a drawing")) << CStringA(db.LastFileError().c_str()).GetString();

    // A drawing's header with its texts emptied (or made of control characters) is refused; one
    // text of any kind is enough for the header to be read, since nothing else of it is checked.
    CZorvDbDatabase source;
    addSegment(source, 0, 0, 1, 1);
    const std::vector<unsigned char> good = SaveToMemory(source);
    struct Case {
        const char* what;
        std::size_t keepAt; // byte offset of the one field left as it is
        // SIZE_MAX is the offset of no field, so the first case empties all of them.
        bool reads;
    } cases[] = {{"all texts empty", SIZE_MAX, false},
                 {"signature only", 0, true},
                 {"version only", 222, true},
                 {"date only", 238, true},
                 {"title only", 156, true}};
    // Offsets and units of the header's texts.
    const std::pair<std::size_t, std::size_t> fields[] = {{0, 12},   {24, 33},  {90, 33},  {156, 33},
                                                          {222, 8},  {238, 12}, {262, 256}, {774, 256}};
    // Each field begins where the one before ends, two bytes to a unit: 24 + 2 * 33 = 90, and the
    // last ends at 774 + 512 = 1286.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<unsigned char> bytes = good;
        for (const auto& [at, units] : fields) {
            if (at == c.keepAt) continue;
            std::fill(bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(at + 2 * units), 0);
        }
        // A letter is written into the title, so that this case has a text there whatever title
        // the source drawing was saved with.
        if (c.keepAt == 156) {
            bytes[156] = 'h';
            bytes[157] = 0;
        }
        CZorvDbDatabase target;
        EXPECT_EQ(ReadFromMemory(target, bytes), c.reads);
    }
    std::vector<unsigned char> control = good;
    std::fill(control.begin(), control.begin() + 1286, 0);
    control[0] = 0x01; // a control character is no text
    CZorvDbDatabase target;
    EXPECT_FALSE(ReadFromMemory(target, control));
}

TEST_F(FileTest, ReadOnlyDrawingsAreNeverReplaced)
{
    CZorvDbDatabase db;
    const std::string file = path("house.qdx");
    ASSERT_TRUE(db.SaveAs(CStringW(file.c_str())));
    const auto before = fileBytes(file);
    std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                           std::filesystem::perms::others_read);
    // Keeps the inode as well as the bytes: a file that was moved away and replaced by an equal
    // one would have the same content but a different inode.
    struct stat owner {};
    ASSERT_EQ(::stat(file.c_str(), &owner), 0);
    addSegment(db, 0, 0, 5, 5);
    // Refused even for a user (root, say) whom the permissions would not stop.
    EXPECT_FALSE(db.SaveAs(CStringW(file.c_str())));
    EXPECT_EQ(db.LastFileFailure(), CZorvDbDatabase::FileFailure::kReadOnly);
    EXPECT_TRUE(Contains(db.LastFileError(), L"read-only"));
    EXPECT_TRUE(Contains(db.LastFileError(), L"the previous file is kept"));
    EXPECT_EQ(fileBytes(file), before);
    struct stat after {};
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, owner.st_ino);
    EXPECT_EQ(after.st_mode, owner.st_mode);
    EXPECT_FALSE(std::filesystem::exists(path("house.bak")));
    EXPECT_EQ(FolderEntries(m_dir), 1); // no temporary file either

    // Writable again, it is replaced as usual.
    std::filesystem::permissions(file, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
    // The refusal leaves nothing behind in the database: the same object saves normally once the
    // owner may write again.
    EXPECT_TRUE(db.SaveAs(CStringW(file.c_str())));
    EXPECT_NE(fileBytes(file), before);
}

TEST_F(FileTest, AFolderOrAnotherThingThatIsNoFileIsNeverReplaced)
{
    CZorvDbDatabase db;
    addSegment(db, 0, 0, 1, 1);
    const std::string folder = path("plans.qdx");
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/inside.txt") << "kept";
    const auto mode = std::filesystem::status(folder).permissions();
    const std::string pipe = path("pipe.qdx");
    // Opening a pipe write-only waits until someone reads from it. The save has to see what kind
    // of thing the target is before opening it, or this test would hang.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    std::filesystem::create_directory_symlink("plans.qdx", path("folder-link.qdx"));
    struct Case {
        const char* name;
        std::string target;
        const wchar_t* reason;
    } cases[] = {{"a folder", folder, L"it is a folder, not a file"},
                 {"a link to a folder", path("folder-link.qdx"), L"it is a folder, not a file"},
                 {"a pipe", pipe, L"not a file"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(db.SaveAs(CStringW(c.target.c_str())));
        EXPECT_EQ(db.LastFileFailure(), CZorvDbDatabase::FileFailure::kNotAFile);
        EXPECT_TRUE(Contains(db.LastFileError(), c.reason)) << CStringA(db.LastFileError().c_str()).GetString();
        EXPECT_TRUE(Contains(db.LastFileError(), L"the drawing was not saved; it was left as it was"));
        // There was no earlier drawing at these names, so the message must not claim that one was
        // kept.
        EXPECT_FALSE(Contains(db.LastFileError(), L"previous file"));
    }
    // Nothing moved: the folder with its file, the pipe, the link; no backup, no temporary file.
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(std::filesystem::status(folder).permissions(), mode);
    EXPECT_EQ(fileBytes(folder + "/inside.txt").size(), 4u);
    EXPECT_EQ(FolderEntries(folder), 1);
    EXPECT_TRUE(std::filesystem::is_fifo(pipe));
    EXPECT_TRUE(std::filesystem::is_symlink(path("folder-link.qdx")));
    // The three are the folder, the pipe and the link, so neither a backup nor a temporary file
    // was added.
    EXPECT_EQ(FolderEntries(m_dir), 3);
    // Outside a save, the backup step leaves a folder where it is too.
    db.MakeBakFile(CStringW(folder.c_str()));
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_FALSE(std::filesystem::exists(path("plans.bak")));
}

TEST_F(FileTest, SavingThroughALinkWritesTheFileItNamesAndKeepsTheLink)
{
    CZorvDbDatabase db;
    std::filesystem::create_directories(path("store"));
    const std::string real = path("store/house.qdx");
    ASSERT_TRUE(db.SaveAs(CStringW(real.c_str())));
    const auto before = fileBytes(real);
    // A relative link in another folder, and a link to that link.
    const std::string link = path("house-link.qdx");
    const std::string chain = path("chain.qdx");
    // A relative target is resolved from the folder that holds the link, not from the process's
    // current folder. The second link names the first by its full path, so both ways are covered.
    std::filesystem::create_symlink("store/house.qdx", link);
    std::filesystem::create_symlink(link, chain);
    struct Case {
        const char* name;
        std::string target;
    } cases[] = {{"a link", link}, {"a link to a link", chain}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken anew in each round, because the backup must hold the version just before this
        // save, not the very first one.
        const auto previous = fileBytes(real);
        addSegment(db, 0, 0, 3, 4);
        ASSERT_TRUE(db.SaveAs(CStringW(c.target.c_str()))) << CStringA(db.LastFileError().c_str()).GetString();
        EXPECT_TRUE(std::filesystem::is_symlink(c.target));
        EXPECT_TRUE(std::filesystem::is_symlink(link));
        // The link itself must be the old one, still relative: putting a new file or a rewritten
        // link in its place would break whatever else relies on it.
        EXPECT_EQ(std::filesystem::read_symlink(link), "store/house.qdx");
        EXPECT_NE(fileBytes(real), previous);
        EXPECT_EQ(fileBytes(c.target), fileBytes(real));
        // The backup is beside the file written, never beside the link.
        EXPECT_EQ(fileBytes(path("store/house.bak")), previous);
        EXPECT_FALSE(std::filesystem::exists(path("house-link.bak")));
        EXPECT_FALSE(std::filesystem::exists(path("chain.bak")));
        EXPECT_EQ(FolderEntries(path("store")), 2);
        // Read back through the link, the drawing is the one saved.
        CZorvDbDatabase again;
        ASSERT_TRUE(again.ReadFrom(CStringW(c.target.c_str())));
        int entities = 0;
        again.forEachEntity([&](CZorvDbEntity*) { ++entities; });
        int saved = 0;
        db.forEachEntity([&](CZorvDbEntity*) { ++saved; });
        EXPECT_EQ(entities, saved);
    }
    EXPECT_NE(fileBytes(real), before);

    // A link that names no file yet: the file is made where it points.
    const std::string dangling = path("new-link.qdx");
    std::filesystem::create_symlink("store/new.qdx", dangling);
    ASSERT_TRUE(db.SaveAs(CStringW(dangling.c_str())));
    EXPECT_TRUE(std::filesystem::is_symlink(dangling));
    // Sizes are compared rather than bytes because the title in the header may differ with the
    // name. The field has a fixed width, so the length stays the same.
    EXPECT_EQ(fileBytes(path("store/new.qdx")).size(), fileBytes(real).size());

    // Links that go round: refused with the reason, nothing made.
    std::filesystem::create_symlink("loop-b.qdx", path("loop-a.qdx"));
    std::filesystem::create_symlink("loop-a.qdx", path("loop-b.qdx"));
    // Counted after the looping links were made, so any difference below comes from the refused
    // save.
    const int entries = FolderEntries(m_dir);
    EXPECT_FALSE(db.SaveAs(CStringW(path("loop-a.qdx").c_str())));
    EXPECT_TRUE(Contains(db.LastFileError(), L"symbolic links go round")) << CStringA(db.LastFileError().c_str()).GetString();
    EXPECT_EQ(FolderEntries(m_dir), entries);
}

TEST_F(FileTest, AFullDiskIsReportedAndKeepsThePreviousFile)
{
    if (::geteuid() != 0) GTEST_SKIP() << "a full disk is simulated with a small tmpfs, which only root may mount";
    const std::string disk = path("disk");
    std::filesystem::create_directories(disk);
    if (::mount("tmpfs", disk.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k") != 0)
        GTEST_SKIP() << "a small tmpfs could not be mounted here (" << std::strerror(errno) << ")";
    // Unmounts when the test ends, also when an assertion returns early. The mount lies inside the
    // test's own folder, and detaching works even while something there is still open.
    struct Unmount {
        std::string at;
        ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
    } unmount{disk};

    CZorvDbDatabase db;
    const std::string file = disk + "/house.qdx";
    ASSERT_TRUE(db.SaveAs(CStringW(file.c_str())));
    const auto before = fileBytes(file);
    // Far more than the 64 KiB the disk holds beside the first file.
    for (int i = 0; i < 2000; ++i) addSegment(db, i, i, i + 1, i + 1);
    // The segments come to 2000 * 75 = 150000 bytes, so the new file alone exceeds the 64 KiB of
    // the disk.
    EXPECT_FALSE(db.SaveAs(CStringW(file.c_str())));
    EXPECT_EQ(db.LastFileFailure(), CZorvDbDatabase::FileFailure::kDiskFull);
    EXPECT_TRUE(Contains(db.LastFileError(), L"the disk is full")) << CStringA(db.LastFileError().c_str()).GetString();
    EXPECT_TRUE(Contains(db.LastFileError(), L"the previous file is kept"));
    EXPECT_EQ(fileBytes(file), before);
    EXPECT_EQ(FolderEntries(disk), 1);
    // A new file on the full disk: nothing is left behind, and nothing was there before.
    EXPECT_FALSE(db.SaveAs(CStringW((disk + "/other.qdx").c_str())));
    EXPECT_EQ(db.LastFileFailure(), CZorvDbDatabase::FileFailure::kDiskFull);
    // The wording depends on whether there was a file before: for a new name the message must not
    // speak of a previous one.
    EXPECT_FALSE(Contains(db.LastFileError(), L"the previous file is kept"));
    EXPECT_EQ(FolderEntries(disk), 1);
}

namespace {
// What a test does while a drawing is being saved: the save asks the host for its active view
// (for the thumbnail) once the temporary file is made and before anything is written.
std::function<void()>& WhileSaving()
{
    // Handed out by reference, so a test can set the action and clear it again. The host takes a
    // plain function, which can't capture anything, so the action has to be kept here.
    static std::function<void()> action;
    return action;
}
CView* ActWhileSaving()
{
    // Calling an empty std::function throws, so saves without an action have to pass by it. The
    // null answer means that there is no view to draw from.
    if (WhileSaving()) WhileSaving()();
    return nullptr;
}
} // namespace

TEST_F(FileTest, AFolderRenamedOrRemovedMidSaveIsToldAndLeavesNoTemporaryFile)
{
    // The source belongs to the whole process, so the old one is kept and put back at the end.
    // Later tests would otherwise go on calling this one.
    const ZorvDbActiveViewSource oldSource = ZorvDbHost::SetActiveViewSource(&ActWhileSaving);
    CZorvDbDatabase db;
    const std::string folder = path("plans"), moved = path("plans-moved");
    const std::string file = folder + "/house.qdx";
    const std::string victim = path("victim.txt");
    struct Case {
        const char* name;
        bool previous;
        std::function<void()> act;
        // What the reason says, and what it must not.
        std::vector<std::wstring> says;
        const wchar_t* never;
    } cases[] = {
        {"the folder renamed", true, [&] { std::filesystem::rename(folder, moved); },
         {L"its folder was moved to " + std::wstring(CStringW(moved.c_str()).GetString()) +
              L" while the file was being written: the drawing was not saved; the previous file went with its folder"},
         L"is kept"},
        {"the folder renamed, a new file", false, [&] { std::filesystem::rename(folder, moved); },
         {L"its folder was moved to", L"the drawing was not saved"}, L"previous"},
        {"the folder renamed and another made in its place", true,
         [&] {
             // The path exists again but names a different folder. A save that goes by the path
             // alone would look in the wrong place for its temporary file and for the previous
             // drawing.
             std::filesystem::rename(folder, moved);
             std::filesystem::create_directories(folder);
         },
         {L"its folder was moved to", L"the previous file went with its folder"}, L"is kept"},
        {"the folder removed with the previous file", true, [&] { std::filesystem::remove_all(folder); },
         {L"its folder was removed while the file was being written: the drawing was not saved; the previous file is "
          L"no longer there either"},
         L"is kept"},
        {"the temporary file swapped for a link", true,
         [&] {
             // The temporary file is recognised by the dot its name begins with. The link put in
             // its place leads to the victim file, so a save that followed it would show up as a
             // change there.
             for (const auto& entry : std::filesystem::directory_iterator(folder))
                 if (entry.path().filename().string().front() == '.') {
                     std::filesystem::remove(entry.path());
                     std::filesystem::create_symlink(victim, entry.path());
                 }
         },
         {L"the temporary file was removed or replaced while the file was being written: the drawing was not saved; "
          L"the previous file is kept"},
         L"went with"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases rename and delete these folders, so each round starts by clearing both names
        // and making the first one anew.
        std::filesystem::remove_all(folder);
        std::filesystem::remove_all(moved);
        std::filesystem::create_directories(folder);
        std::ofstream(victim) << "untouched";
        std::vector<unsigned char> before;
        if (c.previous) {
            // The save that prepares the previous file has to run undisturbed; the action is set
            // only for the save being tested.
            WhileSaving() = nullptr;
            ASSERT_TRUE(db.SaveAs(CStringW(file.c_str())));
            before = fileBytes(file);
        }
        addSegment(db, 0, 0, 1, 1);
        WhileSaving() = c.act;
        EXPECT_FALSE(db.SaveAs(CStringW(file.c_str())));
        WhileSaving() = nullptr;
        const std::wstring why = db.LastFileError();
        for (const std::wstring& part : c.says) EXPECT_TRUE(Contains(why, part.c_str())) << CStringA(why.c_str()).GetString();
        EXPECT_FALSE(Contains(why, c.never)) << CStringA(why.c_str()).GetString();
        // No temporary file anywhere; the previous file as it was, where its folder went; the
        // file a link was put in place of the temporary one untouched.
        for (const std::string& where : {folder, moved}) {
            // Depending on the case, either folder may be missing, and listing a missing one would
            // throw.
            if (!std::filesystem::exists(where)) continue;
            for (const auto& entry : std::filesystem::directory_iterator(where))
                EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
        }
        // The moved folder is asked first, because in one case both names exist and the previous
        // drawing went with the move. If the folder was removed, neither exists and there is
        // nothing to compare.
        if (c.previous && std::filesystem::exists(moved)) {
            EXPECT_EQ(fileBytes(moved + "/house.qdx"), before);
        } else if (c.previous && std::filesystem::exists(folder)) {
            EXPECT_EQ(fileBytes(file), before);
        }
        // The nine bytes are "untouched", written anew in each round; another length would mean
        // that the save wrote through the link.
        EXPECT_EQ(fileBytes(victim).size(), 9u);
    }
    ZorvDbHost::SetActiveViewSource(oldSource);
}
