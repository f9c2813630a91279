// ZorvDraw with hostile files, as a user meets them: a pipe, a folder or a device named as the
// drawing (on the command line or in File > Open) or lying in the font folder is refused at once
// with its reason; a drawing whose nested blocks would make too much is refused with the reason;
// a drawing with a hatch whose boundary is missing, or with blocks in a ring or inserts of blocks
// it does not hold, opens, says so, and saves as it was read; a font that cannot be read is named
// once; names of the longest legal length are saved.
#include "zorvdrawhostfixture.h"
#include "zorvdrawdoc.h"

#include "support/pipewatchdog.h"
#include "zorvdb/nestedblockdrawing.h"

#include "mfc/afxfile.h"
#include "mfcui/afxres.h"
#include "mfcui/zorvmodal.h"
#include "zorvdb/dbobject/dbentity/zorvdbhatch.h"
#include "zorvdb/dbobject/dbentity/zorvdbpolyline.h"
#include "zorvdb/dbobject/dbentity/zorvexplodtext.h"
#include "zorvdb/dbobject/zorvdbtextstyletable.h"
#include "zorvdrawresources.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

constexpr std::chrono::milliseconds kHostileNeverWaits(10000);

std::string HostileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string HostileLittleEndian(std::uint64_t v)
{
    std::string b;
    for (int i = 0; i < 8; ++i) b.push_back(static_cast<char>(v >> (8 * i)));
    return b;
}

class ZorvDrawHostileTest : public ZorvDrawHostFixture {
protected:
    void TearDown() override
    {
        ZorvDrawHostFixture::TearDown();
        ZorvDbSetVectorFontPath(L"");
        CZorvExplodText::ForgetShownMessages();
    }
    // Starts ZorvDraw on `file`, which it refuses: the window is there, with no drawing.
    void StartRefused(const std::string& file)
    {
        ZorvTestQtApp(false);
        ASSERT_TRUE(m_dir.isValid());
        RegSetRootFolder(HKEY_CURRENT_USER, m_dir.path().toStdString());
        m_app = std::make_unique<CZorvDrawApp>();
        m_app->SetCommandLine({file});
        ASSERT_TRUE(m_app->InitInstance());
        frame = dynamic_cast<CZorvDrawMainFrame*>(AfxGetMainWnd());
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(CZorvDrawApp::ActiveView(), nullptr);
    }
    std::string File(const char* name) const { return m_dir.filePath(name).toStdString(); }
    // Starts ZorvDraw on `file`, which opens damaged: the one box it shows says so, and its text
    // is returned (`script`, answering it, stays for what the test does next).
    std::string StartDamaged(CZorvModalScript& script, const std::string& file)
    {
        script.AnswerBox(IDOK);
        Start({file});
        if (script.Boxes().size() != 1u) {
            ADD_FAILURE() << script.Boxes().size() << " boxes on opening " << file;
            return {};
        }
        const std::string text = script.Boxes()[0].text;
        EXPECT_NE(text.find("The drawing was opened, but it is damaged: " + file), std::string::npos) << text;
        return text;
    }
    // Saves the open drawing again as `file`, as a save after a change does.
    void SaveAgain(const std::string& file)
    {
        auto* doc = dynamic_cast<CZorvDrawDoc*>(view->GetDocument());
        ASSERT_NE(doc, nullptr);
        doc->SetModifiedFlag(TRUE);
        ASSERT_TRUE(doc->DoSave(file.c_str()));
    }
};

TEST_F(ZorvDrawHostileTest, APipeAFolderOrADeviceNamedAsTheDrawingIsRefusedAtOnce)
{
    const std::string pipe = File("pipe.qdx");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    std::filesystem::create_directories(File("folder.qdx"));
    struct Case {
        const char* name;
        std::string file;
        const char* reason;
    } cases[] = {{"a pipe", pipe, "it is a pipe (FIFO), not a file"},
                 {"a folder", File("folder.qdx"), "it is a folder, not a file"},
                 {"/dev/null", "/dev/null", "it is a device, not a file"}};

    // On the command line: ZorvDraw starts, says why, and holds no drawing.
    {
        zorvtest::PipeWatchdog watchdog({pipe}, kHostileNeverWaits);
        CZorvModalScript script;
        script.AnswerBox(IDOK);
        StartRefused(pipe);
        EXPECT_FALSE(watchdog.Fired()) << "start-up waited on the pipe";
        ASSERT_EQ(script.Boxes().size(), 1u);
        EXPECT_NE(script.Boxes()[0].text.find("The drawing could not be opened: " + pipe), std::string::npos)
            << script.Boxes()[0].text;
        EXPECT_NE(script.Boxes()[0].text.find("it is a pipe (FIFO), not a file"), std::string::npos);
    }
    TearDown();

    // File > Open, the chooser's picture of the file asked for on the way: the drawing open stays.
    Start({"--sample"});
    const std::string kept = File("kept.qdx");
    auto* doc = dynamic_cast<CZorvDrawDoc*>(view->GetDocument());
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(doc->DoSave(kept.c_str()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zorvtest::PipeWatchdog watchdog({pipe}, kHostileNeverWaits);
        CZorvModalScript script;
        script.ChooseFile(c.file, [&](CZorvFileDialogSite& site) { site.SelectionChanged(c.file); });
        script.AnswerBox(IDOK);
        frame->SendMessage(WM_COMMAND, ID_FILE_OPEN, 0);
        EXPECT_FALSE(watchdog.Fired()) << "File > Open waited on the pipe";
        EXPECT_TRUE(script.Unanswered().empty());
        ASSERT_EQ(script.Boxes().size(), 1u);
        EXPECT_NE(script.Boxes()[0].text.find(c.reason), std::string::npos) << script.Boxes()[0].text;
        CZorvDrawView* active = CZorvDrawApp::ActiveView();
        ASSERT_NE(active, nullptr);
        EXPECT_EQ(std::string(active->GetDocument()->GetPathName().GetString()), kept);
    }
}

TEST_F(ZorvDrawHostileTest, PipesInTheFontFolderNeitherStopStartUpNorTheDrawingAndAreNamedOnce)
{
    std::filesystem::create_directories(File("font"));
    const std::string normal = File("font/KOSDICES.shx"), big = File("font/KOSDICHS.shx");
    ASSERT_EQ(::mkfifo(normal.c_str(), 0644), 0);
    ASSERT_EQ(::mkfifo(big.c_str(), 0644), 0);
    ZorvDbSetVectorFontPath(CStringW(File("font").c_str()).GetString());
    CZorvExplodText::ForgetShownMessages();
    zorvtest::PipeWatchdog watchdog({normal, big}, kHostileNeverWaits);
    CZorvModalScript script;
    script.AnswerBox(IDOK).AnswerBox(IDOK);
    Start({"--sample"});
    // The sample's stroke-font texts drawn, twice.
    frame->SendMessage(WM_COMMAND, ID_VIEW_ZOOM_EXTENTS, 0);
    frame->SendMessage(WM_COMMAND, ID_VIEW_ZOOM_EXTENTS, 0);
    EXPECT_FALSE(watchdog.Fired()) << "waited on a pipe of the font folder";
    std::size_t named = 0;
    for (const auto& box : script.Boxes())
        if (box.text.find("cannot be read: it is a pipe (FIFO), not a file") != std::string::npos) ++named;
    EXPECT_EQ(named, 2u) << "each font once";
}

TEST_F(ZorvDrawHostileTest, NestedBlocksThatWouldMakeTooMuchAreRefusedWithTheReason)
{
    // Five levels of blocks, each inserting the next ten times, the last holding one polyline
    // of 20,000 vertices: a file of about 917 KB that once made ZorvDraw run out of memory.
    const std::string file = File("nested.qdx");
    {
        auto db = nestedblocks::Drawing(5, 10, false, L"L", {nestedblocks::Content::kPolyline, 20000});
        CZorvDbDatabase* previous = _gpDatabase;
        _gpDatabase = db.get();
        ASSERT_TRUE(db->SaveAs(CStringW(file.c_str())));
        _gpDatabase = previous;
    }
    EXPECT_GT(std::filesystem::file_size(file), 900'000u);
    CZorvModalScript script;
    script.AnswerBox(IDOK);
    StartRefused(file);
    ASSERT_EQ(script.Boxes().size(), 1u);
    EXPECT_NE(script.Boxes()[0].text.find("the drawing is too large to show: blocks inserted inside blocks would make "
                                          "100021100 copies of entities"),
              std::string::npos)
        << script.Boxes()[0].text;
    EXPECT_NE(script.Boxes()[0].text.find("(the most through L1 > L2 > L3 > L4 > L5)"), std::string::npos);
}

TEST_F(ZorvDrawHostileTest, BlockRingsAndMissingBlocksOpenAndAreNamed)
{
    const std::string file = File("rings.qdx");
    {
        auto db = nestedblocks::RingsAndMissingDrawing();
        CZorvDbDatabase* previous = _gpDatabase;
        _gpDatabase = db.get();
        ASSERT_TRUE(db->SaveAs(CStringW(file.c_str())));
        _gpDatabase = previous;
    }
    const std::string before = HostileBytes(file);
    CZorvModalScript script;
    const std::string text = StartDamaged(script, file);
    for (const char* named :
         {"An insert in model space names block \"GONE\", which the drawing does not hold",
          "An insert in block \"SELF\" names block \"GONE\", which the drawing does not hold",
          "Blocks insert one another in a ring, B1 > B2 > B3 > B1", "Block \"SELF\" inserts itself"})
        EXPECT_NE(text.find(named), std::string::npos) << named << "\n" << text;
    // Saved, it holds the tables and entities it was read with, byte for byte (the header before
    // them holds the date and place of saving, and the settings the view the window gave it).
    ASSERT_NO_FATAL_FAILURE(SaveAgain(file));
    constexpr std::size_t tablesAt = 22998;
    EXPECT_EQ(HostileBytes(file).size(), before.size());
    EXPECT_EQ(HostileBytes(file).substr(tablesAt), before.substr(tablesAt));
}

TEST_F(ZorvDrawHostileTest, AHatchWhoseBoundaryIsMissingOpensSaysSoAndIsSavedAsItWasRead)
{
    // A ring hatched, its outer square erased as the erase command erases; then the file damaged
    // so that the hatch names a boundary the drawing does not hold.
    const std::string file = File("ring.qdx");
    std::string damaged;
    std::string ids;
    {
        CZorvDbDatabase db;
        CZorvDbDatabase* previous = _gpDatabase;
        _gpDatabase = &db;
        const auto square = [&](double x0, double size) {
            auto* pl = new CZorvDbPolyline(0, &db);
            for (const CZorvGePoint2d& p : {CZorvGePoint2d(x0, x0), CZorvGePoint2d(x0 + size, x0),
                                            CZorvGePoint2d(x0 + size, x0 + size), CZorvGePoint2d(x0, x0 + size)})
                pl->AppendVertex(p);
            pl->SetClosed(true);
            CZorvDbObjectId id;
            db.addEntity(pl, id);
            return pl;
        };
        CZorvDbPolyline* outer = square(0, 100);
        CZorvDbPolyline* island = square(30, 40);
        auto* hatch = new CZorvDbHatch(CStringW(L"LINE"), 5.0, 0.0);
        hatch->AddBoundary(outer);
        hatch->AddBoundary(island);
        CZorvDbObjectId id;
        db.addEntity(hatch, id);
        outer->setObjectStatus(CZorvDbObject::kErased);
        ASSERT_TRUE(db.SaveAs(CStringW(file.c_str())));
        _gpDatabase = previous;
        ids = HostileLittleEndian(outer->hardObjectId()) + HostileLittleEndian(island->hardObjectId());
        damaged = HostileBytes(file);
        const std::size_t at = damaged.find(ids);
        ASSERT_NE(at, std::string::npos);
        damaged.replace(at, 8, HostileLittleEndian(0x0123456789ABull));
        ids = damaged.substr(at, 16);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << damaged;
    }
    CZorvModalScript script;
    const std::string text = StartDamaged(script, file);
    EXPECT_NE(text.find("A hatch in model space is not shown: its record names a boundary the drawing does not hold"),
              std::string::npos)
        << text;
    // Saved, the hatch still names both boundaries.
    ASSERT_NO_FATAL_FAILURE(SaveAgain(file));
    EXPECT_NE(HostileBytes(file).find(ids), std::string::npos);
}

TEST_F(ZorvDrawHostileTest, FileNamesOfTheLongestLegalLengthAreSaved)
{
    Start({"--sample"});
    auto* doc = dynamic_cast<CZorvDrawDoc*>(view->GetDocument());
    ASSERT_NE(doc, nullptr);
    std::string korean;
    for (int i = 0; i < 83; ++i) korean += "\xEA\xB0\x80"; // 가, three bytes each: 253 with ".qdx"
    const std::vector<std::string> names = {std::string(244, 'n') + ".qdx", std::string(251, 'n') + ".qdx",
                                            std::string(255, 'n'), korean + ".qdx"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name.size());
        const std::string path = File(name.c_str());
        // Saved twice: the second keeps the first as the backup.
        for (int round = 0; round < 2; ++round) {
            CZorvModalScript script;
            doc->SetModifiedFlag(TRUE);
            EXPECT_TRUE(doc->DoSave(path.c_str()));
            EXPECT_TRUE(script.Boxes().empty()) << script.Boxes().front().text;
        }
        EXPECT_TRUE(std::filesystem::is_regular_file(path));
        if (name.find('.') != std::string::npos) {
            EXPECT_TRUE(std::filesystem::exists(path.substr(0, path.rfind('.')) + ".bak"));
        }
        CZorvDbDatabase back;
        EXPECT_TRUE(back.ReadFrom(CStringW(path.c_str())));
    }
    // Nothing else is left in the folder: no temporary file.
    for (const auto& entry : std::filesystem::directory_iterator(m_dir.path().toStdString()))
        EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
}

} // namespace
