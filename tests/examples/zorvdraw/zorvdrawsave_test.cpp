// ZorvDraw's File > Save onto a read-only drawing: the file is left as it was, the user is told
// and may save the drawing under another name.
#include "zorvdrawhostfixture.h"
#include "zorvdrawdoc.h"

#include "mfcui/afxres.h"
#include "mfcui/zorvmodal.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using ZorvDrawSaveTest = ZorvDrawHostFixture;

std::string Bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(ZorvDrawSaveTest, AReadOnlyDrawingIsKeptAndSaveAsOffered)
{
    Start({"--sample"});
    auto* doc = dynamic_cast<CZorvDrawDoc*>(view->GetDocument());
    ASSERT_NE(doc, nullptr);
    const std::string path = m_dir.filePath("plan.qdx").toStdString();
    const std::string other = m_dir.filePath("plan-copy.qdx").toStdString();
    ASSERT_TRUE(doc->DoSave(path.c_str()));
    const std::string before = Bytes(path);
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                           std::filesystem::perms::others_read);

    struct Case {
        const char* what;
        bool saveAs;
    } cases[] = {{"declined", false}, {"saved under another name", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        doc->SetModifiedFlag(TRUE);
        CZorvModalScript script;
        script.AnswerBox(c.saveAs ? IDYES : IDNO);
        if (c.saveAs) script.ChooseFile(other);
        frame->SendMessage(WM_COMMAND, ID_FILE_SAVE, 0);
        EXPECT_TRUE(script.Unanswered().empty());
        ASSERT_EQ(script.Boxes().size(), 1u);
        EXPECT_NE(script.Boxes()[0].text.find("read-only"), std::string::npos) << script.Boxes()[0].text;
        EXPECT_NE(script.Boxes()[0].text.find("another name"), std::string::npos);
        EXPECT_EQ(script.Boxes()[0].type & 0xFu, static_cast<UINT>(MB_YESNO));
        EXPECT_EQ(Bytes(path), before);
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

} // namespace
