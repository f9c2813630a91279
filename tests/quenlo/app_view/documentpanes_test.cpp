// What the document asks of the panes while it loads templates (no display needed).
#include "app/documentpanes.h"
#include "app/ifcbrowserdoc.h"

#include "parametric/template.h"
#include "shell/messagebox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// ZORV_FIXTURES is a macro the build must define as a string; it is the root of the fixture files.
const std::string kTemplates = std::string(ZORV_FIXTURES) + "/templates";

// Stands in for the real panes: each call is stored in order, so a test can count refreshes and
// check their arguments. The stored pointers are borrowed from the document and may only be
// compared while it lives.
struct RecordingPanes : CQerdDocumentPanes {
    struct Fill {
        CTemplate* tpl;
        CMapStringToPtr* tables;
        BOOL expanded;
    };
    std::vector<Fill> fills;
    std::vector<std::string> xmlShown;
    void FillTemplateProperties(CTemplate* tpl, CMapStringToPtr* tables, BOOL expanded) override
    {
        fills.push_back({tpl, tables, expanded});
    }
    void LoadXml(const CString& path) override { xmlShown.push_back(path.Str()); }
};

// Registers the recorder by address for one scope and clears it on the way out, so later tests do
// not reach a dead object. Declare it before the document: locals are destroyed in reverse, so the
// document goes while the recorder is still installed.
struct InstalledPanes {
    RecordingPanes panes;
    InstalledPanes() { QerdSetDocumentPanes(&panes); }
    ~InstalledPanes() { QerdSetDocumentPanes(nullptr); }
};

} // namespace

TEST(DocumentPanes, LoadingATemplateRefreshesThePropertiesAndTheXmlWindow)
{
    InstalledPanes installed;
    CQerdIfcBrowserDoc doc{Handle(Graphic3d_GraphicDriver)()};
    // The document lives on the stack, so the framework must not delete it.
    doc.m_bAutoDelete = FALSE;
    MessageBoxRecorder boxes;

    doc.UpdatePanes(); // no template yet: nothing
    EXPECT_TRUE(installed.panes.fills.empty());

    ASSERT_TRUE(doc.LoadTemplate(kTemplates.c_str(), "post.xml"));
    ASSERT_EQ(installed.panes.fills.size(), 1u);
    EXPECT_EQ(installed.panes.fills[0].tpl, doc.GetTemplate());
    EXPECT_EQ(installed.panes.fills[0].tables, doc.GetParameterTables());
    EXPECT_FALSE(installed.panes.fills[0].expanded); // no active view
    ASSERT_EQ(installed.panes.xmlShown.size(), 1u);
    EXPECT_EQ(std::filesystem::path(installed.panes.xmlShown[0]).filename(), "post.xml");

    // A file that cannot be read refreshes nothing.
    EXPECT_FALSE(doc.LoadTemplate(kTemplates.c_str(), "broken.xml"));
    // Both counts still stand at 1 from post.xml, so the failed load reached neither pane.
    EXPECT_EQ(installed.panes.fills.size(), 1u);
    EXPECT_EQ(installed.panes.xmlShown.size(), 1u);
}

TEST(DocumentPanes, EmptyTemplateFileBecomesOneMemberNamedUpToTheFirstDot)
{
    const auto dir = std::filesystem::temp_directory_path() / "quenlo_view_empty_part";
    std::filesystem::create_directories(dir);
    // The unnamed stream is destroyed at the end of this statement, which closes the file before
    // LoadTemplate reads it.
    std::ofstream(dir / "Roof.part.xml") << "<?xml version=\"1.0\"?>\n<Zed-Ev_PARAMETRICS/>\n";
    {
        CQerdIfcBrowserDoc doc{Handle(Graphic3d_GraphicDriver)()};
        doc.m_bAutoDelete = FALSE;
        MessageBoxRecorder boxes;
        ASSERT_TRUE(doc.LoadTemplate(dir.string().c_str(), "Roof.part.xml"));
        void* member = nullptr;
        EXPECT_TRUE(doc.GetTemplate()->GetMembers().Lookup(CStringA("Roof"), member));
        EXPECT_EQ(doc.GetTemplate()->GetMembers().GetCount(), 1);
    }
    std::filesystem::remove_all(dir);
}
