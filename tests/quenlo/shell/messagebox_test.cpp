/*
 * Exercises the replaceable handler behind ShowMessageBox. A recorder takes over for its lifetime,
 * notes each box and answers it, and gives way to the earlier handler when its scope ends, so
 * recorders must nest.
 */
#include "shell/messagebox.h"

#include <gtest/gtest.h>

TEST(MessageBox, RecorderCollectsTextsAndRestores)
{
    {
        MessageBoxRecorder recorder;
        EXPECT_EQ(ShowMessageBox("first"), IDOK);
        EXPECT_EQ(ShowMessageBox("second", "Caption", MB_YESNO | MB_ICONQUESTION), IDYES);
        ASSERT_EQ(recorder.Boxes().size(), 2u);
        EXPECT_EQ(recorder.Texts(), (std::vector<std::string>{"first", "second"}));
        EXPECT_EQ(recorder.Boxes()[1].caption, "Caption");
        EXPECT_EQ(recorder.Boxes()[1].type, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
        {
            // The inner recorder answers IDNO instead of the first button, and its box does not
            // reach the outer one, whose count goes from 2 to 3 below.
            MessageBoxRecorder inner(IDNO);
            EXPECT_EQ(ShowMessageBox("inner", "", MB_YESNO), IDNO);
            EXPECT_EQ(inner.Boxes().size(), 1u);
        }
        ShowMessageBox("third");
        EXPECT_EQ(recorder.Boxes().size(), 3u);  // the outer recorder is back
    }
    // Default handler: first button, no block.
    EXPECT_EQ(ShowMessageBox("to stderr", "", MB_OKCANCEL), IDOK);
}

TEST(MessageBox, DefaultButtons)
{
    EXPECT_EQ(DefaultMessageBoxButton(MB_OK | MB_ICONSTOP), IDOK);
    EXPECT_EQ(DefaultMessageBoxButton(MB_YESNOCANCEL), IDYES);
    EXPECT_EQ(DefaultMessageBoxButton(MB_RETRYCANCEL), IDRETRY);
    EXPECT_EQ(DefaultMessageBoxButton(MB_ABORTRETRYIGNORE), IDABORT);
}

TEST(MessageBox, InstalledHandlerIsUsed)
{
    int calls = 0;
    auto previous = SetMessageBoxHandler([&](const std::string& text, const std::string&, UINT) {
        ++calls;
        EXPECT_EQ(text, "정상적으로");
        return IDCANCEL;
    });
    EXPECT_EQ(ShowMessageBox("정상적으로"), IDCANCEL);
    EXPECT_EQ(calls, 1);
    // The lambda holds a reference to the local counter, so it must be uninstalled before the test
    // returns.
    SetMessageBoxHandler(previous);
}
