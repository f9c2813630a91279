// The IFC Tree pane's dialog with a sample template: layout, the parameter grid labelled from the
// term database, refused and accepted edits, and relabelling.
#include "app/panes/dlgproperty.h"
#include "app/panes/propertygridxml.h"
#include "app/res/resource.h"
#include "shell/parameter.h"
#include "shell/parametertable.h"
#include "parametric/template.h"
#include "msxml/xmldomdocument.h"
#include "msxml/xmldomnode.h"
#include "msxml/xmldomnodelist.h"
#include "panestestenv.h"
#include "shell/messagebox.h"
#include "win/zorvinput.h"
#include "win/zorvinputscript.h"
#include "winhost/zorvhostwidget.h"

#include <BRepBndLib.hxx>
#include <Bnd_Box.hxx>
#include <QCoreApplication>
#include <QDir>
#include <QPixmap>
#include <QKeyEvent>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// Some results arrive only through posted events, so the callers choose how many passes to run
// before they look at the pane.
void PumpQtRounds(int rounds)
{
    for (int i = 0; i < rounds; ++i) QCoreApplication::processEvents();
}

// RECT has no comparison of its own, and as text a failed check prints all four edges at once.
std::string Str(const RECT& r)
{
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " +
           std::to_string(r.bottom) + ")";
}

// Gives the window's place in the parent's client coordinates, by way of the screen, so the
// expected values don't depend on where the pane stands.
std::string RectIn(const CWnd& wnd, const CWnd& parent)
{
    RECT r{};
    wnd.GetWindowRect(&r);
    parent.ScreenToClient(&r);
    return Str(r);
}

// The width along x of everything the template shows.
double ShownWidth(const CTemplate& tpl)
{
    std::vector<TopoDS_Shape> shapes;
    tpl.CollectShapes(shapes);
    Bnd_Box box;
    for (const TopoDS_Shape& s : shapes)
        if (!s.IsNull()) BRepBndLib::Add(s, box);
    // Without a single usable shape the box stays void, and asking a void box for its corners
    // raises an exception, so the width is given as 0.
    if (box.IsVoid()) return 0.0;
    double x0, y0, z0, x1, y1, z1;
    box.Get(x0, y0, z0, x1, y1, z1);
    return x1 - x0;
}

// A null parent gives null, so lookups can be nested without checks between them. Of several
// children with the same name the first is returned.
CMFCPropertyGridProperty* SubNamed(CMFCPropertyGridProperty* parent, const std::string& name)
{
    for (int i = 0; parent && i < parent->GetSubItemsCount(); ++i)
        if (parent->GetSubItem(i)->GetName() == name) return parent->GetSubItem(i);
    return nullptr;
}

// Fixture with a live 320 by 640 pane, one template and the map of its parameter tables.
// LoadSample connects them: the template is loaded with the tables, built, and handed to the
// dialog, which fills its grid. Tests then edit a row through the real in-place editor and compare
// the grid, the table and the built shapes.
class DlgPropertyTemplateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PanesTestApp();
        ZorvResetWindowState();
        ASSERT_TRUE(m_parent.Create(nullptr, L"pane", WS_VISIBLE, RECT{0, 0, 320, 640}, nullptr, 0));
        m_host = std::make_unique<CZorvHostWidget>(m_parent.m_hWnd);
        m_host->show();
        ASSERT_TRUE(m_dlg.Create(IDD_IFC_TREE, &m_parent));
        m_dlg.ShowWindow(SW_SHOW);
        m_dlg.MoveWindow(0, 0, 320, 640, TRUE);
        PumpQtRounds(2);
    }
    void TearDown() override
    {
        // Both handlers are static and the tests install lambdas that refer to their own local
        // variables, so they are cleared before the teardown can trigger anything.
        CPropertyGridXML::SetErrorViewHandler(nullptr);
        CPropertyGridXML::SetRedisplayHandler(nullptr);
        m_dlg.DestroyWindow();
        m_parent.DestroyWindow();
        m_host.reset();
        PumpQtRounds(3);
        ZorvResetWindowState();
        m_tpl.RemoveAll();
        // The map holds untyped pointers and does not delete what they point at. The tables were
        // created in LoadSample, and they go only after the template that was loaded with them has
        // been emptied.
        for (const auto& entry : m_tables) delete static_cast<CParameterTable*>(entry.value);
    }

    void LoadSample(const char* file)
    {
        MessageBoxRecorder boxes;
        const CStringA folder((std::string(ZORV_SOURCE_DIR) + "/data/Sample/01_zud").c_str());
        m_tpl.SetName(file);
        // The table is entered under the file's name before the load, which receives the whole
        // map.
        m_tables.SetAt(CStringA(file), new CParameterTable());
        ASSERT_TRUE(CTemplate::Load(&m_tpl, folder, file, &m_tables));
        m_tpl.Build(nullptr);
        // The dialog only borrows the template and the tables; both must be set before the fill
        // reads them.
        m_dlg.m_pTemplate = &m_tpl;
        m_dlg.m_pParameterTables = &m_tables;
        m_dlg.m_bExpanded = FALSE;
        m_dlg.FillTemplateProperties();
        PumpQtRounds(2);
    }

    // Walks from the top property to file, group and label. The file level uses the name the grid
    // shows, "01_GUJO" for "01_GUJO_Template.xml". Null if one of the levels is missing.
    CMFCPropertyGridProperty* Row(const char* file, const char* group, const char* label)
    {
        CMFCPropertyGridCtrl* grid = m_dlg.GetGrid();
        if (grid->GetPropertyCount() < 1) return nullptr;
        return SubNamed(SubNamed(SubNamed(grid->GetProperty(0), file), group), label);
    }

    // Null when no editor is open, or when the open one is not a line edit.
    QLineEdit* Editor() { return qobject_cast<QLineEdit*>(m_dlg.GetTab().m_wndGrid.GetInPlaceWidget()); }

    // Types `text` into the open editor and presses Enter.
    void Commit(const char* text)
    {
        QLineEdit* editor = Editor();
        ASSERT_NE(editor, nullptr);
        editor->setText(QString::fromUtf8(text));
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        // sendEvent delivers the key at once, so all that Enter causes, including a modal error
        // view, happens inside this call. A test that expects such a view has to queue its script
        // before calling Commit.
        QCoreApplication::sendEvent(editor, &press);
        PumpQtRounds(2);
    }

    CWnd m_parent;
    std::unique_ptr<CZorvHostWidget> m_host;
    CDlgProperty m_dlg;
    CTemplate m_tpl;
    CMapStringToPtr m_tables;
};

} // namespace

TEST_F(DlgPropertyTemplateTest, LayoutSplitsTheHeightInHalves)
{
    // Client 320 x 640: inset 3; mid = (640 - 3) / 2 = 318.
    EXPECT_EQ(RectIn(m_dlg.GetTree(), m_dlg), Str(RECT{3, 3, 317, 318}));
    // The splitter takes the five pixels from 318 to 323, and the tab gets the rest down to 640 -
    // 3 = 637.
    EXPECT_EQ(RectIn(m_dlg.GetSplitter(), m_dlg), Str(RECT{3, 318, 317, 323}));
    EXPECT_EQ(RectIn(m_dlg.GetTab(), m_dlg), Str(RECT{3, 323, 317, 637}));
    // The grid fills the tab below its headers.
    ASSERT_NE(m_dlg.GetGrid()->GetSafeHwnd(), nullptr);
    // These are coordinates within the tab, which is 314 wide and 314 high: 314 - 3 = 311 on the
    // right and at the bottom, with the headers above 30.
    EXPECT_EQ(RectIn(*m_dlg.GetGrid(), m_dlg.GetTab()), Str(RECT{3, 30, 311, 311}));
    EXPECT_EQ(m_dlg.GetTab().GetItemText(0), CStringA("Properties"));
    EXPECT_FALSE(m_dlg.GetGrid()->IsHeaderCtrl());
    EXPECT_TRUE(m_dlg.GetGrid()->IsDescriptionArea());
    EXPECT_TRUE(m_dlg.GetGrid()->IsMarkModifiedProperties());

    // A resize puts the split back at half the height.
    m_dlg.MoveWindow(0, 0, 300, 403, TRUE);
    // Here the middle is (403 - 3) / 2 = 200, the tab starts at 205 and ends at 403 - 3 = 400; the
    // right edge is 300 - 3 = 297.
    EXPECT_EQ(RectIn(m_dlg.GetTree(), m_dlg), Str(RECT{3, 3, 297, 200}));
    EXPECT_EQ(RectIn(m_dlg.GetTab(), m_dlg), Str(RECT{3, 205, 297, 400}));
}

TEST_F(DlgPropertyTemplateTest, GridShowsAttributesFileGroupAndTermLabels)
{
    LoadSample("01_GUJO_Template.xml");
    CMFCPropertyGridCtrl* grid = m_dlg.GetGrid();
    ASSERT_EQ(grid->GetPropertyCount(), 1);
    EXPECT_STREQ(grid->GetProperty(0)->GetName(), "Attributes");
    CMFCPropertyGridProperty* file = SubNamed(grid->GetProperty(0), "01_GUJO");
    ASSERT_NE(file, nullptr);
    CMFCPropertyGridProperty* group = SubNamed(file, "구조부");
    ASSERT_NE(group, nullptr);
    EXPECT_FALSE(group->IsExpanded());
    // Rows in Korean, "display name(name)", with their values; the part's group is there too.
    struct Case {
        const char* label;
        const char* value;
    };
    const Case cases[] = {{"정면 칸 너비(칸너비)", "2400"}, {"측면 칸 깊이(측면칸)", "2400"},
                          {"기둥 높이(기둥높이)", "2700"}, {"기둥 지름(기둥지름)", "300"},
                          {"도리 지름(도리지름)", "300"}};
    ASSERT_EQ(group->GetSubItemsCount(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_STREQ(group->GetSubItem(i)->GetName(), cases[i].label);
        EXPECT_EQ(group->GetSubItem(i)->GetValue().strVal, cases[i].value);
        EXPECT_TRUE(group->GetSubItem(i)->IsEnabled());
    }
    CMFCPropertyGridProperty* part = SubNamed(file, "초석");
    ASSERT_NE(part, nullptr);
    ASSERT_EQ(part->GetSubItemsCount(), 1);
    EXPECT_STREQ(part->GetSubItem(0)->GetName(), "초석 지름(초석지름)");

    // English relabels in place, groups too; a new fill labels in Korean again.
    m_dlg.SetLanguage(0);
    // The pointers taken before the language change are used again on purpose: relabelling has to
    // rename the existing properties and leave their values alone.
    EXPECT_STREQ(group->GetName(), "Structure");
    EXPECT_STREQ(group->GetSubItem(0)->GetName(), "Bay width(칸너비)");
    EXPECT_STREQ(part->GetSubItem(0)->GetName(), "Foundation stone diameter(초석지름)");
    EXPECT_EQ(group->GetSubItem(0)->GetValue().strVal, "2400");
    m_dlg.SetLanguage(1);
    EXPECT_STREQ(group->GetName(), "구조부");
    EXPECT_STREQ(group->GetSubItem(0)->GetName(), "정면 칸 너비(칸너비)");
    m_dlg.SetLanguage(0);
    // English is set just before, so Korean labels after this fill show that the fill does not
    // keep the chosen language.
    m_dlg.FillTemplateProperties();
    // The row is looked up afresh, because pointers from before the fill need not be valid after
    // it.
    EXPECT_NE(Row("01_GUJO", "구조부", "정면 칸 너비(칸너비)"), nullptr);
}

TEST_F(DlgPropertyTemplateTest, Screenshot)
{
    // Run with ZORV_SCREENSHOT=<folder> to look at the pane: "ifc-tree-pane.png".
    const char* folder = std::getenv("ZORV_SCREENSHOT");
    // Without the variable the test is skipped, so an ordinary run writes no picture.
    if (!folder) GTEST_SKIP() << "ZORV_SCREENSHOT not set";
    LoadSample("01_GUJO_Template.xml");
    m_dlg.MoveWindow(0, 0, 320, 640, TRUE);
    m_dlg.GetTree().InsertItem("(the model tree)");
    if (CMFCPropertyGridProperty* file = SubNamed(m_dlg.GetGrid()->GetProperty(0), "01_GUJO"))
        if (CMFCPropertyGridProperty* group = SubNamed(file, "구조부")) group->Expand(TRUE);
    m_dlg.GetGrid()->SetCurSel(Row("01_GUJO", "구조부", "정면 칸 너비(칸너비)"));
    PumpQtRounds(5);
    // Saving a pixmap does not create folders, so the target folder is made first.
    QDir().mkpath(folder);
    EXPECT_TRUE(m_host->grab().save(QDir(folder).filePath("ifc-tree-pane.png")));
}

TEST_F(DlgPropertyTemplateTest, OutOfRangeEditIsRefusedWithTheErrorViewAndKeepsTheOldText)
{
    LoadSample("01_GUJO_Template.xml");
    CMFCPropertyGridProperty* row = Row("01_GUJO", "구조부", "정면 칸 너비(칸너비)");
    ASSERT_NE(row, nullptr);
    int redisplays = 0;
    CPropertyGridXML::SetRedisplayHandler([&] { ++redisplays; });
    const double widthBefore = ShownWidth(m_tpl);

    ASSERT_TRUE(m_dlg.GetGrid()->EditItem(row));
    // This text stays if the view never opens or its edit box is not found, and the comparison
    // below then fails with a readable reason.
    std::string shown = "(no error view)";
    CZorvInputScript script;
    // Runs while the error view is open inside Commit. An ASSERT that fails in here leaves only
    // the lambda, not the test.
    script.Do([&] {
        // The error view's OK has the focus; its edit box holds the messages.
        CWnd* focus = CWnd::GetFocus();
        ASSERT_NE(focus, nullptr);
        EXPECT_EQ(focus->GetDlgCtrlID(), IDOK);
        // The edit box is a sibling of the focused OK button, so it is looked up through the
        // button's parent.
        HWND edit = ::GetDlgItem(::GetParent(focus->m_hWnd), IDC_ERROR_EDIT);
        ASSERT_NE(edit, nullptr);
        CStringW text;
        CWnd::FromHandle(edit)->GetWindowText(text);
        shown = CStringA(text).GetString();
    });
    // Enter presses the focused OK button; Commit cannot return until the view has closed.
    script.Key(nullptr, VK_RETURN);
    Commit("4000");

    EXPECT_EQ(shown, "[칸너비 = 4000] this valid data range is 1800~3600\r\n");
    // The editor stays open with the old text; nothing was applied.
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(Editor()->text().toStdString(), "2400");
    EXPECT_EQ(m_dlg.GetGrid()->GetEditedProperty(), row);
    EXPECT_EQ(row->GetValue().strVal, "2400");
    // LoadSample entered a single table, so the first entry of the map is the one for this file.
    auto* table = static_cast<CParameterTable*>(m_tables.begin()->value);
    CParameter* parameter = table->FindParameter("칸너비");
    ASSERT_NE(parameter, nullptr);
    EXPECT_EQ(parameter->m_strExpression, CStringA("2400"));
    // A refusal must leave no trace in the table: the expression keeps its old text and the edit
    // value is empty again.
    EXPECT_TRUE(parameter->m_strEditValue.IsEmpty());
    EXPECT_EQ(redisplays, 0);
    // Building again brings out a refused value that had slipped into the table, since the house
    // would then change its width.
    m_tpl.Build(nullptr);
    EXPECT_DOUBLE_EQ(ShownWidth(m_tpl), widthBefore);
    // The refusal left the editor open; FALSE closes it without taking over its text.
    m_dlg.GetGrid()->EndEditItem(FALSE);
}

TEST_F(DlgPropertyTemplateTest, InRangeEditIsCommittedAndRebuildsTheModel)
{
    LoadSample("01_GUJO_Template.xml");
    CMFCPropertyGridProperty* row = Row("01_GUJO", "구조부", "정면 칸 너비(칸너비)");
    ASSERT_NE(row, nullptr);
    int redisplays = 0;
    // The pane only asks for a redisplay. The rebuild happens in this handler, so the width
    // measured after the commit depends on it, and the counter shows that it ran exactly once.
    CPropertyGridXML::SetRedisplayHandler([&] {
        ++redisplays;
        m_tpl.Build(nullptr);
    });
    std::vector<std::string> refused;
    // Collects the messages of a refusal, so an empty list afterwards means that the value was
    // accepted.
    CPropertyGridXML::SetErrorViewHandler([&](const std::vector<std::string>& m) { refused = m; });
    // A bounding box can be slightly larger than its shapes, but that margin largely cancels out
    // in a difference of two widths: going from 2400 to 3000 adds 3 x 600 = 1800.
    const double widthBefore = ShownWidth(m_tpl);

    ASSERT_TRUE(m_dlg.GetGrid()->EditItem(row));
    Commit("3000");
    EXPECT_TRUE(refused.empty());
    EXPECT_EQ(redisplays, 1);
    // An accepted value closes the editor, whereas a refused or an unchanged one leaves it open on
    // the same row.
    EXPECT_EQ(m_dlg.GetGrid()->GetEditedProperty(), nullptr);
    EXPECT_EQ(row->GetValue().strVal, "3000");
    EXPECT_TRUE(row->IsModified());
    auto* table = static_cast<CParameterTable*>(m_tables.begin()->value);
    EXPECT_EQ(table->FindParameter("칸너비")->m_strExpression, CStringA("3000"));
    // Four bays of columns and stones: the house is three bay widths wider by 600 each.
    EXPECT_NEAR(ShownWidth(m_tpl) - widthBefore, 3 * 600.0, 1.0);

    // An unchanged text applies nothing and keeps the editor open.
    ASSERT_TRUE(m_dlg.GetGrid()->EditItem(row));
    Commit("3000");
    EXPECT_EQ(redisplays, 1);
    EXPECT_EQ(m_dlg.GetGrid()->GetEditedProperty(), row);
    // The unchanged text left the editor open, so it is closed here before the windows are
    // destroyed.
    m_dlg.GetGrid()->EndEditItem(FALSE);
}

namespace {

// Feeds the ATTRIBUTE children of the root to the table, so a test can state its parameters in one
// line: <W min='0' max='500'>100</W> becomes a parameter W with the expression 100 and that range.
// Other children are passed over.
void ReadXml(CParameterTable& table, const std::string& xml)
{
    IXMLDOMDocument2 doc;
    ASSERT_TRUE(doc.loadXML(xml)) << xml;
    auto children = doc.documentElement()->childNodes();
    while (auto node = children->nextNode())
        if (node->nodeName() == "ATTRIBUTE") table.ReadAttributes(node);
}

// Records the updates a template would get.
class CUpdateRecorder : public CJexObject {
public:
    // Keeps name and table in the order of the calls, so a test can check the number of updates as
    // well as their sequence. The table pointers are borrowed.
    void Update(CStringA name, CParameterTable* table) override { updates.emplace_back(name, table); }
    std::vector<std::pair<CStringA, CParameterTable*>> updates;
};

} // namespace

TEST(PropertyGridXMLTables, AValueIsCommittedInEveryTableOrInNone)
{
    // Both files hold "W"; the second allows less. The first file's table comes first.
    CParameterTable wide, narrow;
    ReadXml(wide, "<R><ATTRIBUTE name='A'><W min='0' max='1000'>100</W></ATTRIBUTE></R>");
    // H depends on W, so changing W also moves H: it starts at 100 / 100 = 1 and may not exceed 9.
    ReadXml(narrow, "<R><ATTRIBUTE name='B'><W min='0' max='500'>100</W><H min='0' max='9'>W/100</H></ATTRIBUTE></R>");
    CMapStringToPtr tables;
    tables.SetAt("a_Template.xml", &wide);
    tables.SetAt("b_Template.xml", &narrow);
    CUpdateRecorder object;

    // Refused by the second table: the first keeps nothing either, nothing is updated.
    EXPECT_FALSE(CPropertyGridXML::ApplyToTables(&tables, &object, "W", "800"));
    // 800 fits the range of the first table, up to 1000, but not that of the second, up to 500.
    // The first table may therefore not commit before the second has agreed.
    EXPECT_EQ(wide.FindParameter("W")->m_strExpression, CStringA("100"));
    EXPECT_TRUE(wide.FindParameter("W")->m_strEditValue.IsEmpty());
    EXPECT_EQ(narrow.FindParameter("W")->m_strExpression, CStringA("100"));
    EXPECT_TRUE(narrow.FindParameter("W")->m_strEditValue.IsEmpty());
    EXPECT_TRUE(object.updates.empty());

    // Refused because another parameter leaves its range (H = W / 100 > 9).
    EXPECT_FALSE(CPropertyGridXML::ApplyToTables(&tables, &object, "W", "1000"));
    EXPECT_EQ(wide.FindParameter("W")->m_strExpression, CStringA("100"));

    // Accepted by both: both committed, the object updated once per table, in order.
    EXPECT_TRUE(CPropertyGridXML::ApplyToTables(&tables, &object, "W", "400"));
    // 400 is within both ranges and gives H = 400 / 100 = 4, below its limit of 9, so nothing
    // stands in the way of the commit.
    EXPECT_EQ(wide.FindParameter("W")->m_strExpression, CStringA("400"));
    EXPECT_EQ(narrow.FindParameter("W")->m_strExpression, CStringA("400"));
    ASSERT_EQ(object.updates.size(), 2u);
    // The updates have to follow the order of the tables in the map, each with its own table.
    EXPECT_EQ(object.updates[0].second, &wide);
    EXPECT_EQ(object.updates[1].second, &narrow);
    EXPECT_EQ(object.updates[0].first, CStringA("W"));
    // The tables are local variables, so the map just lets go of their addresses and nothing is
    // deleted.
    tables.RemoveAll();
}
