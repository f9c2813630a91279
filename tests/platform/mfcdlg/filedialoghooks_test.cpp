// A file dialog while it is open: its frame and child window, windows added to the frame when it
// starts, and the folder and file-name changes the chooser reports.
#include <gtest/gtest.h>

#include "dlgtestenv.h"
#include "mfcui/cfiledialog.h"
#include "mfcui/zorvmodal.h"

#include <string>
#include <vector>

namespace {

class CWatchingFileDialog : public CFileDialog {
public:
    CWatchingFileDialog() : CFileDialog(TRUE, "qdx", nullptr, OFN_HIDEREADONLY, "Drawing (*.qdx)|*.qdx||") {}

    std::vector<std::string> events;
    HWND frameAtInit = nullptr;
    RECT frameClient{};
    HWND added = nullptr;

protected:
    BOOL OnInitDialog() override
    {
        CWnd* frame = GetParent();
        frameAtInit = frame ? frame->m_hWnd : nullptr;
        if (frame) {
            frame->GetClientRect(&frameClient);
            frame->MoveWindow(0, 0, frameClient.right + 200, frameClient.bottom + 32);
            added = DlgTestPlainWindow(frame->m_hWnd, WS_CHILD | WS_VISIBLE, frameClient.right, 33, 185,
                frameClient.bottom - 123, 8106);
        }
        events.push_back("init");
        return TRUE;
    }
    void OnFolderChange() override { events.push_back("folder"); }
    void OnFileNameChange() override
    {
        events.push_back(std::string("file ") + GetPathName().GetString() + " ext " + GetFileExt().GetString());
    }
};

class FileDialogHooksTest : public ::testing::Test {
protected:
    void SetUp() override { DlgTestApp(); }
};

TEST_F(FileDialogHooksTest, TheFrameIsTheParentAndTakesWindowsAtInit)
{
    CZorvModalScript script;
    HWND chooser = nullptr;
    HWND chooserParent = nullptr;
    RECT frameWindow{};
    HWND addedAtBrowse = nullptr;
    CWatchingFileDialog dlg;
    script.ChooseFile("/tmp/plan.qdx", [&](CZorvFileDialogSite& site) {
        chooser = site.ChooserWindow();
        chooserParent = ::GetParent(chooser);
        ::GetWindowRect(::GetParent(chooser), &frameWindow);
        addedAtBrowse = ::GetDlgItem(::GetParent(chooser), 8106);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    ASSERT_NE(dlg.frameAtInit, nullptr);
    EXPECT_EQ(dlg.frameClient.right, CFileDialog::FrameWidth());
    EXPECT_EQ(dlg.frameClient.bottom, CFileDialog::kFrameHeight);
    // While the chooser runs, the dialog's own window sits in the frame, which has grown.
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooserParent, dlg.frameAtInit);
    EXPECT_EQ(frameWindow.right - frameWindow.left, CFileDialog::FrameWidth() + 200);
    EXPECT_EQ(addedAtBrowse, dlg.added);
    // Afterwards the windows are gone, the name chosen kept.
    EXPECT_FALSE(::IsWindow(chooser));
    EXPECT_FALSE(::IsWindow(dlg.frameAtInit));
    EXPECT_FALSE(::IsWindow(dlg.added));
    EXPECT_EQ(dlg.m_hWnd, nullptr);
    EXPECT_STREQ(dlg.GetPathName().GetString(), "/tmp/plan.qdx");
    EXPECT_EQ(dlg.events, std::vector<std::string>{"init"});
}

TEST_F(FileDialogHooksTest, FolderAndFileNameChangesReachTheDialog)
{
    CZorvModalScript script;
    script.ChooseFile("", [](CZorvFileDialogSite& site) {
        site.SelectionChanged("/data/a.QDX");
        site.FolderChanged();
        site.SelectionChanged("/data/sub/notes.txt");
    });
    CWatchingFileDialog dlg;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    const std::vector<std::string> expected{
        "init", "file /data/a.QDX ext QDX", "folder", "file /data/sub/notes.txt ext txt"};
    EXPECT_EQ(dlg.events, expected);
    // Cancelled: the selection seen while browsing is not the answer.
    EXPECT_STREQ(dlg.GetPathName().GetString(), "");
}

TEST_F(FileDialogHooksTest, APlainQuestionIsAnsweredWithoutBrowsing)
{
    // A script that browses, given a request without a site (the framework's own open prompt),
    // answers without browsing.
    CZorvModalScript script;
    bool browsed = false;
    script.ChooseFile("/tmp/x.qdx", [&](CZorvFileDialogSite&) { browsed = true; });
    ZorvFileDialogRequest request;
    std::string path;
    EXPECT_TRUE(CZorvModal::FileDialog(request, path));
    EXPECT_EQ(path, "/tmp/x.qdx");
    EXPECT_FALSE(browsed);
}

} // namespace
