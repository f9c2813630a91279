// ZorvDraw's File > Save onto a read-only drawing or a folder: the file or folder is left as it
// was, the user is told and may save the drawing under another name. Saving through a link writes
// the drawing it names.
#include "zorvdrawhostfixture.h"
#include "zorvdrawdoc.h"

#include "mfcui/afxres.h"
#include "mfcui/zorvmodal.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using ZorvDrawSaveTest = ZorvDrawHostFixture;

// Reads the whole file in binary mode, so the bytes compare exactly, with no newline translation.
// A file that can't be opened gives an empty string, so two unreadable files would compare equal.
std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Both cases share one document, and their order matters: declining leaves its path at plan.qdx,
// so the second File > Save meets the read-only file again. Saving under the other name first
// would move the document to plan-copy.qdx.
TEST_F(ZorvDrawSaveTest, AReadOnlyDrawingIsKeptAndSaveAsOffered)
{
    Start({"--sample"});
    auto* doc = dynamic_cast<CZorvDrawDoc*>(view->GetDocument());
    ASSERT_NE(doc, nullptr);
    const std::string path = m_dir.filePath("plan.qdx").toStdString();
    const std::string other = m_dir.filePath("plan-copy.qdx").toStdString();
    ASSERT_TRUE(doc->DoSave(path.c_str()));
    const std::string before = FileBytes(path);
    // Replaces the whole permission set, so the owner's write bit goes too.
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                           std::filesystem::perms::others_read);

    struct Case {
        const char* what;
        bool saveAs;
    } cases[] = {{"declined", false}, {"saved under another name", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts modified, so the flag afterwards tells whether a save took place.
        doc->SetModifiedFlag(TRUE);
        CZorvModalScript script;
        // The answers are queued before the command is sent, because SendMessage returns only once
        // the command and its boxes are done.
        script.AnswerBox(c.saveAs ? IDYES : IDNO);
        // A file choice is queued only after Yes; after No it would stay unused and fail the check
        // for unanswered entries.
        if (c.saveAs) script.ChooseFile(other);
        frame->SendMessage(WM_COMMAND, ID_FILE_SAVE, 0);
        EXPECT_TRUE(script.Unanswered().empty());
        ASSERT_EQ(script.Boxes().size(), 1u);
        EXPECT_NE(script.Boxes()[0].text.find("read-only"), std::string::npos) << script.Boxes()[0].text;
        EXPECT_NE(script.Boxes()[0].text.find("another name"), std::string::npos);
        // The low four bits hold the button set; the mask drops icon flags, so 0x34 (MB_YESNO with
        // a warning icon) gives 4.
        EXPECT_EQ(script.Boxes()[0].type & 0xFu, static_cast<UINT>(MB_YESNO));
        EXPECT_EQ(FileBytes(path), before);
        EXPECT_FALSE(std::filesystem::exists(m_dir.filePath("plan.bak").toStdString()));
        EXPECT_EQ(script.FileRequests().size(), c.saveAs ? 1u : 0u);
        if (c.saveAs) {
            EXPECT_TRUE(std::filesystem::exists(other));
            EXPECT_EQ(std::string(doc->GetPathName().GetString()), other);
            EXPECT_FALSE(doc->IsModified());
        } else {
            EXPECT_EQ(std::string(doc->GetPathName().GetString()), path);
            EXPECT_TRUE(doc->IsModified());
        }
    }
}

TEST_F(ZorvDrawSaveTest, AFolderIsLeftAloneAndALinkIsWrittenThrough)
{
    Start({"--sample"});
    auto* doc = dynamic_cast<CZorvDrawDoc*>(view->GetDocument());
    ASSERT_NE(doc, nullptr);
    const std::string folder = m_dir.filePath("plans.qdx").toStdString();
    const std::string other = m_dir.filePath("plan.qdx").toStdString();
    // The inner folder makes plans.qdx non-empty, so its survival shows that the contents were
    // kept too.
    std::filesystem::create_directories(folder + "/old");
    {
        CZorvModalScript script;
        // The replies follow the order of the dialogs: the folder, Yes to the box, then a usable
        // file.
        script.ChooseFile(folder);
        script.AnswerBox(IDYES);
        script.ChooseFile(other);
        frame->SendMessage(WM_COMMAND, ID_FILE_SAVE_AS, 0);
        EXPECT_TRUE(script.Unanswered().empty());
        ASSERT_EQ(script.Boxes().size(), 1u);
        const std::string& text = script.Boxes()[0].text;
        EXPECT_NE(text.find("It is a folder, not a file"), std::string::npos) << text;
        EXPECT_NE(text.find("it was left as it was"), std::string::npos) << text;
        EXPECT_NE(text.find("another name"), std::string::npos) << text;
        EXPECT_EQ(script.Boxes()[0].type & 0xFu, static_cast<UINT>(MB_YESNO));
    }
    EXPECT_TRUE(std::filesystem::is_directory(folder + "/old"));
    EXPECT_FALSE(std::filesystem::exists(m_dir.filePath("plans.bak").toStdString()));
    EXPECT_TRUE(std::filesystem::is_regular_file(other));
    EXPECT_EQ(std::string(doc->GetPathName().GetString()), other);

    // Saved through a link, the drawing it names changes and the link stays.
    const std::string link = m_dir.filePath("link.qdx").toStdString();
    // The relative target is resolved from the link's own folder, so it names the file in `other`.
    std::filesystem::create_symlink("plan.qdx", link);
    // Taken before the save, to compare with the backup, which is named after the link's target
    // and not the link.
    const std::string before = FileBytes(other);
    doc->SetModifiedFlag(TRUE);
    ASSERT_TRUE(doc->DoSave(link.c_str()));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(FileBytes(link), FileBytes(other));
    EXPECT_EQ(FileBytes(m_dir.filePath("plan.bak").toStdString()), before);
    EXPECT_FALSE(std::filesystem::exists(m_dir.filePath("link.bak").toStdString()));
}

} // namespace
