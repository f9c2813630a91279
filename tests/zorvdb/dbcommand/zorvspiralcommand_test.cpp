// The spiral and cobweb commands with scripted input, and the grips of their trackers.
#include "curvecommandfixture.h"

#include "zorvdb/dbobject/dbentity/zorvdbcobweb.h"
#include "zorvdb/dbobject/dbentity/zorvdbspiral.h"
#include "zorvdb/dbtracker/zorvcobwebtracker.h"
#include "zorvdb/dbtracker/zorvspiraltracker.h"
#include "zorvge/gemath/zorvge.h"
#include "zorvge/gemath/zorvgevector2d.h"

#include <cmath>
#include <numbers>
#include <string>

namespace {

using ZorvGe::kPi;
using P = CZorvGePoint2d;

// The dialogue of a command is queued in full before Run starts it, so the answers have to stand
// in the order of the command's prompts. One answer too many or too few shifts the ones after it
// to the wrong prompts.
class ZorvSpiralCommandTest : public ZorvCurveCommandTest {
protected:
    // Types each answer followed by Enter (an empty answer is a bare Enter, "<esc>" is Esc).
    void Answer(CZorvInputScript& s, std::initializer_list<const wchar_t*> answers)
    {
        for (const wchar_t* a : answers) {
            // Compared as a string, since comparing the two pointers would only compare addresses.
            if (std::wstring(a) == L"<esc>") {
                // Esc answers its prompt alone. An Enter after it would be taken as a bare Enter
                // by the next prompt.
                Esc(s);
                continue;
            }
            Type(s, a);
            Enter(s);
        }
    }
};

TEST_F(ZorvSpiralCommandTest, SpiralFromTypedAnswers)
{
    // The answers run: divisions, centre, inner radius, outer radius, gap, ratio, start angle. The
    // remaining fields are the values the finished spiral must hold, with the start angle in
    // radians although it is typed in degrees.
    struct Row {
        const char* name;
        // The list only refers to its strings. They live as long as the table because the rows are
        // brace-initialised in place; a Row assigned from a braced list later would be left with a
        // dangling one.
        std::initializer_list<const wchar_t*> answers;
        int divisions;
        double inner, outer, gap, ratio, start;
    };
    // The first row shows the defaults: bare Enters give 5 divisions, ratio 1 and start angle 0.
    // Esc at the inner radius does not cancel but gives 1. The row with ratio 0 has eight answers
    // instead of seven, because the 0 is refused, the next Enter takes the default of 1 and the
    // last one answers the start angle.
    const Row rows[] = {
        {"defaults", {L"", L"20,15", L"10", L"50", L"5", L"", L""}, 5, 10, 50, 5, 1, 0},
        {"Esc at the inner radius", {L"8", L"20,15", L"<esc>", L"50", L"5", L"", L"90"}, 8, 1, 50, 5, 1, kPi / 2},
        {"a ratio of 0 is asked again", {L"12", L"20,15", L"2", L"30", L"4", L"0", L"", L""}, 12, 2, 30, 4, 1, 0},
        {"a ratio", {L"6", L"20,15", L"2", L"30", L"4", L"1.5", L""}, 6, 2, 30, 4, 1.5, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        CZorvInputScript script;
        Answer(script, r.answers);
        auto s = Run<CZorvDbSpiral>(ZorvDb::kCmdSpiral);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->DivNum(), r.divisions);
        ExpectNear(s->Center(), P(20, 15));
        EXPECT_DOUBLE_EQ(s->MinRadius(), r.inner);
        EXPECT_DOUBLE_EQ(s->MaxRadius(), r.outer);
        EXPECT_DOUBLE_EQ(s->OffsetDist(), r.gap);
        EXPECT_DOUBLE_EQ(s->Ratio(), r.ratio);
        // A tolerance is needed here because the typed degrees are converted: 90 becomes kPi / 2.
        EXPECT_NEAR(s->StartAng(), r.start, 1e-12);
        EXPECT_GE(s->approximation().numVerts(), 2u);
        // The grips are the centre, the inner end, the point one turn out and the outer end, in
        // that order; the grip tests below rely on these indices.
        EXPECT_EQ(s->gripPoints().size(), 4u);
        EXPECT_EQ(::GetCapture(), nullptr);
        // This holds for the ratio of 0 too: it is asked again without a message.
        EXPECT_TRUE(messages().empty());
    }
}

// A refused or cancelled spiral must give no entity and release the mouse. Wrong values are
// explained by a message, while Esc and an outer radius that is not beyond the inner one end
// without any.
TEST_F(ZorvSpiralCommandTest, SpiralRefusals)
{
    struct Row {
        const char* name;
        std::initializer_list<const wchar_t*> answers;
        const wchar_t* message; // null: none
    };
    // Limits are tried at their edge: a gap of 40 equals the whole way from radius 10 to 50 and is
    // already too long, and an outer radius equal to the inner one is refused. Rows with fewer
    // than seven answers stop where the command is expected to end, so "0" for the divisions must
    // end it at the first prompt.
    const Row rows[] = {
        {"gap too long", {L"", L"20,15", L"10", L"50", L"40", L"", L""}, L"GapDiatance is too long"},
        {"no gap", {L"", L"20,15", L"10", L"50", L""}, L"GapDiatance is too Small"},
        {"negative gap", {L"", L"20,15", L"10", L"50", L"-2"}, L"GapDiatance is too Small"},
        {"no divisions", {L"0"}, L"divisions"},
        {"divisions that are no number", {L"abc"}, L"divisions"},
        {"a gap that never ends", {L"", L"20,15", L"10", L"50", L"0.000001", L"", L""}, L"never end"},
        {"a ratio that stops before the inner radius", {L"", L"20,15", L"10", L"50", L"5", L"0.01", L""}, L"never end"},
        {"outer not beyond inner", {L"", L"20,15", L"10", L"10"}, nullptr},
        {"Esc at the outer radius", {L"", L"20,15", L"10", L"<esc>"}, nullptr},
        {"Esc at the divisions", {L"<esc>"}, nullptr},
        {"Esc at the centre", {L"", L"<esc>"}, nullptr},
        {"Esc at the ratio", {L"", L"20,15", L"10", L"50", L"5", L"<esc>"}, nullptr},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // The fixture is shared by the rows, so a message left from an earlier row could satisfy
        // this one or spoil a silent one.
        messages().clear();
        CZorvInputScript script;
        Answer(script, r.answers);
        // The base type is asked for so that null means no entity at all, not just no spiral.
        EXPECT_EQ(Run<CZorvDbEntity>(ZorvDb::kCmdSpiral), nullptr);
        if (r.message) EXPECT_TRUE(Shown(r.message));
        else EXPECT_TRUE(messages().empty());
        EXPECT_EQ(::GetCapture(), nullptr);
    }
}

// The answers run: wings, centre, inner radius, outer radius, rotation in degrees.
TEST_F(ZorvSpiralCommandTest, CobwebFromTypedAnswers)
{
    struct Row {
        const char* name;
        std::initializer_list<const wchar_t*> answers;
        int wings;
        double inner, outer, rotation;
    };
    // Ten wings is the default, and Esc at the inner radius gives 1 as it does for the spiral.
    // 4096 is accepted, while the refusals below try 10000. The typed 30 degrees come back as kPi
    // / 6.
    const Row rows[] = {
        {"defaults", {L"", L"20,15", L"5", L"20", L""}, 10, 5, 20, 0},
        {"six wings turned", {L"6", L"20,15", L"5", L"20", L"30"}, 6, 5, 20, kPi / 6},
        {"Esc at the inner radius", {L"3", L"20,15", L"<esc>", L"4", L""}, 3, 1, 4, 0},
        {"the most wings", {L"4096", L"20,15", L"5", L"20", L""}, 4096, 5, 20, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        CZorvInputScript script;
        Answer(script, r.answers);
        auto c = Run<CZorvDbCobweb>(ZorvDb::kCmdCobweb);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->Wings(), r.wings);
        ExpectNear(c->Center(), P(20, 15));
        EXPECT_DOUBLE_EQ(c->InnerRadius(), r.inner);
        EXPECT_DOUBLE_EQ(c->OuterRadius(), r.outer);
        EXPECT_NEAR(c->Rotation(), r.rotation, 1e-12);
        // Two grips for each wing plus the centre and the rotation handle: 10 wings give 22 grips,
        // 4096 give 8194.
        EXPECT_EQ(c->gripPoints().size(), 2u * static_cast<std::size_t>(r.wings) + 2);
        EXPECT_EQ(::GetCapture(), nullptr);
    }
}

TEST_F(ZorvSpiralCommandTest, CobwebRefusals)
{
    struct Row {
        const char* name;
        std::initializer_list<const wchar_t*> answers;
        // True if the message about the number of wings must appear; false means that this message
        // must be absent.
        bool message;
    };
    // The row for Esc at the outer radius needs two of them: the first only makes the inner radius
    // fall back to 1, the second ends the command.
    const Row rows[] = {
        {"no wings", {L"0"}, true},
        {"ten thousand wings", {L"10000"}, true},
        {"negative wings", {L"-3"}, true},
        {"Esc at the outer radius", {L"", L"20,15", L"<esc>", L"<esc>"}, false},
        {"outer inside inner", {L"", L"20,15", L"5", L"3"}, false},
        {"Esc at the wings", {L"<esc>"}, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        messages().clear();
        CZorvInputScript script;
        Answer(script, r.answers);
        EXPECT_EQ(Run<CZorvDbEntity>(ZorvDb::kCmdCobweb), nullptr);
        EXPECT_EQ(Shown(L"number of wings"), r.message);
        EXPECT_EQ(::GetCapture(), nullptr);
    }
}

// The grip tests drag with the mouse or run a tracker directly, then check the shape, the undo
// record and the way back. Expected places go through At, because a mouse position is only as
// exact as the screen allows.
class ZorvSpiralGripTest : public ZorvCurveCommandTest {
protected:
    // The outer radius of 12 and the gap of 3 are the old values that the undo checks expect back.
    // An inner radius of 0 puts grip 1 on top of grip 0.
    CZorvDbSpiral* AddSpiral(double minRadius = 2.0)
    {
        return Add(new CZorvDbSpiral(8, P(20, 15), 12.0, minRadius, 0.0, 3.0, 1.0));
    }
    // Inner radius 3, outer radius 8, 4 wings, rotation 0.5.
    CZorvDbCobweb* AddCobweb() { return Add(new CZorvDbCobweb(P(20, 15), 3.0, 8.0, 4, 0.5)); }
};

TEST_F(ZorvSpiralGripTest, SpiralGripsRecordAndUndo)
{
    {
        // Grip 3, the outer end: the outer radius.
        CZorvDbSpiral* s = AddSpiral();
        DragGrip(s, s->gripPoints()[3].x, s->gripPoints()[3].y, 34, 15);
        // The new radius is the distance from the centre to the release point, about 14.
        EXPECT_NEAR(s->MaxRadius(), P(20, 15).distanceTo(At(34, 15)), 1e-9);
        ASSERT_EQ(undo->UndoList().size(), 1u);
        // This refers into the undo list, so it is read before Undo changes that list.
        const tagUndoEditEntity& rec = undo->UndoList().front();
        EXPECT_EQ(rec.nEditKind, ZorvDbUndo::kRadius);
        // A radius record keeps the old inner radius in x and the old outer one in y, with 0 for
        // the one that was not dragged. The inner radius here is 2, yet x is 0.
        EXPECT_DOUBLE_EQ(rec.xyValue.x, 0.0);
        EXPECT_DOUBLE_EQ(rec.xyValue.y, 12.0);
        ASSERT_TRUE(undo->Undo());
        EXPECT_DOUBLE_EQ(s->MaxRadius(), 12.0);
        ExpectNear(s->gripPoints()[0], P(20, 15));
        // The next block puts a new spiral in the same place, so this one is taken out first.
        s->setErased();
    }
    {
        // Grip 2, one turn out: the gap.
        CZorvDbSpiral* s = AddSpiral();
        const P first = s->gripPoints()[1];
        const P g2 = s->gripPoints()[2];
        // The gap is measured from grip 1 to the point where grip 2 is dropped, so a release 4.5
        // above grip 1 gives a gap of about 4.5.
        DragGrip(s, g2.x, g2.y, first.x, first.y + 4.5);
        P v0;
        ASSERT_TRUE(undo->UndoList().size() == 1u);
        EXPECT_EQ(undo->UndoList().front().nEditKind, ZorvDbUndo::kParam);
        // For the gap the old value stands in x.
        EXPECT_DOUBLE_EQ(undo->UndoList().front().xyValue.x, 3.0);
        EXPECT_NEAR(s->OffsetDist(), first.distanceTo(At(first.x, first.y + 4.5)), 1e-9);
        ASSERT_TRUE(undo->Undo());
        EXPECT_DOUBLE_EQ(s->OffsetDist(), 3.0);
        ASSERT_TRUE(undo->Redo());
        EXPECT_NEAR(s->OffsetDist(), first.distanceTo(At(first.x, first.y + 4.5)), 1e-9);
        s->setErased();
    }
    {
        // Grip 0 moves it.
        CZorvDbSpiral* s = AddSpiral();
        DragGrip(s, 20, 15, 24, 17);
        // The shift is the difference of two screen positions, which need not be exactly (4, 2).
        const CZorvGeVector2d d = At(24, 17) - At(20, 15);
        ExpectNear(s->Center(), P(20, 15) + d, 1e-9);
        EXPECT_EQ(undo->UndoList().front().nEditKind, ZorvDbUndo::kMove);
        ASSERT_TRUE(undo->Undo());
        ExpectNear(s->Center(), P(20, 15), 1e-9);
        s->setErased();
    }
}

// With an old inner radius of 0, the record's x looks the same as that of a radius which was not
// changed. The grip index in the record tells the two apart, and Undo must still restore the 0.
TEST_F(ZorvSpiralGripTest, AnInnerRadiusOf0CanBeTakenBack)
{
    CZorvDbSpiral* s = AddSpiral(0.0);
    {
        // Grip 1 lies on the centre here: the drag names it.
        CZorvSpiralTracker t(view, s, ZorvDb::kTransNone, false);
        CZorvInputScript script;
        Move(script, 22, 15);
        const CPoint up = Dev(23, 15);
        // No button press is queued: Track is given the start point and begins as if the button
        // were already down.
        script.MouseMove(hwnd(), up.x, up.y).ButtonUp(hwnd(), up.x, up.y);
        EXPECT_EQ(t.Track(view, Dev(20, 15), 1), 1);
    }
    EXPECT_NEAR(s->MinRadius(), P(20, 15).distanceTo(At(23, 15)), 1e-9);
    ASSERT_EQ(undo->UndoList().size(), 1u);
    EXPECT_EQ(undo->UndoList().front().nIndex, 1);
    ASSERT_TRUE(undo->Undo());
    EXPECT_DOUBLE_EQ(s->MinRadius(), 0.0);
    ASSERT_TRUE(undo->Redo());
    EXPECT_NEAR(s->MinRadius(), P(20, 15).distanceTo(At(23, 15)), 1e-9);
}

TEST_F(ZorvSpiralGripTest, CobwebGripsRecordAndUndo)
{
    {
        // Grip 3, the inner point of wing 1: the inner radius.
        CZorvDbCobweb* c = AddCobweb();
        // Grip 0 is the centre, wing i has its inner point at 2i + 1 and its outer point at 2i +
        // 2, and the handle comes last. With 4 wings, wing 1 has grips 3 and 4 and the handle is
        // grip 9.
        ASSERT_EQ(c->gripPoints().size(), 10u);
        const P g3 = c->gripPoints()[3];
        DragGrip(c, g3.x, g3.y, 25, 15);
        // Only the distance from the centre counts, here about 5, although the release point does
        // not lie in the direction of wing 1.
        EXPECT_NEAR(c->InnerRadius(), P(20, 15).distanceTo(At(25, 15)), 1e-9);
        ASSERT_EQ(undo->UndoList().size(), 1u);
        const tagUndoEditEntity& rec = undo->UndoList().front();
        EXPECT_EQ(rec.nEditKind, ZorvDbUndo::kRadius);
        EXPECT_EQ(rec.nIndex, 3);
        // The mirror image of the spiral's outer radius: the old inner value is in x and y stays
        // 0.
        EXPECT_DOUBLE_EQ(rec.xyValue.x, 3.0);
        EXPECT_DOUBLE_EQ(rec.xyValue.y, 0.0);
        ASSERT_TRUE(undo->Undo());
        EXPECT_DOUBLE_EQ(c->InnerRadius(), 3.0);
        c->setErased();
    }
    {
        // Grip 4, the outer point of wing 1: the outer radius.
        CZorvDbCobweb* c = AddCobweb();
        const P g4 = c->gripPoints()[4];
        DragGrip(c, g4.x, g4.y, 20, 26);
        EXPECT_NEAR(c->OuterRadius(), P(20, 15).distanceTo(At(20, 26)), 1e-9);
        EXPECT_DOUBLE_EQ(undo->UndoList().front().xyValue.y, 8.0);
        ASSERT_TRUE(undo->Undo());
        EXPECT_DOUBLE_EQ(c->OuterRadius(), 8.0);
        c->setErased();
    }
    {
        // The rotation handle turned from 0.5 to about 1.2.
        CZorvDbCobweb* c = AddCobweb();
        const P handle = c->gripPoints().back();
        const P to(20 + 10 * std::cos(1.2), 15 + 10 * std::sin(1.2));
        DragGrip(c, handle.x, handle.y, to.x, to.y);
        // The screen position shifts the angle a little, so the exact check uses the angle of the
        // real release point; the looser one below only confirms that it is near 1.2.
        const double turned = P(20, 15).angleTo(At(to.x, to.y));
        EXPECT_NEAR(c->Rotation(), turned, 1e-9);
        EXPECT_NEAR(turned, 1.2, 0.02);
        const tagUndoEditEntity& rec = undo->UndoList().front();
        EXPECT_EQ(rec.nEditKind, ZorvDbUndo::kRotate);
        ExpectNear(rec.ptBase, P(20, 15));
        // A rotation is recorded as a direction vector whose angle is the turn made, not the new
        // rotation: about 1.2 - 0.5 = 0.7.
        EXPECT_NEAR(CZorvGeVector2d(rec.xyValue).angle(), turned - 0.5, 1e-9);
        ASSERT_TRUE(undo->Undo());
        EXPECT_NEAR(c->Rotation(), 0.5, 1e-9);
        ExpectNear(c->Center(), P(20, 15), 1e-9);
        c->setErased();
    }
    {
        // Grip 0 moves it.
        CZorvDbCobweb* c = AddCobweb();
        DragGrip(c, 20, 15, 23, 11);
        // The centre is expected on the release point itself, where the spiral's test adds the
        // shift between press and release.
        ExpectNear(c->Center(), At(23, 11), 1e-9);
        EXPECT_EQ(undo->UndoList().front().nEditKind, ZorvDbUndo::kMove);
        ASSERT_TRUE(undo->Undo());
        ExpectNear(c->Center(), P(20, 15), 1e-9);
        c->setErased();
    }
}

// Each way of transforming is run on both shapes with the same mouse path. The checks are coarse
// on purpose: the centre must leave its place, and Undo must bring it back exactly.
TEST_F(ZorvSpiralGripTest, TransformsOfSpiralsAndCobwebsAndTheirUndo)
{
    for (ZorvDb::TransFormOption option :
         {ZorvDb::kTransMove, ZorvDb::kTransRotate, ZorvDb::kTransMirror, ZorvDb::kTransScale}) {
        SCOPED_TRACE(static_cast<int>(option));
        for (bool cobweb : {false, true}) {
            CZorvDbEntity* e = cobweb ? static_cast<CZorvDbEntity*>(AddCobweb()) : AddSpiral();
            // The flag says which class e really is, which is what makes the static casts valid.
            auto centre = [&] {
                return cobweb ? static_cast<CZorvDbCobweb*>(e)->Center() : static_cast<CZorvDbSpiral*>(e)->Center();
            };
            std::unique_ptr<CZorvDbEntityTracker> t(cobweb ? static_cast<CZorvDbEntityTracker*>(
                                                                 new CZorvDbCobwebTracker(view, e, option, false))
                                                           : new CZorvSpiralTracker(view, e, option, false));
            // The base point lies away from the centre (20, 15). Rotating or scaling about the
            // centre itself would leave it in place and fail the distance check.
            t->SetStartPoint(At(10, 10), true);
            CZorvInputScript script;
            Move(script, 20, 12);
            Click(script, 30, 25);
            // Grip index -1 means that no single grip is dragged and the whole shape is
            // transformed.
            EXPECT_EQ(t->Track(view, Dev(10, 10), -1), 1);
            EXPECT_GT(centre().distanceTo(P(20, 15)), 1.0);
            ASSERT_TRUE(undo->Undo());
            ExpectNear(centre(), P(20, 15), 1e-9);
            // The tracker was built on this entity, so it is destroyed before the entity is
            // erased.
            t.reset();
            e->setErased();
        }
    }
}

} // namespace
