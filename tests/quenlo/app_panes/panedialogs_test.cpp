// The error view and the option dialog, run modally with scripted input.
#include "app/panes/dlgerrorview.h"
#include "app/panes/dlgoption.h"
#include "app/res/resource.h"
#include "panestestenv.h"
#include "win/zorvinput.h"
#include "win/zorvinputscript.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Window state is shared by the whole process, so it is reset on both sides of each test.
// PanesTestApp comes first because the dialogs need the Qt application and their registered
// templates before DoModal.
class PaneDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PanesTestApp();
        ZorvResetWindowState();
    }
    void TearDown() override { ZorvResetWindowState(); }

    // Runs the error view, reading its edit box while it is open, and closes it with Enter.
    static std::string ShownText(const std::vector<std::string>& messages)
    {
        CDlgErrorView dlg(messages);
        // Stays in place if the scripted read never runs, which then fails every caller, including
        // the one that expects an empty string.
        std::string shown = "(not open)";
        CZorvInputScript script;
        script.Do([&] {
            CStringA text;
            dlg.m_editMessage.GetWindowText(text);
            shown = text.GetString();
        });
        // Queued behind the read, so the text is taken while the edit box still exists; the key
        // then ends the modal loop.
        script.Key(nullptr, VK_ESCAPE);
        dlg.DoModal();
        return shown;
    }
};

} // namespace

// The line break ends each message instead of separating them: no messages give an empty string,
// two give two breaks, and an empty message still takes a line. The percent row shows that message
// text is not used as a format string.
TEST(ErrorViewText, EveryMessageEndsInCrLf)
{
    struct Case {
        std::vector<std::string> messages;
        const char* expected;
    };
    const Case cases[] = {
        {{}, ""},
        {{"[칸너비 = 4000] this valid data range is 1800~3600"},
         "[칸너비 = 4000] this valid data range is 1800~3600\r\n"},
        {{"one", "two"}, "one\r\ntwo\r\n"},
        {{"100% of %s %d"}, "100% of %s %d\r\n"},
        {{"", "x"}, "\r\nx\r\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(CDlgErrorView::JoinMessages(c.messages), CStringA(c.expected));
}

TEST_F(PaneDialogTest, ErrorViewShowsTheMessagesInItsEditBox)
{
    EXPECT_EQ(ShownText({}), "");
    EXPECT_EQ(ShownText({"first", "100% second"}), "first\r\n100% second\r\n");
}

TEST_F(PaneDialogTest, ErrorViewEditIsNotReadOnlyAndTypingChangesNothingOutside)
{
    const std::vector<std::string> messages{"kept"};
    CDlgErrorView dlg(messages);
    // Starts at the failing value, so the check passes only if the scripted step has run.
    bool readOnly = true;
    CZorvInputScript script;
    script.Do([&] { readOnly = (dlg.m_editMessage.GetStyle() & ES_READONLY) != 0; });
    script.Key(nullptr, 'X', U'x');
    script.Key(nullptr, VK_RETURN);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_FALSE(readOnly);
    EXPECT_EQ(dlg.GetMessages(), messages);
}

TEST_F(PaneDialogTest, OptionDialogShowsAndStoresTheLanguage)
{
    struct Case {
        int initial;
        int clicked;    // radio to click, 0: none
        UINT closeKey;  // VK_RETURN (OK) or VK_ESCAPE (Cancel)
        int shownKorean;
        int result;
        int language;
    };
    const Case cases[] = {
        {0, 0, VK_RETURN, BST_UNCHECKED, IDOK, 0},
        {1, 0, VK_RETURN, BST_CHECKED, IDOK, 1},
        {0, IDC_RADIO_KOREAN, VK_RETURN, BST_UNCHECKED, IDOK, 1},
        {1, IDC_RADIO_ENGLISH, VK_RETURN, BST_CHECKED, IDOK, 0},
        {0, IDC_RADIO_KOREAN, VK_ESCAPE, BST_UNCHECKED, IDCANCEL, 0},
        {1, IDC_RADIO_ENGLISH, VK_ESCAPE, BST_CHECKED, IDCANCEL, 1},
    };
    for (const Case& c : cases) {
        CDlgOption dlg;
        dlg.m_nLanguage = c.initial;
        // 99 is no button state, so a step that never ran fails both checks below.
        UINT korean = 99, english = 99;
        CZorvInputScript script;
        // The buttons are read before the click, so they show what the dialog took from
        // m_nLanguage. In the fourth row Korean is read as checked, English is then selected and
        // Enter stores 0; the same click followed by Escape leaves 1.
        script.Do([&] {
            korean = dlg.IsDlgButtonChecked(IDC_RADIO_KOREAN);
            english = dlg.IsDlgButtonChecked(IDC_RADIO_ENGLISH);
            if (c.clicked) dlg.CheckRadioButton(IDC_RADIO_ENGLISH, IDC_RADIO_KOREAN, c.clicked);
        });
        script.Key(nullptr, static_cast<int>(c.closeKey));
        EXPECT_EQ(dlg.DoModal(), c.result);
        EXPECT_EQ(static_cast<int>(korean), c.shownKorean);
        EXPECT_EQ(english, c.shownKorean == BST_CHECKED ? UINT(BST_UNCHECKED) : UINT(BST_CHECKED));
        EXPECT_EQ(dlg.m_nLanguage, c.language) << "initial " << c.initial << " clicked " << c.clicked;
    }
}
