// The template manager: the template lists beside the executable with their parts and part
// files, applying and deleting parts, the template it has the document load, and bad input.
#include "app/panes/dlgtemplatemgr.h"
#include "app/res/resource.h"
#include "panestestenv.h"
#include "parametric/template.h"
#include "quenlo/app_view/viewtestenv.h"
#include "shell/messagebox.h"
#include "win/zorvinput.h"
#include "win/zorvinputscript.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Every file below `folder` with its size and time (what a test compares before and after).
std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> Snapshot(const fs::path& folder)
{
    // Keyed by full path, so two snapshots compare equal whatever order the folder was walked in.
    // A file added, removed, resized or given a new time makes them differ.
    std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> files;
    std::error_code ec;
    // The error_code overloads keep a missing folder from throwing: it yields an empty map. An
    // error on the way ends the walk with what was gathered so far. By default the iterator does
    // not enter linked directories.
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (it->is_regular_file()) files[it->path().string()] = {it->file_size(), it->last_write_time()};
    }
    return files;
}

// Parent folders are made first, because the stream would otherwise fail to open and nothing here
// would report it. The stream is a temporary, so the file is flushed and closed when the statement
// ends and can be read right away.
void Write(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Fixture whose helpers run the manager, read its tree and list as plain strings and pick rows by
// text. Tests keep the strings rather than item handles, since the controls' items last only while
// the dialog is open.
class TemplateMgrTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PanesTestApp();
        ZorvResetWindowState();
    }
    // gtest calls this after a fatal assertion too, so a test that stops early still hands a reset
    // state to the next one.
    void TearDown() override { ZorvResetWindowState(); }

    // Runs `dlg` modally: `inside` runs while it is open, then `result` ends it.
    static INT_PTR Run(CDlgTemplateMgr& dlg, const std::function<void()>& inside, int result = IDOK)
    {
        // The steps have to be queued before DoModal, which does not return until the dialog has
        // ended. The second step is what ends it.
        CZorvInputScript script;
        script.Do(inside);
        // Ends the dialog directly instead of pressing OK, so an OK handler plays no part in the
        // results. The value given here is what DoModal returns.
        script.Do([&dlg, result] { dlg.EndDialog(result); });
        return dlg.DoModal();
    }

    // The texts of the children of `item` (TVI_ROOT: the top level).
    static std::vector<std::string> Texts(CTreeCtrl& tree, HTREEITEM item)
    {
        // Direct children only, in tree order; deeper levels need another call with the child's
        // handle.
        std::vector<std::string> texts;
        for (HTREEITEM child : tree.GetChildren(item)) texts.push_back(tree.GetItemText(child).Str());
        return texts;
    }
    static std::vector<std::string> Texts(CListCtrl& list)
    {
        std::vector<std::string> texts;
        for (int i = 0; i < list.GetItemCount(); ++i) texts.push_back(list.GetItemText(i, 0).Str());
        return texts;
    }
    static HTREEITEM Child(CTreeCtrl& tree, HTREEITEM parent, const std::string& text)
    {
        // The first direct child with exactly this text, or nullptr, which also serves to tell
        // that a part is not on the tree.
        for (HTREEITEM child : tree.GetChildren(parent))
            if (tree.GetItemText(child).Str() == text) return child;
        return nullptr;
    }
    static void SelectPart(CListCtrl& list, const std::string& text)
    {
        // Visits all rows and clears those that do not match, so an earlier selection never
        // lingers beside the new one. With no matching row nothing stays selected. The mask limits
        // the change to the selection bit.
        for (int i = 0; i < list.GetItemCount(); ++i)
            list.SetItemState(i, list.GetItemText(i, 0).Str() == text ? LVIS_SELECTED : 0, LVIS_SELECTED);
    }
};

} // namespace

TEST_F(TemplateMgrTest, ListsTheTemplateListsBesideTheExecutableWithTheirPartsAndPartFiles)
{
    CDlgTemplateMgr dlg;
    // Read before any folder is set, so this is the default one. Only the last path component is
    // compared, as the rest depends on where the executable lies.
    EXPECT_EQ(fs::path(dlg.GetTemplateFolder().Str()).filename(), "Template");
    std::vector<std::string> top;
    std::vector<std::string> parts;
    std::vector<std::string> files;
    std::vector<std::string> none;
    const INT_PTR result = Run(dlg, [&] {
        CTreeCtrl& tree = dlg.GetTree();
        top = Texts(tree, TVI_ROOT);
        HTREEITEM gujo = Child(tree, TVI_ROOT, "GUJO_TEMPLATE");
        parts = Texts(tree, gujo);
        // Selecting the entry is all that fills the list; no refresh is asked for.
        tree.SelectItem(Child(tree, gujo, "CHOSEOK"));
        files = Texts(dlg.GetList());
        // An entry without a part folder lists nothing, without a message.
        tree.SelectItem(gujo);
        // The list held two files a moment ago, so an empty result also shows that the old rows
        // are cleared.
        none = Texts(dlg.GetList());
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(top, (std::vector<std::string>{"GUJO_TEMPLATE", "JIBUNG_TEMPLATE"}));
    // BOAJI2 is never listed.
    EXPECT_EQ(parts, (std::vector<std::string>{"CHOSEOK", "GIDUNG", "JUDU", "DORI", "BO"}));
    // Found in name order, each put on top: the list shows them the other way round.
    EXPECT_EQ(files, (std::vector<std::string>{"CHOSEOK1.ifc", "CHOSEOK0.ifc"}));
    EXPECT_TRUE(none.empty());
}

TEST_F(TemplateMgrTest, ApplyingAndDeletingPartsAndTheFoundationFlag)
{
    struct Case {
        const char* name;
        // Doubles as the expected children of the entry: parts are appended in the order they are
        // applied.
        std::vector<std::string> applied; // part files applied under CHOSEOK, in order
        bool foundation;
        const char* load;
    };
    const Case cases[] = {
        {"nothing applied", {}, false, "02.xml"},
        {"the foundation only", {"CHOSEOK0.ifc"}, true, "01.xml"},
        {"the foundation, then another part", {"CHOSEOK0.ifc", "CHOSEOK1.ifc"}, false, "02.xml"},
        {"another part, then the foundation", {"CHOSEOK1.ifc", "CHOSEOK0.ifc"}, true, "01.xml"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new dialog for each case, so that parts and the flag of one case do not carry over
        // into the next.
        CDlgTemplateMgr dlg;
        std::vector<std::string> under;
        Run(dlg, [&] {
            CTreeCtrl& tree = dlg.GetTree();
            HTREEITEM entry = Child(tree, Child(tree, TVI_ROOT, "GUJO_TEMPLATE"), "CHOSEOK");
            tree.SelectItem(entry);
            for (const std::string& file : c.applied) {
                SelectPart(dlg.GetList(), file);
                // Sent as the button's command, so the route from the control id to the handler is
                // covered as well as the handler.
                dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_APPLY_PART, BN_CLICKED), 0);
            }
            under = Texts(tree, entry);
        });
        EXPECT_EQ(under, c.applied);
        // The flag follows the last part applied, not whether the foundation is on the tree:
        // CHOSEOK0 then CHOSEOK1 gives false and 02.xml, the reverse order gives true and 01.xml,
        // though both trees hold the same two parts.
        EXPECT_EQ(dlg.m_bFoundation, c.foundation);
        EXPECT_EQ(dlg.GetTemplateToLoad(), c.load);
    }
}

TEST_F(TemplateMgrTest, DeletePartTakesOnlyPartFilesOffTheTree)
{
    CDlgTemplateMgr dlg;
    MessageBoxRecorder boxes;
    const fs::path folder(dlg.GetTemplateFolder().Str());
    const auto before = Snapshot(folder);
    std::vector<std::string> afterTemplate;
    std::vector<std::string> afterPart;
    bool applied = false;
    Run(dlg, [&] {
        CTreeCtrl& tree = dlg.GetTree();
        HTREEITEM gujo = Child(tree, TVI_ROOT, "GUJO_TEMPLATE");
        HTREEITEM entry = Child(tree, gujo, "GIDUNG");
        tree.SelectItem(entry);
        SelectPart(dlg.GetList(), "GIDUNG0.ifc");
        dlg.OnApplyPart();
        applied = Child(tree, entry, "GIDUNG0.ifc") != nullptr;
        // A template and an entry are no parts.
        tree.SelectItem(gujo);
        // One refusal goes through the button's command and the next through the handler itself;
        // each has to give its own message.
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_DELETE_PART, BN_CLICKED), 0);
        tree.SelectItem(entry);
        dlg.OnDeletePart();
        // Taken after both refusals and before the delete that succeeds, so it shows that refusing
        // left the templates in place.
        afterTemplate = Texts(tree, TVI_ROOT);
        // Deleting works on the tree's selection, so the applied part has to be selected there and
        // not in the list.
        tree.SelectItem(Child(tree, entry, "GIDUNG0.ifc"));
        dlg.OnDeletePart();
        afterPart = Texts(tree, entry);
    });
    // Without this check the empty list of children below would also hold if the part had never
    // been applied.
    EXPECT_TRUE(applied);
    ASSERT_EQ(boxes.Texts(), (std::vector<std::string>{"This is not part", "This is not part"}));
    EXPECT_EQ(afterTemplate, (std::vector<std::string>{"GUJO_TEMPLATE", "JIBUNG_TEMPLATE"}));
    EXPECT_TRUE(afterPart.empty());
    // The part file itself stays where it is.
    EXPECT_EQ(Snapshot(folder), before);
}

TEST_F(TemplateMgrTest, BadTemplateFoldersListWhatTheyCanAndChangeNoFile)
{
    QTemporaryDir dir;
    const fs::path root(dir.path().toStdString());
    const fs::path folder = root / "Template";
    // Outside the template folder: a part folder that must never be listed.
    Write(root / "outside" / "secret.ifc", "x");
    // An entry's name is the part's name without ".ifc". Seen from Template_Part, "../../outside"
    // leads to the folder written above, so following it would list one file instead of none.
    Write(folder / "GOOD_TEMPLATE.xml",
          "<Zed-Ev_PARAMETRICS><PART n=\"../../outside.ifc\"/><PART n=\"/etc/passwd.ifc\"/><PART n=\"LINK.ifc\"/>"
          "<PART n=\"..\\..\\outside.ifc\"/><PART n=\"MISSING.ifc\"/></Zed-Ev_PARAMETRICS>");
    // This one is not well formed, while the next is well formed with a foreign document element.
    // Both fail to load, with one message each.
    Write(folder / "BROKEN_TEMPLATE.xml", "<Zed-Ev_PARAMETRICS><PART n=\"A.ifc\">");
    Write(folder / "OTHER_TEMPLATE.xml", "<Other><PART n=\"A.ifc\"/></Other>");
    Write(folder / "House_Template.xml", "<Zed-Ev_PARAMETRICS><PART n=\"A.ifc\"/></Zed-Ev_PARAMETRICS>");
    fs::create_directories(folder / "Template_Part");
    // The name LINK has nothing unusual in its spelling; it has to be refused for where the link
    // leads.
    fs::create_symlink(root / "outside", folder / "Template_Part" / "LINK");
    const auto before = Snapshot(root);

    struct Case {
        const char* entry;
        bool refused;
    };
    const Case cases[] = {
        {"../../outside", true}, {"/etc/passwd", true}, {"LINK", true}, {"..\\..\\outside", true}, {"MISSING", false},
    };

    CDlgTemplateMgr dlg;
    // Has to come before the dialog opens, because the tree is filled from this folder by the time
    // the first step runs.
    dlg.SetTemplateFolder(CStringA(folder.string().c_str()));
    MessageBoxRecorder boxes;
    std::vector<std::string> top;
    std::vector<std::string> entries;
    std::vector<std::size_t> boxesAfter;
    std::vector<int> listed;
    Run(dlg, [&] {
        CTreeCtrl& tree = dlg.GetTree();
        top = Texts(tree, TVI_ROOT);
        HTREEITEM good = Child(tree, TVI_ROOT, "GOOD_TEMPLATE");
        entries = Texts(tree, good);
        for (const Case& c : cases) {
            tree.SelectItem(Child(tree, good, c.entry));
            // A running total, not the messages of this entry alone; the checks below count up in
            // the same way.
            boxesAfter.push_back(boxes.Boxes().size());
            listed.push_back(dlg.GetList().GetItemCount());
        }
    });
    // "House_Template" lacks "TEMPLATE" in upper case; the broken and the foreign lists are
    // listed without entries (the loader said why, once each).
    EXPECT_EQ(top, (std::vector<std::string>{"BROKEN_TEMPLATE", "GOOD_TEMPLATE", "OTHER_TEMPLATE"}));
    EXPECT_EQ(entries, (std::vector<std::string>{"../../outside", "/etc/passwd", "LINK", "..\\..\\outside", "MISSING"}));
    // Starts at the two messages of the lists that failed to load. The cases then bring the total
    // to 3, 4, 5, 6 and again 6, because MISSING has a proper name and merely no folder.
    std::size_t expected = 2;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].entry);
        if (cases[i].refused) ++expected;
        EXPECT_EQ(boxesAfter[i], expected);
        EXPECT_EQ(listed[i], 0);
    }
    // Boxes 0 and 1 come from loading, so index 2 is the refusal of "../../outside".
    EXPECT_NE(boxes.Boxes()[2].text.find("outside the template folder"), std::string::npos);
    EXPECT_EQ(Snapshot(root), before);

    // A missing template folder: an empty tree, no message.
    CDlgTemplateMgr missing;
    missing.SetTemplateFolder(CStringA((root / "absent").string().c_str()));
    // Drops the six messages of the first dialog, so that the check at the end speaks only for the
    // second.
    boxes.Clear();
    // Starts at 1 so that the 0 expected below can only come from the tree.
    std::size_t count = 1;
    Run(missing, [&] { count = missing.GetTree().GetCount(); });
    EXPECT_EQ(count, 0u);
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST(TemplateMgrPartFolder, InsideTheTemplateFolderOnly)
{
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    struct Case {
        const char* entry;
        bool ok;
    };
    // The path is judged by its form: "CHOSEOK" passes though the temporary folder is empty. Inner
    // separators are fine, while a path that climbs out, a leading slash or backslash and an empty
    // name are not.
    const Case cases[] = {
        {"CHOSEOK", true}, {"a b", true},   {"sub/inner", true}, {"..", false}, {"a/../../x", false},
        {"/tmp", false},   {"\\tmp", false}, {"", false},         {"..\\x", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        std::string path;
        std::string error;
        EXPECT_EQ(CDlgTemplateMgr::PartFolderOf(folder, c.entry, path, error), c.ok);
        // The error text is filled exactly when the call refuses.
        EXPECT_EQ(error.empty(), c.ok);
        if (c.ok) {
            // Searching backwards from position 0 can match only at the start, so 0 means the path
            // begins with the part folder.
            EXPECT_EQ(path.rfind(folder + "/Template_Part/", 0), 0u);
        }
    }
}

TEST_F(TemplateMgrTest, TheTemplateCommandHasTheDocumentLoadTheChosenStructure)
{
    viewtest::DocAndView env;
    if (!env.HasViewer()) GTEST_SKIP() << "no X display";
    env.Show();
    MessageBoxRecorder boxes;
    CZorvInputScript script;
    script.Do([] {
        // The dialog is the active window: apply the foundation and press OK.
        auto* dlg = dynamic_cast<CDlgTemplateMgr*>(CWnd::FromHandlePermanent(GetParent(GetFocus())));
        if (!dlg) dlg = dynamic_cast<CDlgTemplateMgr*>(CWnd::FromHandlePermanent(GetFocus()));
        ASSERT_NE(dlg, nullptr);
        CTreeCtrl& tree = dlg->GetTree();
        HTREEITEM gujo = tree.GetChildren(TVI_ROOT).front();
        tree.SelectItem(tree.GetChildren(gujo).front()); // CHOSEOK
        // The list shows the files in reverse name order: row 0 is CHOSEOK1.ifc and row 1 the
        // foundation.
        dlg->GetList().SetItemState(1, LVIS_SELECTED, LVIS_SELECTED); // CHOSEOK0.ifc
        dlg->OnApplyPart();
        // Unlike the fixture's Run, this presses OK by its command, so the dialog closes the way a
        // user would close it.
        dlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
    env.view->OnTemplateManager();
    // The streamed text is evaluated only when the check fails, so front() is not reached on an
    // empty list.
    EXPECT_TRUE(boxes.Boxes().empty()) << boxes.Boxes().front().text;
    ASSERT_NE(env.doc->GetTemplate(), nullptr);
    void* table = nullptr;
    // The foundation alone selects 01.xml, and the tables are keyed by that file name. Only its
    // presence matters here, not the pointer returned.
    EXPECT_TRUE(env.doc->GetParameterTables()->Lookup(CStringA("01.xml"), table));
    EXPECT_FALSE(env.doc->GetTemplate()->IsEmpty());
}
