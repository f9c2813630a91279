/*
 * Checks how the command handler judges, reads and files away a line of text. The tests put a
 * prompt and the typed text into the handler directly, then call the step under test: setMsg for
 * validity, getInputValue for the value, onKeyDown for the keys that end or cancel a line. Results
 * are read from the history, the current message text and the list of commands the view was asked
 * to run. SetPrompt comes before SetMessageText, because the message holds the prompt followed by
 * what was typed.
 */
#include "commandfixture.h"

namespace {

using ZorvCommandLineTest = ZorvCommandTest;


TEST_F(ZorvCommandLineTest, TypedValueFitsThePromptKind)
{
    const struct {
        int prompt;
        const wchar_t* typed;
        bool valid;
    } rows[] = {
        {3, L"10,20", true}, {3, L"10,", false}, {3, L",20", true}, {3, L"10;20", false}, {3, L"@5,5", true},
        {3, L"5<90", true}, {3, L"abc", false}, {7, L"1e3", false}, {7, L"-2.5", true}, {7, L"x", false},
        {29, L"any text", true}, {15, L"12", true}, {15, L"twelve", false},
        // Prompts of no kind take numbers, points and keyword letters, but no other text.
        {40, L"90", true}, {40, L"3,4", true}, {17, L"i", true}, {40, L"ninety", false},
    };
    for (const auto& r : rows) {
        handler->SetPrompt(r.prompt);
        handler->SetMessageText(prompts->getPrompt(r.prompt) + r.typed);
        EXPECT_EQ(handler->setMsg(), r.valid) << r.prompt << " " << std::wstring(r.typed);
        const std::wstring h = History();
        // The history grows from row to row, so only its end tells about this row. The size is
        // compared first, since the unsigned subtraction would wrap on a history shorter than the
        // prompt.
        const bool marked = h.size() >= Prompt(72).size() && h.compare(h.size() - Prompt(72).size(), std::wstring::npos, Prompt(72)) == 0;
        EXPECT_EQ(marked, !r.valid) << std::wstring(r.typed);
    }
}

TEST_F(ZorvCommandLineTest, PointValueReadsPlainRelativeAndPolar)
{
    // The last point is the origin of the relative and polar forms: "@2,3" gives (1+2, 1+3) = (3,
    // 4), and "2<90" gives (1, 3) even without the "@". An omitted x in ",20" is 0, not the last
    // point's 1, and a polar distance of 0 is refused.
    db->setLastPoint(CZorvGePoint2d(1, 1));
    const struct {
        const wchar_t* typed;
        bool ok;
        double x, y;
    } rows[] = {{L"10,20", true, 10, 20}, {L",20", true, 0, 20}, {L"@2,3", true, 3, 4}, {L"2<90", true, 1, 3},
                {L"@2<0", true, 3, 1}, {L"0<90", false, 0, 0}, {L"1,2x", false, 0, 0}};
    for (const auto& r : rows) {
        handler->SetPrompt(3);
        handler->SetMessageText(prompts->getPrompt(3) + r.typed);
        handler->setMsg();
        // No row expects (-7, -7), so a call that answers true without writing the point fails the
        // comparison.
        CZorvGePoint2d p(-7, -7);
        EXPECT_EQ(handler->getInputValue(p), r.ok) << std::wstring(r.typed);
        if (r.ok) {
            EXPECT_NEAR(p.x, r.x, 1e-9);
            EXPECT_NEAR(p.y, r.y, 1e-9);
        }
    }
}

TEST_F(ZorvCommandLineTest, EscEnterSpaceAndNames)
{
    // Esc on an empty line writes Cancel; with text, the text and Cancel.
    EXPECT_TRUE(handler->onKeyDown(VK_ESCAPE, 0, 0));
    EXPECT_EQ(History(), L"Cancel");
    handler->SetMessageText(CStringW(L"lin"));
    handler->onKeyDown(VK_ESCAPE, 0, 0);
    EXPECT_EQ(History(), L"Cancel\nlin Cancel");

    // Enter with nothing typed and no command run yet runs nothing.
    EXPECT_TRUE(handler->onKeyDown(VK_RETURN, 0, 0));
    EXPECT_TRUE(cview->commands.empty());

    // An alias from the shipped file starts its command; an empty Enter repeats it.
    handler->SetMessageText(CStringW(L"  L "));
    EXPECT_TRUE(handler->onKeyDown(VK_RETURN, 0, 0));
    handler->SetMessageText(CStringW(L"circle"));
    EXPECT_TRUE(handler->onKeyDown(VK_SPACE, 0, 0));
    EXPECT_TRUE(handler->onKeyDown(VK_RETURN, 0, 0));
    // One entry per started command: 1 from the alias with blanks around it, 3 from the name ended
    // by Space, and 3 again from the empty Enter.
    EXPECT_EQ(cview->commands, (std::vector<unsigned long>{1, 3, 3}));

    // An unknown name goes to the history after what was there.
    handler->SetMessageText(CStringW(L"frobnicate"));
    EXPECT_FALSE(handler->onKeyDown(VK_RETURN, 0, 0));
    const std::wstring h = History();
    EXPECT_EQ(h.substr(0, 6), L"Cancel");
    EXPECT_NE(h.find(Prompt(73) + L" frobnicate"), std::wstring::npos);
    EXPECT_EQ(std::wstring(handler->MessageText().GetString()), L"");

    // Other keys are not the command line's.
    EXPECT_FALSE(handler->onKeyDown('A', 0, 0));
}

TEST_F(ZorvCommandLineTest, SpaceAtTheTextPromptIsText)
{
    handler->SetPrompt(29);
    handler->SetMessageText(prompts->getPrompt(29) + L"two");
    // The key is reported as handled, yet the line and its prompt stay as they were: Space does
    // not act as Enter here, and onKeyDown does not add the blank itself.
    EXPECT_TRUE(handler->onKeyDown(VK_SPACE, 0, 0));
    EXPECT_EQ(handler->MessageText(), prompts->getPrompt(29) + L"two");
    EXPECT_EQ(handler->currentPrompt(), 29);
}

TEST_F(ZorvCommandLineTest, PromptsCommitThePreviousLineToTheHistory)
{
    handler->SetPrompt(3);
    handler->SetMessageText(prompts->getPrompt(3) + L"1,2");
    // A new prompt first moves the old line, prompt and typed text together, to the history and
    // then takes its place.
    handler->SetPrompt(5);
    EXPECT_EQ(std::wstring(handler->MessageText().GetString()), Prompt(5));
    EXPECT_EQ(History(), Prompt(3) + L"1,2");
    handler->Prompt(CStringW(L"Free text"));
    EXPECT_EQ(History(), Prompt(3) + L"1,2\n" + Prompt(5));
    // Without a message window nothing is shown.
    handler->setMsgWindow(nullptr, nullptr);
    handler->SetPrompt(3);
    EXPECT_EQ(handler->currentPrompt(), 0);
}

TEST_F(ZorvCommandLineTest, InputMethodResultIsAppended)
{
    handler->SetMessageText(CStringW(L"Text: "));
    CZorvInputScript script;
    script.Ime(hwnd(), L"\uD55C\uAE00");
    MSG msg{};
    do {
        ASSERT_TRUE(::GetMessageW(&msg, nullptr, 0, 0));
        // The composition message ends the loop undispatched, as its parameters are passed to
        // OnComposition by hand below.
        if (msg.message != WM_IME_COMPOSITION) ::DispatchMessageW(&msg);
    } while (msg.message != WM_IME_COMPOSITION);
    handler->OnComposition(msg.wParam, msg.lParam);
    EXPECT_EQ(handler->MessageText(), CStringW(L"Text: \uD55C\uAE00"));
    // Without the result flag nothing happens.
    handler->OnComposition(0, 0);
    EXPECT_EQ(handler->MessageText(), CStringW(L"Text: \uD55C\uAE00"));
}

TEST_F(ZorvCommandLineTest, CommandsDropOrKeepTheGripSelection)
{
    unsigned long option = 0;
    // No input is scripted, so these commands have to return null without waiting for a click or a
    // key.
    for (int id : {0, 14, 20, 21, 22, 23, 35, 37})
        EXPECT_EQ(handler->DoCommand(static_cast<ZorvDb::CommandID>(id), option), nullptr) << id;
    // Command 0 is accepted but does not reach the view, while 31 does and becomes the last
    // command.
    EXPECT_TRUE(handler->RunCommand(0));
    EXPECT_TRUE(cview->commands.empty());
    EXPECT_TRUE(handler->RunCommand(31));
    EXPECT_EQ(cview->commands, std::vector<unsigned long>{31});
    EXPECT_EQ(handler->lastCommand(), 31u);
    EXPECT_EQ(handler->SetTrackerCursor(view, HTCLIENT), -1);
    EXPECT_EQ(handler->CreateTracker(view, nullptr, ZorvDb::kTransNone, false), nullptr);
}

} // namespace
