// The text command with scripted input: the C and R keywords, height and angle, the string, and
// what cancel at each step does.
#include "commandfixture.h"

#include "zorvdb/dbobject/dbentity/zorvdbtext.h"
#include "zorvge/gemath/zorvge.h"

#include <cmath>
#include <memory>

namespace {

using ZorvGe::kPi;

// A script answers the prompts in order: an optional keyword, the point, the height, the angle and
// the string.
class ZorvTextCommandTest : public ZorvCommandTest {
protected:
    // Takes the same way as a click: to device pixels, back to logical units, then from hundredths
    // to drawing units. The expected point thus carries the same rounding as the real one.
    CZorvGePoint2d At(double x, double y)
    {
        CPoint p = Dev(x, y);
        dc->DPtoLP(&p);
        return CZorvGePoint2d(p.x / 100.0, p.y / 100.0);
    }
    std::unique_ptr<CZorvDbText> Run()
    {
        unsigned long option = 0;
        // Null comes back both when the command made nothing and when it made something other than
        // a text.
        return std::unique_ptr<CZorvDbText>(dynamic_cast<CZorvDbText*>(handler->DoCommand(ZorvDb::kCmdText, option)));
    }
};

TEST_F(ZorvTextCommandTest, KeywordsHeightAngleAndString)
{
    // C gives mode 1 and R mode 2, in either case of letter, and no keyword leaves 0. Angles are
    // typed in degrees and kept as positive radians, so -90 becomes 1.5 * kPi.
    struct Row {
        const wchar_t* key; // null: a click at the first prompt
        unsigned short mode;
        const wchar_t* height;
        const wchar_t* angle;
        double expectHeight, expectAngle;
    } rows[] = {
        {nullptr, 0, L"3", L"0", 3.0, 0.0},
        {L"c", 1, L"2.5", L"-90", 2.5, 1.5 * kPi},
        {L"R", 2, L"4", L"45", 4.0, kPi / 4},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.mode);
        CZorvInputScript script;
        // A keyword takes effect without Enter, and the same prompt then still waits for the
        // point.
        if (r.key) Type(script, r.key);
        Click(script, 10, 12);
        Type(script, r.height);
        Enter(script);
        Type(script, r.angle);
        Enter(script);
        // At the text prompt a blank belongs to the text; Enter ends it.
        Type(script, L"Living");
        script.Key(hwnd(), VK_SPACE, U' ');
        Type(script, L"room");
        Enter(script);
        auto text = Run();
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(std::wstring(text->textString()), L"Living room");
        EXPECT_NEAR(text->height(), r.expectHeight, 1e-9);
        EXPECT_NEAR(text->rotation(), r.expectAngle, 1e-9);
        EXPECT_EQ(text->horizontalMode(), r.mode);
        EXPECT_NEAR(text->position().x, At(10, 12).x, 1e-9);
        // The alignment point is checked only for texts placed with a keyword.
        if (r.mode != 0) {
            EXPECT_NEAR(text->alignPoint().x, At(10, 12).x, 1e-9);
        }
        EXPECT_EQ(handler->lastCreatedEntity(), text.get());
        // The height is kept for the next text.
        EXPECT_NEAR(db->settings().textHeight, r.expectHeight, 1e-9);
        // The text is deleted at the end of this pass, so the handler must not keep its pointer.
        handler->setLastCreatedEntity(nullptr);
    }
}

TEST_F(ZorvTextCommandTest, CancelledHeightAndAngleFallBackButCancelledPointOrStringEnds)
{
    // A height unlike those typed above, so the check shows that Esc takes the stored setting.
    db->settings().textHeight = 6.5;
    {
        CZorvInputScript script;
        Click(script, 10, 12);
        Esc(script);
        Esc(script);
        Type(script, L"x");
        Enter(script);
        auto text = Run();
        ASSERT_NE(text, nullptr);
        EXPECT_NEAR(text->height(), 6.5, 1e-9);
        EXPECT_NEAR(text->rotation(), 0.0, 1e-12);
        handler->setLastCreatedEntity(nullptr);
    }
    // Step 0 cancels the first prompt and step 1 the point after C. Step 2 needs three Esc: height
    // and angle fall back to their defaults, and only the one at the string ends the command.
    for (int step = 0; step < 3; ++step) {
        SCOPED_TRACE(step);
        CZorvInputScript script;
        if (step == 1) Type(script, L"c");
        if (step < 2) {
            Esc(script);
        } else {
            Click(script, 10, 12);
            Esc(script);
            Esc(script);
            Esc(script);
        }
        EXPECT_EQ(Run(), nullptr);
    }
    EXPECT_EQ(::GetCapture(), nullptr);
}

} // namespace
