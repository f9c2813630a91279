/*
 * Plays scripted mouse and key input into the command handler's blocking calls for points,
 * distances, angles, keywords, numbers, text and entity picks, then checks the result and what is
 * left behind. Each case fills a CZorvInputScript first and then makes the call, which uses the
 * script up to the answer or cancel. A script has to hold enough input to end the call, because
 * running out throws CZorvInputExhausted. Within one test the last point, the last entity and the
 * history carry over from block to block, so the order of blocks and table rows matters.
 */
#include "commandfixture.h"
#include "zorvge/gemath/zorvge.h"

#include <cmath>

namespace {

using ZorvInputLoopTest = ZorvCommandTest;

using ZorvGe::kPi;

TEST_F(ZorvInputLoopTest, PointByClickLeavesItAsTheLastPoint)
{
    CZorvInputScript script;
    Move(script, 5, 5);
    Click(script, 12, 7);
    CZorvGePoint2d pt;
    EXPECT_EQ(handler->GetGePoint(3, pt), 1);
    // The click lands on a whole device pixel, so the expected point is converted back from that
    // pixel instead of being taken as exactly 12,7.
    const CZorvGePoint2d expected = rec()->GetLogicalPoint(Dev(12, 7));
    EXPECT_NEAR(pt.x, expected.x, 1e-9);
    EXPECT_NEAR(pt.y, expected.y, 1e-9);
    EXPECT_EQ(db->lastPoint().x, pt.x);
    EXPECT_GE(cview->moves, 2);
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_FALSE(handler->IsInputActive());
    // An answered prompt is still the current message. It moves to the history only when another
    // line follows it, so the history is empty here.
    EXPECT_EQ(History(), L"");
    EXPECT_EQ(std::wstring(handler->MessageText().GetString()), Prompt(3));
}

TEST_F(ZorvInputLoopTest, PointByTypingPlainAndRelative)
{
    // The rows depend on their order, since each accepted point becomes the last point for the
    // next. "@3,-4" from 10,20 gives 13,16; ",7" takes the missing x as 0; "5<90" is measured from
    // the last point 0,7 even without "@", which gives 0,12.
    const struct {
        const wchar_t* typed;
        double x, y;
    } rows[] = {{L"10,20", 10, 20}, {L"@3,-4", 13, 16}, {L",7", 0, 7}, {L"5<90", 0, 12}};
    db->setLastPoint(CZorvGePoint2d(0, 0));
    for (const auto& r : rows) {
        CZorvInputScript script;
        Type(script, r.typed);
        Enter(script);
        CZorvGePoint2d pt;
        ASSERT_EQ(handler->GetGePoint(3, pt), 1) << std::wstring(r.typed);
        EXPECT_NEAR(pt.x, r.x, 1e-9) << std::wstring(r.typed);
        EXPECT_NEAR(pt.y, r.y, 1e-9) << std::wstring(r.typed);
        // The typing is what the host echoed after the prompt.
        EXPECT_EQ(std::wstring(handler->MessageText().GetString()), Prompt(3) + r.typed);
    }
}

TEST_F(ZorvInputLoopTest, InvalidTypedPointIsReportedAndAskedAgain)
{
    CZorvInputScript script;
    Type(script, L"1a,2");
    Enter(script);
    Type(script, L"4,5");
    Enter(script);
    CZorvGePoint2d pt;
    ASSERT_EQ(handler->GetGePoint(3, pt), 1);
    EXPECT_EQ(pt.x, 4.0);
    EXPECT_EQ(pt.y, 5.0);
    // The refused line and the error text go to the history together, and the prompt is then shown
    // afresh as the current message. "1a,2" is refused whole; its leading 1 is not taken as a
    // number.
    EXPECT_EQ(History(), Prompt(3) + L"1a,2\n" + Prompt(72));
    EXPECT_EQ(std::wstring(handler->MessageText().GetString()), Prompt(3) + L"4,5");
}

TEST_F(ZorvInputLoopTest, EnterEscRightClickKeywordAndQuit)
{
    {
        // Enter with nothing typed accepts the last point, so it has to be set before the call.
        db->setLastPoint(CZorvGePoint2d(2, 3));
        CZorvInputScript script;
        Enter(script);
        CZorvGePoint2d pt;
        EXPECT_EQ(handler->GetGePoint(3, pt), 1);
        EXPECT_EQ(pt.x, 2.0);
        EXPECT_EQ(pt.y, 3.0);
    }
    {
        CZorvInputScript script;
        Esc(script);
        CZorvGePoint2d pt;
        EXPECT_EQ(handler->GetGePoint(3, pt), 0);
    }
    {
        CZorvInputScript script;
        const CPoint p = Dev(3, 3);
        script.ButtonDown(hwnd(), p.x, p.y, WM_RBUTTONDOWN);
        CZorvGePoint2d pt;
        EXPECT_EQ(handler->GetGePoint(3, pt), 0);
    }
    {
        CZorvInputScript script;
        // No Enter follows: the letter alone ends the call with 3006. It is matched without regard
        // to case and handed back as the capital from the keyword list.
        Type(script, L"c");
        CZorvGePoint2d pt;
        wchar_t key = 0;
        EXPECT_EQ(handler->GetGePoint(21, pt, CStringW(L"C"), key), 3006);
        EXPECT_EQ(key, L'C');
    }
    {
        CZorvInputScript script;
        script.Do([] { ::PostQuitMessage(3); });
        CZorvGePoint2d pt;
        EXPECT_EQ(handler->GetGePoint(3, pt), 0);
        MSG msg{};
        // The quit waits for the host's own loop.
        EXPECT_FALSE(::GetMessageW(&msg, nullptr, 0, 0));
        // The exit code 3 has to survive the input loop, or the host would end with the wrong one.
        EXPECT_EQ(msg.wParam, 3u);
    }
}

TEST_F(ZorvInputLoopTest, LostCaptureIsNoAcceptedPoint)
{
    CZorvInputScript script;
    Move(script, 5, 5);
    script.Do([] { ::ReleaseCapture(); });
    Move(script, 6, 6);
    CZorvGePoint2d pt;
    // The -1 keeps a lost capture apart from the 0 that Esc, a right click or a quit gives.
    EXPECT_EQ(handler->GetGePoint(3, pt), -1);
}

TEST_F(ZorvInputLoopTest, ExhaustedScriptFailsFastAndGivesEverythingBack)
{
    CZorvInputScript script;
    Move(script, 5, 5);
    CZorvGePoint2d pt;
    // The exception leaves from the middle of the input loop, so capture, active flag and tracker
    // must be given back during unwinding, not only on the normal way out.
    EXPECT_THROW(handler->GetGePoint(3, pt), CZorvInputExhausted);
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_FALSE(handler->IsInputActive());
    EXPECT_EQ(db->runningTracker(), nullptr);
    // The script is already used up, so the rubber-band form fails on its first wait. That it can
    // start at all also shows that the first failure left the handler usable.
    EXPECT_THROW(handler->GetGePoint(5, pt, CZorvGePoint2d(1, 1), 0), CZorvInputExhausted);
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_FALSE(handler->IsInputActive());
}

TEST_F(ZorvInputLoopTest, RubberBandPointByClickTypedPointNumberAndPolar)
{
    const CZorvGePoint2d base(1, 1);
    {
        CZorvInputScript script;
        Move(script, 8, 8);
        Click(script, 10, 6);
        CZorvGePoint2d pt;
        EXPECT_EQ(handler->GetGePoint(5, pt, base, 0), 1);
        const CZorvGePoint2d expected = rec()->GetLogicalPoint(Dev(10, 6));
        EXPECT_NEAR(pt.x, expected.x, 0.011);
        EXPECT_NEAR(pt.y, expected.y, 0.011);
    }
    // A number's value is in x; a comma first is no point: ",5" reads as the number 0.
    const struct {
        // Relative and polar input counts from the base 1,1, not from the last point: after 10,20
        // was accepted, "@2,3" still gives 3,4, and "5<90" gives 1,6.
        const wchar_t* typed;
        int result;
        double x, y;
    } rows[] = {{L"10,20", Return_Struct::kPoint, 10, 20}, {L"@2,3", Return_Struct::kPoint, 3, 4},
                {L"5<90", Return_Struct::kPoint, 1, 6},    {L"@5<0", Return_Struct::kPoint, 6, 1},
                {L"7.5", Return_Struct::kReal, 7.5, 0},    {L",5", Return_Struct::kReal, 0, 0}};
    for (const auto& r : rows) {
        CZorvInputScript script;
        Type(script, r.typed);
        Enter(script);
        CZorvGePoint2d pt(-1, -1);
        ASSERT_EQ(handler->GetGePoint(5, pt, base, 0), r.result) << std::wstring(r.typed);
        if (r.result == Return_Struct::kPoint) {
            EXPECT_NEAR(pt.x, r.x, 1e-9) << std::wstring(r.typed);
            EXPECT_NEAR(pt.y, r.y, 1e-9) << std::wstring(r.typed);
            EXPECT_NEAR(db->lastPoint().x, r.x, 1e-9);
        } else {
            // For a number the result is read from typedValue(); the point passed in is not
            // checked.
            EXPECT_EQ(handler->typedValue().value.real, r.x) << std::wstring(r.typed);
        }
    }
    // Text that is no point is reported and asked again; Enter alone cancels.
    CZorvInputScript script;
    // A polar point of length 0 is refused here. The second Enter then answers the repeated prompt
    // with an empty line, which cancels, whereas at the plain point prompt it would accept the
    // last point.
    Type(script, L"0<90");
    Enter(script);
    Enter(script);
    CZorvGePoint2d pt;
    EXPECT_EQ(handler->GetGePoint(5, pt, base, 0), 0);
    // Searched for, not compared whole, because the history still holds the lines of the rows
    // above.
    EXPECT_NE(History().find(Prompt(5) + L"0<90\n" + Prompt(72)), std::wstring::npos);
}

TEST_F(ZorvInputLoopTest, DistanceAndAngle)
{
    {
        // Base point asked with prompt 10, second with 11; a typed number is the distance.
        CZorvInputScript script;
        Type(script, L"3,4");
        Enter(script);
        Type(script, L"25");
        Enter(script);
        EXPECT_EQ(handler->GetDistance(0, nullptr), 25.0);
        EXPECT_EQ(History(), Prompt(10) + L"3,4");
        EXPECT_EQ(std::wstring(handler->MessageText().GetString()), Prompt(11) + L"25");
    }
    {
        // With the form that also gives the second point, the prompt asks for both points.
        CZorvInputScript script;
        Type(script, L"3,4");
        Enter(script);
        Type(script, L"25");
        Enter(script);
        CZorvGePoint2d to;
        EXPECT_EQ(handler->GetDistance(43, nullptr, to), 25.0);
        EXPECT_NE(History().rfind(Prompt(43) + L"3,4"), std::wstring::npos);
        EXPECT_EQ(std::wstring(handler->MessageText().GetString()), Prompt(43) + L"25");
    }
    {
        CZorvInputScript script;
        Type(script, L"@3,4");
        Enter(script);
        CZorvGePoint2d from(1, 1);
        CZorvGePoint2d to;
        // A typed point gives no distance.
        EXPECT_EQ(handler->GetDistance(27, &from, to), -1.0);
    }
    {
        CZorvInputScript script;
        Click(script, 4, 1);
        CZorvGePoint2d from(1, 1);
        CZorvGePoint2d to;
        const double d = handler->GetDistance(27, &from, to);
        // From 1,1 to 4,1 is 3; the tolerance allows for the click being rounded to a pixel.
        EXPECT_NEAR(d, 3.0, 0.15);
        EXPECT_NEAR(to.x, 4.0, 0.15);
    }
    {
        CZorvInputScript script;
        Esc(script);
        CZorvGePoint2d from(1, 1);
        EXPECT_EQ(handler->GetDistance(27, &from), -1.0);
    }
    {
        CZorvInputScript script;
        Type(script, L"90");
        Enter(script);
        CZorvGePoint2d p(0, 0);
        // The angle is typed in degrees and returned in radians: 90 gives pi/2.
        EXPECT_DOUBLE_EQ(handler->GetAngle(5, &p), 1.5707963267948966);
    }
    {
        CZorvInputScript script;
        Click(script, 1, 11);
        CZorvGePoint2d p(1, 1);
        EXPECT_NEAR(handler->GetAngle(28, &p), kPi / 2, 0.02);
    }
    {
        CZorvInputScript script;
        Enter(script);
        CZorvGePoint2d p(1, 1);
        // Enter alone gives 0.0, the same value as a real angle of zero.
        EXPECT_EQ(handler->GetAngle(28, &p), 0.0);
    }
}

TEST_F(ZorvInputLoopTest, KeywordWithEscEnterAndLetters)
{
    // In "xo" the x is not in the list "IO" and is passed over; the o then ends the call at once
    // as 'O'. The three keys that cancel leave the key at 0.
    const struct {
        std::wstring typed;
        int vk;
        int result;
        wchar_t key;
    } rows[] = {{L"", VK_ESCAPE, 0, 0}, {L"", VK_RETURN, 0, 0}, {L"", VK_SPACE, 0, 0}, {L"xo", 0, 1, L'O'}};
    for (const auto& r : rows) {
        CZorvInputScript script;
        Type(script, r.typed);
        if (r.vk) script.Key(hwnd(), r.vk);
        wchar_t key = 0;
        EXPECT_EQ(handler->GetKeyWord(17, CStringW(L"IO"), key), r.result);
        EXPECT_EQ(key, r.key);
    }
    // The Enter that the loop dispatched reached the host's view, which left it alone.
    EXPECT_EQ(cview->keysHandled, 0);
    EXPECT_GE(cview->keysIgnored, 2);
    EXPECT_TRUE(cview->commands.empty());
}

TEST_F(ZorvInputLoopTest, RealAndString)
{
    {
        CZorvInputScript script;
        Type(script, L"2.5");
        Enter(script);
        double v = 0;
        EXPECT_EQ(handler->GetReal(41, 0, v), 1);
        EXPECT_EQ(v, 2.5);
    }
    {
        // Not a positive number: reported, asked again; an empty line gives 1.
        CZorvInputScript script;
        Type(script, L"-5");
        Enter(script);
        Type(script, L"abc");
        Enter(script);
        Enter(script);
        double v = 0;
        EXPECT_EQ(handler->GetReal(41, 0, v), 1);
        EXPECT_EQ(v, 1.0);
        // Both refusals appear in order, each followed by the error text, with prompt 41 repeated
        // on a line of its own between them.
        EXPECT_NE(History().find(Prompt(41) + L"-5\n" + Prompt(72) + L"\n" + Prompt(41) + L"abc\n" + Prompt(72)),
                  std::wstring::npos);
    }
    {
        CZorvInputScript script;
        // The keyword letter ends the call without Enter, as at the point prompt.
        script.Key(hwnd(), 'R');
        double v = 0;
        EXPECT_EQ(handler->GetReal(41, L'R', v), 3006);
    }
    {
        CZorvInputScript script;
        Type(script, L"ab");
        // Backspace takes away the b, so "ab" becomes "a", and the later keys make "ac d".
        script.Key(hwnd(), VK_BACK, 8);
        Type(script, L"c");
        // At the text prompt a blank is part of the text; Enter ends it.
        script.Key(hwnd(), VK_SPACE, U' ');
        Type(script, L"d");
        script.Key(hwnd(), VK_RETURN);
        CStringW text;
        EXPECT_EQ(handler->GetString(29, text), 1);
        EXPECT_EQ(text, CStringW(L"ac d"));
    }
    {
        // Typing beyond the room is refused.
        CZorvInputScript script;
        Type(script, std::wstring(300, L'x'));
        Enter(script);
        CStringW text;
        EXPECT_EQ(handler->GetString(29, text), 1);
        // Of the 300 characters 257 are kept and the other 43 dropped; the Enter after them still
        // ends the input.
        EXPECT_EQ(text.GetLength(), 257);
    }
}

TEST_F(ZorvInputLoopTest, GridRoundingOfClicks)
{
    // A value halfway between two grid lines goes towards zero: 15.0 gives 10 and -15.0 gives -10,
    // while 15.1 gives 20. A spacing of 0 leaves the value as it is, so there is no division by
    // zero.
    const struct {
        double v, s, r;
    } rows[] = {{14.9, 10, 10}, {15.0, 10, 10}, {15.1, 10, 20}, {-15.0, 10, -10}, {-16, 10, -20}, {3, 0, 3}};
    for (const auto& r : rows) EXPECT_DOUBLE_EQ(CZorvCommandHandler::RoundToGrid(r.v, r.s), r.r) << r.v;

    // With spacing 5 the click at 13.2, 8.1 snaps to 15, 10. Rounding also removes the pixel
    // error, so the comparison can be exact.
    db->settings().gridSnap = 1;
    db->settings().gridSpacing = 5.0;
    CZorvInputScript script;
    Click(script, 13.2, 8.1);
    CZorvGePoint2d pt;
    EXPECT_EQ(handler->GetGePoint(3, pt), 1);
    EXPECT_EQ(pt.x, 15.0);
    EXPECT_EQ(pt.y, 10.0);
}

TEST_F(ZorvInputLoopTest, EntityPickAndLastEntity)
{
    auto* r = addRect(2, 2, 10, 8);
    rec()->addEntity(r->objectId());
    {
        CZorvInputScript script;
        script.Key(hwnd(), 'L');
        Click(script, 30, 25);
        Esc(script);
        // The script is played only inside GetEntity, so clearing the last entity here still comes
        // before the L. The L then finds nothing, the click hits empty space, and the call goes on
        // until Esc ends it.
        db->setLastEntity(nullptr);
        CZorvDbEntity* e = nullptr;
        CZorvGePoint2d pick;
        EXPECT_EQ(handler->GetEntity(37, e, &pick), 0);
        EXPECT_EQ(e, nullptr);
        // The pick point is filled in even though the click hit no entity.
        EXPECT_NEAR(pick.x, 30, 0.2);
    }
    {
        CZorvInputScript script;
        // The point 2,5 lies on the rectangle's left edge. A successful pick also makes the entity
        // the last one.
        Click(script, 2, 5);
        CZorvDbEntity* e = nullptr;
        EXPECT_EQ(handler->GetEntity(37, e, nullptr), 1);
        EXPECT_EQ(e, r);
        EXPECT_EQ(db->lastEntity(), r);
    }
}

} // namespace
