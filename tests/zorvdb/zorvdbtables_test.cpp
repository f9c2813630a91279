// Tables, records, iterators, colours, layers, linetypes, text styles, symbols.
#include "testentity.h"

#include "zorvdb/dbobject/zorvdbcolorpalette.h"

#include <fstream>

using TableTest = ZorvDbTest;

namespace {
// Steps an iterator from its start until done and keeps the names in the order met, so a test can
// compare the table's order with a literal list. An entry whose record cannot be fetched is left
// out rather than recorded as empty.
std::vector<std::wstring> WalkTableNames(const CZorvDbTable& table)
{
    std::vector<std::wstring> names;
    CZorvDbTableIterator* it = nullptr;
    table.newIterator(it, true);
    for (; !it->done(); it->step(true)) {
        CZorvDbTableRecord* rec = nullptr;
        if (it->getRecord(rec)) names.push_back(rec->getName());
    }
    // newIterator hands the iterator out through the pointer reference and the table does not take
    // it back, so the walk has to free it.
    delete it;
    return names;
}
} // namespace

// A lookup through getAt tries the name as given, then wholly in upper case, then wholly in lower
// case. A stored name of mixed case is therefore reached only by its exact spelling: "mixed"
// becomes MIXED and mixed, and neither equals "Mixed".
TEST_F(TableTest, LookupRetriesUpperThenLowerCaseOnly)
{
    CZorvDbDatabase db;
    CZorvDbTextStyleTable* styles = db.textStyleTable();
    auto* lower = new CZorvDbTextStyleTableRecord(&db);
    lower->setName(L"standard2");
    styles->add(lower);
    auto* mixed = new CZorvDbTextStyleTableRecord(&db);
    mixed->setName(L"Mixed");
    styles->add(mixed);
    // A null found means that the lookup must fail. "Standard2" misses as given and as STANDARD2,
    // then hits as standard2.
    struct Case {
        const wchar_t* name;
        const wchar_t* found;
    } cases[] = {{L"standard", L"STANDARD"}, {L"Standard", L"STANDARD"}, {L"STANDARD2", L"standard2"},
                 {L"Standard2", L"standard2"}, {L"Mixed", L"Mixed"}, {L"mixed", nullptr}, {L"MIXED", nullptr}};
    for (const Case& c : cases) {
        CZorvDbObjectId id;
        const bool ok = styles->getAt(c.name, id);
        EXPECT_EQ(ok, c.found != nullptr);
        // EXPECT_EQ does not stop the test, so both sides are checked again here: an unset id must
        // not be dereferenced, nor a null name turned into a string.
        if (ok && c.found) {
            EXPECT_EQ(std::wstring(static_cast<CZorvDbTableRecord*>(id.getPObject())->getName()), c.found);
        }
    }
    // The same spelling succeeded above through getAt, which reached STANDARD. getRecord makes no
    // second attempt and leaves the caller with a null pointer.
    CZorvDbTableRecord* rec = nullptr;
    EXPECT_FALSE(styles->getRecord(L"standard", rec)); // exact only
    EXPECT_EQ(rec, nullptr);
}

// Tables order their names by UTF-16 code unit, not by numeric value, locale or code point. Code
// that relies on a numeric order of colour or revision names would go wrong.
TEST_F(TableTest, WalkIsInCodeUnitOrder)
{
    CZorvDbDatabase db;
    for (const wchar_t* name : {L"10", L"2", L"256x", L"3", L"1", L"0x", L"a", L"A", L"\xFF01", L"\U0001F600"}) {
        auto* rec = new CZorvDbRevisionTableRecord(&db);
        rec->setName(name);
        db.revisionTable()->add(rec);
    }
    // "10" precedes "2" because the first characters decide, and "A" (0x41) precedes "a" (0x61).
    // U+1F600 precedes U+FF01 although its code point is higher, since its first UTF-16 unit is
    // 0xD83D.
    const std::vector<std::wstring> expected = {L"0x", L"1", L"10", L"2", L"256x", L"3", L"A", L"a", L"\U0001F600",
                                                L"\xFF01"};
    EXPECT_EQ(WalkTableNames(*db.revisionTable()), expected);
    // The colour records of a new database are named by their index, so "256" falls between "2"
    // and "3".
    EXPECT_EQ(WalkTableNames(*db.colorTable()),
              (std::vector<std::wstring> {L"0", L"1", L"2", L"256", L"3", L"4", L"5", L"6", L"7"}));
}

// Adding under a name already in the table puts the new record in place of the old one, while a
// record without a name is turned away and the table stays as it was.
TEST_F(TableTest, AddReplacesSameNameAndRefusesEmptyNames)
{
    CZorvDbDatabase db;
    auto* layer = new CZorvDbLayerTableRecord(&db);
    layer->setName(L"Dimension");
    EXPECT_TRUE(db.layerTable()->add(layer));
    CZorvDbLayerTableRecord* found = nullptr;
    ASSERT_TRUE(db.layerTable()->getRecord(L"Dimension", found));
    EXPECT_EQ(found, layer);
    // Still four layers: the new Dimension took the place of the default one instead of becoming a
    // fifth.
    EXPECT_EQ(db.layerTable()->numRecords(), 4);
    auto* unnamed = new CZorvDbLayerTableRecord(&db);
    EXPECT_FALSE(db.layerTable()->add(unnamed));
    // A refused record still belongs to the caller. Those that were accepted are left to the table
    // and must not be deleted here.
    delete unnamed;
    EXPECT_EQ(db.layerTable()->numRecords(), 4);
    // The replaced default layer no longer sits in the CONTINUOUS linetype's layer set.
    CZorvDbLTypeTableRecord* continuous = nullptr;
    ASSERT_TRUE(db.linetypeTable()->getRecord(L"CONTINUOUS", continuous));
    // Three of the four layers are counted, so the new record did not inherit its predecessor's
    // place in the set.
    EXPECT_EQ(continuous->getNumLayer(), 3);
}

// A record needs no database to be named. Of the 90 characters given, the first 80 are kept.
TEST_F(TableTest, NamesAreCutAt80CharactersWithoutTouchingTheCaller)
{
    CZorvDbLayerTableRecord rec(nullptr);
    const std::wstring name(90, L'x');
    rec.setName(name.c_str());
    EXPECT_EQ(std::wstring(rec.getName()), std::wstring(80, L'x'));
    EXPECT_EQ(name.size(), 90u);
}

// An iterator has one state outside the records, done, which it reaches from either end. Stepping
// back out of that state leads to the last record.
TEST_F(TableTest, IteratorsSeekAndStepBothWays)
{
    CZorvDbDatabase db;
    CZorvDbLTypeTableIterator it(db.linetypeTable());
    // Never added to the table, so seek cannot find it and leaves the iterator done instead of on
    // its former record.
    CZorvDbLTypeTableRecord other(&db);
    EXPECT_FALSE(it.seek(&other));
    EXPECT_TRUE(it.done());
    it.step(false); // back from the end: the last record
    CZorvDbLTypeTableRecord* rec = nullptr;
    ASSERT_TRUE(it.getRecord(rec));
    // Last in code unit order: ByLayer, CONTINUOUS, Hidden.
    EXPECT_EQ(std::wstring(rec->getName()), L"Hidden");
    it.start(true);
    it.step(false); // back from the first: past the end, never before the beginning
    EXPECT_TRUE(it.done());
    CZorvDbLTypeTableRecord* byLayer = nullptr;
    ASSERT_TRUE(db.linetypeTable()->getRecord(L"ByLayer", byLayer));
    // The iterator is done at this point; seek places it without a new start.
    EXPECT_TRUE(it.seek(byLayer));
    CZorvDbObjectId id;
    EXPECT_TRUE(it.getRecordId(id));
    // An id can be compared directly with a pointer to the object it names.
    EXPECT_EQ(id, byLayer);
}

// Renaming has to go through the table, which files the record under its new name and drops the
// old key. A refused rename leaves the record where it was.
TEST_F(TableTest, RenameRekeysAndRespectsRefusals)
{
    CZorvDbDatabase db;
    CZorvDbLayerTableRecord* pipe = nullptr;
    ASSERT_TRUE(db.layerTable()->getRecord(L"PipeLine", pipe));
    EXPECT_TRUE(db.layerTable()->reName(pipe, L"Pipes"));
    EXPECT_TRUE(db.layerTable()->has(L"Pipes"));
    EXPECT_FALSE(db.layerTable()->has(L"PipeLine"));
    EXPECT_FALSE(db.layerTable()->reName(pipe, L"WeldNum")); // taken
    CZorvDbLayerTableRecord* zero = nullptr;
    ASSERT_TRUE(db.layerTable()->getRecord(L"0", zero));
    // No layer is called Base, so the refusal comes from the record itself and not from a name
    // clash.
    EXPECT_FALSE(db.layerTable()->reName(zero, L"Base")); // the layer "0" keeps its name
    EXPECT_TRUE(db.layerTable()->has(L"0"));
    // Setting the name directly is ignored too, so the record guards its own name even when the
    // table is bypassed.
    zero->setName(L"other");
    EXPECT_EQ(std::wstring(zero->getName()), L"0");
}

// Index to colour is defined for each int, but the way back is ambiguous: several indexes share a
// colour, and an unknown colour still gets an index.
TEST_F(TableTest, PaletteEntriesAndReverseLookup)
{
    struct Case {
        int index;
        int r, g, b;
    } cases[] = {{0, 255, 255, 255}, {1, 255, 0, 0}, {2, 255, 255, 0}, {3, 0, 255, 0}, {4, 0, 255, 255},
                 {5, 0, 0, 255},     {6, 255, 0, 255}, {7, 255, 255, 255}, {8, 128, 128, 128}, {9, 192, 192, 192},
                 {10, 255, 0, 0},    {11, 255, 127, 127}, {21, 255, 159, 127}, {63, 178, 204, 102},
                 {249, 76, 38, 47},  {250, 51, 51, 51}, {254, 214, 214, 214}, {255, 0, 0, 0}, {256, 255, 255, 255}};
    for (const Case& c : cases) EXPECT_EQ(_getColorValueByIndex(c.index), RGB(c.r, c.g, c.b)) << c.index;
    // White stands at 0, 7 and 256, and the lowest index wins. Red, at 1 and 10, likewise answers
    // 1 below.
    EXPECT_EQ(_getColorIndexByValue(RGB(255, 255, 255)), 0);
    EXPECT_EQ(_getColorIndexByValue(RGB(0, 0, 0)), 255);
    // Only the low 24 bits count: with the top byte set this is still black.
    EXPECT_EQ(_getColorIndexByValue(0xFF000000u), 255);
    EXPECT_EQ(_getColorIndexByValue(RGB(255, 0, 0)), 1);
    // A colour that is not in the palette answers 0, the same as white, so the caller cannot tell
    // a miss from a hit on index 0.
    EXPECT_EQ(_getColorIndexByValue(RGB(1, 2, 3)), 0);
    EXPECT_EQ(_getColorValueByIndex(1000), _getColorValueByIndex(256)); // out of range: by layer
    EXPECT_EQ(_getColorValueByIndex(-5), _getColorValueByIndex(256));
}

// A colour record is named by its index in digits, while its natural name is a word for the common
// colours and the digits again for the others.
TEST_F(TableTest, ColourRecordsNamesAndLookups)
{
    CZorvDbDatabase db;
    struct Case {
        const wchar_t* record;
        const wchar_t* natural;
    } cases[] = {{L"7", L"white"}, {L"0", L"ByBlock"}, {L"256", L"ByLayer"}, {L"1", L"red"}, {L"3", L"green"}};
    for (const Case& c : cases) {
        CZorvDbColorTableRecord* rec = nullptr;
        ASSERT_TRUE(db.colorTable()->getRecord(c.record, rec));
        CStringW out;
        rec->getNaturColorName(out);
        EXPECT_EQ(std::wstring(out.GetString()), c.natural);
        EXPECT_EQ(std::wstring(rec->getColorName()), c.natural);
    }
    // Index 250 is not among the nine records that the walk test finds in a new database, yet
    // asking for it by index yields a record.
    CZorvDbColorTableRecord* grey = db.colorTable()->recordOfIndex(250);
    ASSERT_NE(grey, nullptr);
    CStringW out;
    grey->getNaturColorName(out);
    EXPECT_EQ(std::wstring(out.GetString()), L"250");
    CZorvDbColorTableRecord* white = nullptr;
    // Looking up by value follows the palette's reverse lookup, so white gives record 0 and not 7.
    ASSERT_TRUE(db.colorTable()->getRecord(RGB(255, 255, 255), white));
    EXPECT_EQ(std::wstring(white->getName()), L"0");
    CZorvDbColorTableRecord named(&db);
    named.setName(L"red");
    // A name that is not a number gives index 0; the word "red" is not turned into index 1.
    EXPECT_EQ(named.colorIndex(), 0);
    named.setColorName(L"a very long colour name");
    // Colour names are cut at nine characters, far shorter than record names.
    EXPECT_EQ(std::wstring(named.getColorName()), L"a very lo");
    // 256 is the highest index that has a record.
    EXPECT_EQ(db.colorTable()->recordOfIndex(257), nullptr);
}

// getPenStyle writes the scaled pattern through the caller's pointer, which it takes by reference
// and sets to null when there is no pattern to draw.
TEST_F(TableTest, LinetypePatternsAndPenStyles)
{
    CZorvDbDatabase db;
    CZorvDbLTypeTableRecord* hidden = nullptr;
    ASSERT_TRUE(db.linetypeTable()->getRecord(L"Hidden", hidden));
    DWORD style[2] = {};
    // The array itself cannot bind to a pointer reference, and the call may change the pointer, so
    // a separate one is passed and is aimed at the array again before the next call.
    DWORD* p = style;
    EXPECT_TRUE(hidden->getPenStyle(p, 10.0));
    // Scale 10 turns Hidden's two entries into 10 and 5.
    EXPECT_EQ(style[0], 10u);
    EXPECT_EQ(style[1], 5u);
    CZorvDbLTypeTableRecord* continuous = nullptr;
    ASSERT_TRUE(db.linetypeTable()->getRecord(L"CONTINUOUS", continuous));
    p = style;
    EXPECT_FALSE(continuous->getPenStyle(p, 10.0));
    EXPECT_EQ(p, nullptr);

    CZorvDbLTypeTableRecord dashes(&db);
    dashes.setNumDashes(4);
    const double values[] = {2.0, -1.0, 0.0, -1.0};
    for (int i = 0; i < 4; ++i) dashes.setDashAt(i, values[i]);
    // Gaps are stored as negative values and count by their size: 2 + 1 + 0 + 1 = 4.
    EXPECT_DOUBLE_EQ(dashes.getPatternLength(), 4.0);
    EXPECT_THROW(dashes.getDashAt(4), std::out_of_range);

    EXPECT_FALSE(db.linetypeTable()->removeRecord(L"CONTINUOUS"));
    EXPECT_TRUE(db.linetypeTable()->removeRecord(L"Hidden"));
    EXPECT_FALSE(db.linetypeTable()->has(L"Hidden"));
}

// Layer "0" and the current layer cannot be removed. Being current is a passing state, so the test
// moves it between layers to see both refusals.
TEST_F(TableTest, LayerFlagsRemovalAndWeightHelpers)
{
    CZorvDbDatabase db;
    CZorvDbLayerTableRecord* weld = nullptr;
    ASSERT_TRUE(db.layerTable()->getRecord(L"WeldNum", weld));
    weld->setIsLocked(true);
    weld->setIsOff(true);
    // Locked and off are separate bits of the status, 1 and 2 together.
    EXPECT_EQ(weld->status(), 3);
    EXPECT_FALSE(db.layerTable()->removeRecord(L"0"));
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0], L"Cannot remove base layer.");
    addSegment(db, 0, 0, 1, 1);
    db.setCurrentLayer(L"WeldNum");
    CZorvDbLayerTableRecord* dim = nullptr;
    ASSERT_TRUE(db.layerTable()->getRecord(L"Dimension", dim));
    EXPECT_TRUE(db.layerTable()->removeRecord(L"Dimension"));
    EXPECT_FALSE(db.layerTable()->removeRecord(L"WeldNum")); // the current layer
    db.setCurrentLayer(L"0");
    EXPECT_FALSE(db.layerTable()->removeRecord(L"0"));
    // Two more removals were refused since the first message, but only one more message came.
    EXPECT_EQ(messages().size(), 2u);

    // Weights arrive as text in hundredths of a millimetre, so 211 reads 2.11 mm. Two negative
    // values have names of their own, and text that is no number counts as 0.
    EXPECT_EQ(std::wstring(_getStrWeight(CStringW(L"-1")).GetString()), L"ByLayer");
    EXPECT_EQ(std::wstring(_getStrWeight(CStringW(L"-3")).GetString()), L"Default");
    EXPECT_EQ(std::wstring(_getStrWeight(CStringW(L"211")).GetString()), L"2.11 mm");
    EXPECT_EQ(std::wstring(_getStrWeight(CStringW(L"x")).GetString()), L"0.00 mm");
    // Weight 100 narrows the 20 high rectangle to 17 and keeps its full width; weight 7 below
    // leaves it whole.
    const CRect bar = _getBoundary(CRect(0, 0, 100, 20), 100);
    EXPECT_EQ(bar, CRect(0, 1, 100, 18));
    EXPECT_EQ(_getBoundary(CRect(0, 0, 100, 20), 7), CRect(0, 0, 100, 20));
}

namespace {
// A normal SHX font whose first shape's mode byte is `mode`, and a big font likewise.
void WriteNormalFont(const std::string& path, unsigned char mode)
{
    // The zero fill also supplies the high bytes of the numbers set below, which all fit in one
    // byte.
    std::vector<unsigned char> b(64, 0);
    b[28] = 1; // one index entry
    b[32] = 6; // first shape 6 bytes long, data at 30 + 4 = 34
    // The mode byte is found from the end of the shape: 34 + 6 = 40, less 4 plus 2 gives byte 38.
    b[34 + 6 - 4 + 2] = mode;
    // The temporary stream closes at the end of this statement, so the file is complete when the
    // function returns.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), static_cast<long>(b.size()));
}
void WriteBigFont(const std::string& path, unsigned char mode)
{
    std::vector<unsigned char> b(80, 0);
    b[29] = 0;            // no escape ranges: the index starts at 31
    b[31 + 2] = 8;        // length 8
    b[31 + 4] = 50;       // offset 50
    // The same rule as in the normal font: 50 + 8 - 4 + 2 = 56.
    b[50 + 8 - 4 + 2] = mode;
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), static_cast<long>(b.size()));
}
} // namespace

// Whether a style may be vertical is read from its font files, so the test writes fonts that
// differ only in the mode byte and points the font folder at them.
TEST_F(TableTest, TextStyleVerticalFontTests)
{
    WriteNormalFont(path("VERT.shx"), 2);
    WriteNormalFont(path("flat.shx"), 0);
    WriteBigFont(path("BIGV.shx"), 2);
    // One byte is too short for either header; both readers have to answer false for it.
    std::ofstream(path("SHORT.shx")) << "x";
    ZorvDbSetVectorFontPath(CStringW(m_dir.c_str()).GetString());
    CZorvDbTextStyleTableRecord style(nullptr);
    style.setFileName(L"vert"); // letter case of file names does not matter
    EXPECT_TRUE(style.isVerticalFont());
    style.setIsVertical(true);
    EXPECT_TRUE(style.isVertical());
    style.setFileName(L"FLAT");
    EXPECT_FALSE(style.isVerticalFont());
    // A flat font overrides the request: the style ends up horizontal although it was vertical
    // before the file name changed.
    style.setIsVertical(true);
    EXPECT_FALSE(style.isVertical());
    // The normal font is still the flat one, so a vertical big font is enough by itself.
    style.setBigFileName(L"BIGV");
    EXPECT_TRUE(style.isVerticalFont());
    // BIGV is still set, but without a readable normal font the style does not count as vertical.
    style.setFileName(L"missing");
    EXPECT_FALSE(style.isVerticalFont());
    EXPECT_FALSE(CZorvDbTextStyleTableRecord::isNormalVertical(L"SHORT"));
    EXPECT_FALSE(CZorvDbTextStyleTableRecord::isBigVertical(L"SHORT"));
    EXPECT_FALSE(CZorvDbTextStyleTableRecord::isNormalVertical(L"../etc/passwd"));
    // The folder setting is global and would otherwise carry over into later tests.
    ZorvDbSetVectorFontPath(L"");

    // Marker values: until a TrueType face is set, font fails and must leave the caller's buffer
    // alone.
    wchar_t face[81] = L"unchanged";
    bool bold = true, italic = true;
    int charset = 7, pitch = 7;
    EXPECT_FALSE(style.font(face, bold, italic, charset, pitch));
    EXPECT_EQ(std::wstring(face), L"unchanged");
    style.setFont(L"Malgun Gothic", true, false, 129, 34);
    EXPECT_TRUE(style.font(face, bold, italic, charset, pitch));
    EXPECT_EQ(std::wstring(face), L"Malgun Gothic");
    EXPECT_TRUE(bold);
    EXPECT_FALSE(italic);
    EXPECT_EQ(charset, 129);
    EXPECT_EQ(pitch, 34);
}

// Automatic names are *S and a counter held by the table. Each record is named before it is added,
// since a table refuses a record without a name.
TEST_F(TableTest, SymbolAutomaticNamesCount)
{
    CZorvDbDatabase db;
    CZorvDbSymbolTable* symbols = db.symbolTable();
    for (int i = 0; i < 3; ++i) {
        auto* rec = new CZorvDbSymbolTableRecord(&db);
        // Room for 80 characters, the length at which names are cut, and the terminator.
        wchar_t name[81];
        rec->SetAutoName(name);
        EXPECT_EQ(std::wstring(name), L"*S" + std::to_wstring(i));
        EXPECT_TRUE(symbols->add(rec));
    }
    EXPECT_EQ(symbols->GetNextName(), 3u);
    wchar_t last[81];
    // The name comes back in the buffer and the record as the returned id, so both are checked
    // against *S2.
    const CZorvDbObjectId id = symbols->GetLastName(last);
    EXPECT_EQ(std::wstring(last), L"*S2");
    ASSERT_FALSE(id.isNull());
    EXPECT_EQ(std::wstring(static_cast<CZorvDbTableRecord*>(id.getPObject())->getName()), L"*S2");
    EXPECT_FALSE(symbols->addRefEntity(CZorvDbObjectId()));
    CZorvDbSymbolTableRecord empty(&db);
    EXPECT_EQ(empty.NumPoints(), 0u);
    EXPECT_TRUE(empty.GetStartPoint().GetPenMode()); // an empty outline answers a default point
}

// Each of the two tables has its own counter, and a null buffer is accepted when the caller does
// not need the name back.
TEST_F(TableTest, ProjectInformationAndRevisionNamesNeverRepeat)
{
    CZorvDbDatabase db;
    for (int i = 0; i < 2; ++i) {
        auto* info = new CZorvDbProjectInfoTableRecord(&db);
        info->SetAutoName(nullptr);
        EXPECT_TRUE(db.projectInfoTable()->add(info));
        auto* rev = new CZorvDbRevisionTableRecord(&db);
        rev->SetAutoName(nullptr);
        EXPECT_TRUE(db.revisionTable()->add(rev));
    }
    // Adding a repeated name would replace the first record and leave a count of 1, so 2 proves
    // that the names differ.
    EXPECT_EQ(db.projectInfoTable()->numRecords(), 2);
    EXPECT_EQ(db.revisionTable()->numRecords(), 2);
    EXPECT_TRUE(db.revisionTable()->has(L"*S0"));
    EXPECT_TRUE(db.revisionTable()->has(L"*S1"));
    EXPECT_EQ(db.revisionTable()->GetNextName(), 2u);
}
