/*
 * Runs a random but repeatable series of actions on a drawing and checks after each that saving
 * and reading it back shows the same. Run fills the drawing, then alternates Check and Step; Step
 * picks a weighted row of kRows, whose method plays a command with scripted input or calls the
 * library directly, and returns a line for the report. An action that cannot end its script sets
 * m_broken, which the next Check reports. In recorded-only runs the actions keep to changes that
 * write undo records, and each one, then the whole series, is undone and redone and compared.
 */
#include "modelrun.h"

#include "modelshown.h"

#include "zorvdb/dbcommand/zorvediting.h"
#include "zorvdb/dbdialog/dlghatchpattern.h"
#include "zorvdb/dbdialog/zorvdbhatchresources.h"
#include "zorvdb/dbobject/dbentity/zorvdbarc.h"
#include "zorvdb/dbobject/dbentity/zorvdbblockinsert.h"
#include "zorvdb/dbobject/dbentity/zorvdbcurve.h"
#include "zorvdb/dbobject/dbentity/zorvdbhatch.h"
#include "zorvdb/dbobject/dbentity/zorvdbline.h"
#include "zorvdb/dbobject/dbentity/zorvdbpolyline.h"
#include "zorvdb/dbobject/zorvdbblocktable.h"
#include "zorvdb/dbobject/zorvdbblocktablerecord.h"
#include "zorvdb/dbtracker/zorvdbentitytracker.h"
#include "zorvdb/zorvdbundoedit.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>

namespace {

// These five and ModelCanExplode are the `keep` filters handed to Live and Any as plain function
// pointers, so they can hold no state.
bool ModelIsPolyline(CZorvDbEntity* e) { return e->classType() == ZorvDb::kPolyline; }
bool ModelIsCurve(CZorvDbEntity* e) { return e->IsCurveEntity(); }
bool ModelIsClosedCurve(CZorvDbEntity* e) { return e->IsClosedCurve(); }
bool ModelIsHatch(CZorvDbEntity* e) { return e->classType() == ZorvDb::kHatch; }
bool ModelIsInsert(CZorvDbEntity* e) { return e->classType() == ZorvDb::kBlockInsert; }
bool ModelCanExplode(CZorvDbEntity* e)
{
    switch (e->classType()) {
    case ZorvDb::kPolyline:
    case ZorvDb::kSpline:
    case ZorvDb::kSpiral:
    case ZorvDb::kCobweb:
    case ZorvDb::kBlockInsert:
    case ZorvDb::kHatch: return true;
    default: return false;
    }
}

// The commands of a menu and its popups that can be chosen.
void ModelEnabledItems(HMENU menu, std::vector<UINT>& out)
{
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
        // An item with a popup has no command of its own; its items are gathered in its place, at
        // any depth.
        if (HMENU sub = ::GetSubMenu(menu, i)) {
            ModelEnabledItems(sub, out);
            continue;
        }
        const UINT id = ::GetMenuItemID(menu, i);
        // GetMenuItemID gives 0 for a separator and -1 for an item that opens a popup; neither can
        // be chosen.
        if (id != 0 && id != static_cast<UINT>(-1) &&
            !(::GetMenuState(menu, id, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED)))
            out.push_back(id);
    }
}

std::wstring ModelNumber(double v)
{
    wchar_t text[32];
    // Three decimals are what a drafter's typing carries: 12.34567 is typed as 12.346, so the
    // drawing gets the rounded value and not the one drawn by chance.
    std::swprintf(text, 32, L"%.3f", v);
    return text;
}

// Writes one undo record for an entity. With bContinue false it starts a new undo step; with true
// it joins the step of the record before it, so it must follow that record directly.
void ModelRecord(CZorvDbEntity* e, int kind, bool bContinue)
{
    tagUndoEditEntity r;
    r.bContinue = bContinue;
    r.nEditKind = kind;
    r.idEntity = e->objectId();
    ZorvDbAddUndo(e->database(), r);
}

} // namespace

// The actions and how often each is taken.
const ZorvModelRun::Row ZorvModelRun::kRows[] = {
    {&ZorvModelRun::CommandDraw, 8},
    {&ZorvModelRun::CommandHatch, 3},
    {&ZorvModelRun::CommandErase, 3},
    {&ZorvModelRun::CommandExplode, 4},
    {&ZorvModelRun::CommandTransform, 8},
    {&ZorvModelRun::CommandTrimExtend, 6},
    {&ZorvModelRun::CommandPolylineEdit, 8},
    {&ZorvModelRun::DragGrip, 7},
    {&ZorvModelRun::ContextMenu, 6},
    {&ZorvModelRun::Undo, 8},
    {&ZorvModelRun::Redo, 4},
    {&ZorvModelRun::CallAdd, 4},
    {&ZorvModelRun::CallErase, 3},
    {&ZorvModelRun::CallExplode, 3},
    {&ZorvModelRun::CallPolylineEdit, 8},
    {&ZorvModelRun::CallTrimExtend, 4},
    {&ZorvModelRun::CallTransform, 4},
    {&ZorvModelRun::CallHatch, 4},
    {&ZorvModelRun::CallInsert, 3},
};

ZorvModelRun::ZorvModelRun(ZorvModelHost& host, ZorvModelChoices& choices, bool dialogs, bool recordedOnly)
    : m_host(host), m_c(choices), m_maker(host.db(), choices), m_dialogs(dialogs), m_recordedOnly(recordedOnly)
{
    if (recordedOnly) m_maker.LeaveOutDimensions();
    ZorvModalHandlers h;
    // Stands in for the user at a popup menu. The handlers capture this run, so they may stay
    // installed only as long as it lives.
    h.popupMenu = [this](HMENU menu, POINT) -> UINT {
        std::vector<UINT> enabled;
        ModelEnabledItems(menu, enabled);
        m_menuItem = 0;
        // Zero means the menu was dismissed: when nothing can be chosen, and otherwise in 5 of 100
        // cases. The choice is kept in m_menuItem for ContextMenu's report line.
        if (enabled.empty() || m_c.Chance(5)) return m_menuItem;
        m_menuItem = enabled[m_c.Below(static_cast<unsigned>(enabled.size()))];
        return m_menuItem;
    };
    h.templateDialog = [this](CDialog&, INT_PTR& result) {
        result = m_c.Chance(75) ? IDOK : IDCANCEL;
        return true;
    };
    h.textInput = [this](const std::string&, const std::string&, std::string& text) {
        // False cancels the prompt and leaves the text untouched; otherwise a number from 0.2 to 6
        // is given, whatever was asked.
        if (m_c.Chance(20)) return false;
        char value[32];
        std::snprintf(value, sizeof value, "%.3f", m_c.Real(0.2, 6));
        text = value;
        return true;
    };
    h.colorDialog = [this](COLORREF, COLORREF& chosen) {
        // The colour is written even when the dialog is then cancelled by the false result.
        chosen = RGB(m_c.Below(256), m_c.Below(256), m_c.Below(256));
        return m_c.Chance(80);
    };
    h.messageBox = [](const std::string&, const std::string&, UINT type) {
        // The low four bits of the type hold the button set and the rest icons and flags: MB_YESNO
        // with a question icon is 0x24, which leaves 4, MB_YESNO, and is answered with yes.
        const UINT buttons = type & 0x0F;
        return buttons == MB_YESNO || buttons == MB_YESNOCANCEL ? IDYES : IDOK;
    };
    m_oldModal = CZorvModal::SetHandlers(h);
}

ZorvModelRun::~ZorvModelRun()
{
    // Put back first, since the handlers installed by the constructor point into this object.
    CZorvModal::SetHandlers(m_oldModal);
    // What left the drawing through the host's own calls is the host's to free.
    std::set<CZorvDbEntity*> done;
    for (CZorvDbEntity* e : m_handedBack)
        if (e && !e->IsDbEntity() && done.insert(e).second) delete e;
}

std::string ZorvModelRun::Run(int steps)
{
    m_maker.FillDrawing();
    // The filling takes index 0, so the k-th action has index k in m_actions and in the reports.
    m_actions.push_back("a drawing of " + std::to_string(Live().size()) + " entities");
    // Each round checks before it acts, so the filled drawing is checked before any action, and
    // the last action is checked before the loop returns: 3 steps mean 3 actions and 4 of these
    // checks.
    for (int i = 0;; ++i) {
        const std::string failed = Check();
        if (!failed.empty()) {
            std::string report = "after " + std::to_string(m_actions.size()) + " actions:\n";
            for (std::size_t k = 0; k < m_actions.size(); ++k)
                report += "  " + std::to_string(k) + ". " + m_actions[k] + "\n";
            return report + failed;
        }
        // The state that undoing everything has to come back to, taken once the filled drawing has
        // passed its check and before the first action.
        if (i == 0 && m_recordedOnly) m_firstShown = ZorvModelShown(m_host.db(), true);
        // Choices that run out end the run early but not as a failure; a recorded-only run still
        // does its final undo and redo.
        if (i >= steps || m_c.Exhausted()) return m_recordedOnly ? UndoAndRedoEverything() : std::string();
        // The length of the undo list before the action tells UndoAndRedoTheAction which records
        // are the action's own.
        const std::size_t records = m_host.undo().UndoList().size();
        const std::vector<std::string> before = m_recordedOnly ? ZorvModelShown(m_host.db(), true) : m_lastShown;
        m_actions.push_back(Step());
        if (m_recordedOnly) {
            const std::string failed = UndoAndRedoTheAction(records, before);
            if (!failed.empty()) {
                std::string report = "the undo of action " + std::to_string(m_actions.size() - 1) + " after:\n";
                for (std::size_t k = 0; k < m_actions.size(); ++k)
                    report += "  " + std::to_string(k) + ". " + m_actions[k] + "\n";
                return report + failed;
            }
        }
        // ZORV_MODEL_TRACE lists the actions as they run (a seed that hangs or
        // crashes).
        if (std::getenv("ZORV_MODEL_TRACE"))
            std::fprintf(stderr, "  %zu. %s\n", m_actions.size() - 1, m_actions.back().c_str());
        if (std::getenv("ZORV_MODEL_DUMP")) DumpLive();
    }
}

void ZorvModelRun::DumpLive()
{
    // Lists the live entities on stderr with their boxes, polyline vertices and bulges. A hatch's
    // boundaries are listed under it even when erased, since Live leaves erased entities out.
    for (CZorvDbEntity* e : Live()) {
        const CZorvDbRect box = e->GetOutRect();
        std::fprintf(stderr, "     %s [%.4f,%.4f %.4f,%.4f]", Name(e).c_str(), box.left, box.top, box.right, box.bottom);
        if (auto* pl = dynamic_cast<CZorvDbPolyline*>(e)) {
            std::fprintf(stderr, " %s", pl->IsClosed() ? "closed" : "open");
            for (unsigned long k = 0; k < pl->NumVerts(); ++k) {
                CZorvGePoint2d p;
                pl->GetPointAt(k, p);
                std::fprintf(stderr, " (%.3f,%.3f b%.3f)", p.x, p.y, pl->GetBulgeAt(k));
            }
        }
        if (auto* h = dynamic_cast<CZorvDbHatch*>(e))
            for (CZorvDbEntity* b : h->Boundaries()) {
                std::fprintf(stderr, " boundary %s%s", Name(b).c_str(), b->isErased() ? " erased" : "");
                if (auto* pl = dynamic_cast<CZorvDbPolyline*>(b))
                    for (unsigned long k = 0; k < pl->NumVerts(); ++k) {
                        CZorvGePoint2d p;
                        pl->GetPointAt(k, p);
                        std::fprintf(stderr, " (%.3f,%.3f)", p.x, p.y);
                    }
            }
        std::fprintf(stderr, "\n");
    }
}

// Undoes the last action alone, compares with the drawing before it, redoes it and compares with
// the drawing after it. Both states also go through Check, so an undone drawing has to survive
// saving and reading as well.
std::string ZorvModelRun::UndoAndRedoTheAction(std::size_t recordsBefore, const std::vector<std::string>& before)
{
    constexpr long kTolerance = 2;
    // A reference to the handler's own list, not a copy: the loop below ends because Undo shortens
    // it.
    const std::deque<tagUndoEditEntity>& list = m_host.undo().UndoList();
    // Only an action that added steps of its own (an undo or redo takes them away
    // or back).
    if (list.size() <= recordsBefore) return {};
    // Taken before the first undo, as the redo is measured against it.
    const std::vector<std::string> after = ZorvModelShown(m_host.db(), true);
    if (std::getenv("ZORV_MODEL_DUMP")) {
        std::fprintf(stderr, "   done:\n");
        DumpLive();
    }
    // Its steps as the handler counts them (a group is one), undone one by one.
    int steps = 0;
    while (list.size() > recordsBefore && m_host.Undo()) ++steps;
    if (std::getenv("ZORV_MODEL_DUMP")) {
        std::fprintf(stderr, "   undone:\n");
        DumpLive();
    }
    std::string difference = ZorvModelFirstDifference(before, ZorvModelShown(m_host.db(), true), kTolerance);
    if (!difference.empty())
        return "undoing its " + std::to_string(steps) + " steps does not give back the drawing before it, " +
               difference;
    if (const std::string failed = Check(); !failed.empty()) return "once it is undone, " + failed;
    // Redo runs once per step undone, not once per record: if 3 records form a group of two and a
    // single one, Undo ran twice and so does Redo.
    for (int k = 0; k < steps; ++k) m_host.Redo();
    difference = ZorvModelFirstDifference(after, ZorvModelShown(m_host.db(), true), kTolerance);
    if (!difference.empty())
        return "redoing its " + std::to_string(steps) + " steps does not give back the drawing after it, " + difference;
    return Check();
}

std::string ZorvModelRun::UndoAndRedoEverything()
{
    // Within two logical units: a transform and its inverse round differently.
    constexpr long kTolerance = 2;
    // The drawing after the last action, which the redo at the end has to give back.
    const std::vector<std::string> last = ZorvModelShown(m_host.db(), true);
    const auto report = [this](const std::string& what) {
        std::string out = what + " after these actions:\n";
        for (std::size_t k = 0; k < m_actions.size(); ++k) out += "  " + std::to_string(k) + ". " + m_actions[k] + "\n";
        return out;
    };
    int undone = 0;
    while (m_host.Undo() && undone < 10000) ++undone;
    // m_firstShown was taken after the drawing was filled, so this comparison rests on the filling
    // leaving nothing to undo.
    std::string difference = ZorvModelFirstDifference(m_firstShown, ZorvModelShown(m_host.db(), true), kTolerance);
    if (!difference.empty())
        return report("undoing all " + std::to_string(undone) + " steps does not give back the drawing") + difference;
    if (const std::string failed = Check(); !failed.empty()) return report("after undoing everything") + failed;
    for (int k = 0; k < undone; ++k) m_host.Redo();
    difference = ZorvModelFirstDifference(last, ZorvModelShown(m_host.db(), true), kTolerance);
    if (!difference.empty())
        return report("redoing all " + std::to_string(undone) + " steps does not give back the drawing") + difference;
    if (const std::string failed = Check(); !failed.empty()) return report("after redoing everything") + failed;
    return {};
}

std::string ZorvModelRun::Check()
{
    // Once set, m_broken is returned by every later check, so the run stops at the action that set
    // it.
    if (!m_broken.empty()) return m_broken;
    std::vector<std::string> shown = ZorvModelShown(m_host.db());
    // Counts the checks at which the drawing shows something else than at the check before; an
    // action without visible effect adds nothing.
    if (!m_actions.empty() && shown != m_lastShown) ++m_changed;
    const ZorvModelHost::RoundTrip back = m_host.SaveAndRead();
    if (!back.ok) return back.failure;
    const std::string difference = ZorvModelFirstDifference(shown, back.shown);
    // Moved only after the comparison, because `shown` is empty of use from here on. When the
    // round trip fails, m_lastShown keeps the earlier state.
    m_lastShown = std::move(shown);
    return difference.empty() ? difference : "what the drawing shows differs from what it reads back as, " + difference;
}

std::string ZorvModelRun::Step()
{
    unsigned total = 0;
    for (const Row& r : kRows) total += r.weight;
    // A number below the sum of the weights is walked down the table. With 12, the first row (8)
    // leaves 4, the second (3) leaves 1, and 1 is below the third row's 3, so CommandErase runs.
    unsigned pick = m_c.Below(total);
    for (const Row& r : kRows) {
        if (pick < r.weight) return (this->*r.run)();
        pick -= r.weight;
    }
    return "nothing";
}

// Picks a case for the caller's switch: any of the first `all` numbers, or in recorded-only runs
// one from `recorded`. That list must name just the cases whose changes undo can take back;
// Variant(5, {4}) then gives 4 each time.
unsigned ZorvModelRun::Variant(unsigned all, std::initializer_list<unsigned> recorded)
{
    if (!m_recordedOnly) return m_c.Below(all);
    return recorded.begin()[m_c.Below(static_cast<unsigned>(recorded.size()))];
}

// Collects the entities of the current space that are not erased, in the order the space holds
// them, so the same choices pick the same entities. The list is made anew at each call, as any
// action may erase or add some; a null `keep` lets all through.
std::vector<CZorvDbEntity*> ZorvModelRun::Live(bool (*keep)(CZorvDbEntity*))
{
    std::vector<CZorvDbEntity*> out;
    for (const CZorvDbObjectId& id : m_host.db().blockTable()->currentSpace()->entities())
        if (auto* e = dynamic_cast<CZorvDbEntity*>(id.getPObject()); e && !e->isErased() && (!keep || keep(e)))
            out.push_back(e);
    return out;
}

CZorvDbEntity* ZorvModelRun::Any(bool (*keep)(CZorvDbEntity*))
{
    const std::vector<CZorvDbEntity*> live = Live(keep);
    // Null when nothing passes the filter, and then no choice is used up. Callers either test for
    // it or let Name write "nothing".
    return live.empty() ? nullptr : live[m_c.Below(static_cast<unsigned>(live.size()))];
}

CZorvGePoint2d ZorvModelRun::GripOf(CZorvDbEntity* e)
{
    std::vector<CZorvGePoint2d>* grips = nullptr;
    // Anything without grips, null included, gives a random point of the world window, so a caller
    // always has somewhere to click.
    if (!e || !e->getGripPointVec(grips) || !grips || grips->empty()) return m_maker.Point();
    return (*grips)[m_c.Below(static_cast<unsigned>(grips->size()))];
}

// Finds a point where a click should hit the entity: on a curve, the point nearest to a random
// one; on a hatch, the middle of one of its pattern lines; on anything else, a grip.
CZorvGePoint2d ZorvModelRun::PointOn(CZorvDbEntity* e)
{
    if (auto* curve = dynamic_cast<CZorvDbCurve*>(e)) return curve->closestPointTo(m_maker.Point(), FLT_EPSILON);
    if (auto* hatch = dynamic_cast<CZorvDbHatch*>(e)) {
        // The pattern lines are made first, since they are read right after. A line from (2,4) to
        // (6,4) is clicked at (4,4); a hatch without lines falls through to its grips.
        hatch->MakeHatch();
        const std::vector<CZorvGeLine2d>& lines = hatch->Lines();
        if (!lines.empty()) {
            const CZorvGeLine2d& l = lines[m_c.Below(static_cast<unsigned>(lines.size()))];
            return CZorvGePoint2d((l.startPoint().x + l.endPoint().x) / 2, (l.startPoint().y + l.endPoint().y) / 2);
        }
    }
    return GripOf(e);
}

std::string ZorvModelRun::Name(CZorvDbEntity* e)
{
    if (!e) return "nothing";
    return "#" + std::to_string(e->hardObjectId()) + " (kind " + std::to_string(static_cast<int>(e->classType())) + ")";
}

void ZorvModelRun::ClickOn(CZorvInputScript& s, CZorvDbEntity* e) { m_host.Click(s, PointOn(e)); }
void ZorvModelRun::ClickAnywhere(CZorvInputScript& s) { m_host.Click(s, m_maker.Point()); }
void ZorvModelRun::TypePoint(CZorvInputScript& s)
{
    const CZorvGePoint2d p = m_maker.Point();
    m_host.Type(s, ModelNumber(p.x) + L"," + ModelNumber(p.y));
    Enter(s);
}
void ZorvModelRun::Enter(CZorvInputScript& s) { m_host.Key(s, VK_RETURN); }
void ZorvModelRun::Esc(CZorvInputScript& s) { m_host.Key(s, VK_ESCAPE); }
// Ends whatever prompts and loops the steps before it left open. Without these escapes a command
// still waiting for input would exhaust the script, which counts as a failure.
void ZorvModelRun::Tail(CZorvInputScript& s)
{
    for (int i = 0; i < 8; ++i) Esc(s);
}

// Selects one to three entities by their grips, outside any script, so it has to be called before
// the command that is to work on them. The same entity may be picked twice.
void ZorvModelRun::SelectByGrips()
{
    const int n = m_c.Between(1, 3);
    for (int i = 0; i < n; ++i)
        if (CZorvDbEntity* e = Any()) m_host.handler().DoDragEntity(e, CPoint(0, 0));
}

// Queues the clicks for a command that asks for its entities itself; the Enter closes its
// selection.
void ZorvModelRun::SelectInLoop(CZorvInputScript& s)
{
    const int n = m_c.Between(1, 3);
    for (int i = 0; i < n; ++i) {
        if (CZorvDbEntity* e = Any())
            ClickOn(s, e);
        else
            ClickAnywhere(s);
    }
    Enter(s);
}

// Writes the script, closes it with Tail, runs the command and adds a new entity it returns.
// `what` is taken by reference on purpose: most callers' steps append to that same string while
// the script is written, and it is read only afterwards. Passing a copy would lose those picks
// from the report.
std::string ZorvModelRun::RunCommand(unsigned long id, unsigned long option,
                                     const std::function<void(CZorvInputScript&)>& steps, const std::string& what)
{
    std::string why;
    CZorvDbDatabase& db = m_host.db();
    CZorvCommandHandler& h = m_host.handler();
    _gpDatabase = &db;
    CZorvInputScript script;
    steps(script);
    Tail(script);
    CZorvDbEntity* entity = nullptr;
    try {
        entity = h.DoCommand(static_cast<ZorvDb::CommandID>(id), option);
    } catch (const CZorvInputExhausted&) {
        // The exception does not leave this method; the next Check turns the text into the run's
        // failure.
        m_broken = "the script ran out before the command ended: " + what;
        return what;
    }
    if (!h.MessageText().IsEmpty()) h.setMsg();
    // An entity the command has already put into the drawing must not be added again, hence the
    // test.
    if (entity && !entity->IsDbEntity()) ZorvDbAddEntityWithUndo(db, entity, false);
    return what + (entity ? " gave " + Name(entity) : "");
}

std::string ZorvModelRun::CommandDraw()
{
    struct Draw {
        unsigned long id;
        const char* name;
    };
    static const Draw kDraw[] = {
        {ZorvDb::kCmdLine, "line"},
        {ZorvDb::kCmdArc, "arc"},
        {ZorvDb::kCmdCircle, "circle"},
        {ZorvDb::kCmdEllipse, "ellipse"},
        {ZorvDb::kCmdEllipseArc, "elliptical arc"},
        {ZorvDb::kCmdPolyline, "polyline"},
        {ZorvDb::kCmdArcPolyline, "arc polyline"},
        {ZorvDb::kCmdPolygon, "polygon"},
        {ZorvDb::kCmdPolyStar, "star"},
        {ZorvDb::kCmdSpiral, "spiral"},
        {ZorvDb::kCmdSpline, "spline"},
        {ZorvDb::kCmdCSpline, "cubic spline"},
        {ZorvDb::kCmdCobweb, "cobweb"},
        {ZorvDb::kCmdText, "text"},
        {ZorvDb::kCmdRect, "rectangle"},
        {ZorvDb::kCmdBox, "box"},
        {ZorvDb::kCmdDim, "dimension"},
    };
    const Draw& d = kDraw[m_c.Below(std::size(kDraw))];
    // A dimension gets one of the options 1 to 10. The other commands mostly run with option 0,
    // and in 20 of 100 cases with one from 0 to 3.
    const unsigned long option = d.id == ZorvDb::kCmdDim ? m_c.Between(1, 10) : (m_c.Chance(20) ? m_c.Below(4) : 0);
    // Dimensions stay out of the runs that undo every step (see ZorvModelMaker::LeaveOutDimensions).
    if (m_recordedOnly && d.id == ZorvDb::kCmdDim) return CommandTransform();
    std::string what = std::string("command ") + d.name + " (option " + std::to_string(option) + "):";
    return RunCommand(
        d.id, option,
        [&](CZorvInputScript& s) {
            const int n = m_c.Between(2, 7);
            for (int i = 0; i < n; ++i) {
                // A percentage: 55 click anywhere, 15 click on an entity, 8 type a number, 8 type
                // a point, 6 press an option letter and 8 press Enter. The inputs need not suit
                // the command; it has to cope with them in whatever state it is.
                const unsigned k = m_c.Below(100);
                if (k < 55) {
                    ClickAnywhere(s);
                    what += " click";
                } else if (k < 70) {
                    if (CZorvDbEntity* e = Any()) ClickOn(s, e);
                    what += " click-on";
                } else if (k < 78) {
                    m_host.Type(s, ModelNumber(m_c.Real(0.2, 8)));
                    Enter(s);
                    what += " number";
                } else if (k < 86) {
                    TypePoint(s);
                    what += " point";
                } else if (k < 92) {
                    m_host.Type(s, std::wstring(1, L"CRAYNAB"[m_c.Below(7)]));
                    what += " key";
                } else {
                    Enter(s);
                    what += " enter";
                }
            }
            // Closes commands that take points until Enter; Tail ends the rest.
            Enter(s);
        },
        what);
}

std::string ZorvModelRun::CommandHatch()
{
    // The command needs its pattern dialog, so runs without dialogs add an entity by a direct call
    // instead.
    if (!m_dialogs) return CallAdd();
    const int pattern = m_c.Between(0, 12);
    std::string what = "command hatch, pattern " + std::to_string(pattern) + ", boundaries";
    return RunCommand(
        ZorvDb::kCmdHatch, 0,
        [&](CZorvInputScript& s) {
            // Queued as a script step, so it runs when the command reaches it and its dialog is
            // open. With no dialog open it does nothing.
            s.Do([pattern] {
                CDlgHatchPattern* dlg = CDlgHatchPattern::OpenDialog();
                if (!dlg) return;
                // A number past the end of the pattern list leaves the dialog's own selection as
                // it is.
                if (pattern < dlg->m_combo.GetCount()) {
                    dlg->m_combo.SetCurSel(pattern);
                    // SetCurSel does not notify the parent window, so the change is announced by
                    // hand as a user's choice would be.
                    dlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_ZORV_HATCH_PATTERN, CBN_SELCHANGE),
                                     reinterpret_cast<LPARAM>(dlg->m_combo.m_hWnd));
                }
                ::SendMessageW(::GetDlgItem(dlg->m_hWnd, IDOK), BM_CLICK, 0, 0);
            });
            const int n = m_c.Between(1, 2);
            for (int i = 0; i < n; ++i) {
                // One pick in five is taken from all entities, so that boundaries the hatch cannot
                // use are tried too.
                CZorvDbEntity* e = Any(m_c.Chance(80) ? &ModelIsClosedCurve : nullptr);
                if (e) ClickOn(s, e);
                what += " " + Name(e);
            }
            Enter(s);
        },
        what);
}

std::string ZorvModelRun::CommandErase()
{
    const bool grips = m_c.Chance(50);
    // The selection must stand before the command starts. The script then holds only the closing
    // escapes, for the command is to take the grip selection without asking.
    if (grips) SelectByGrips();
    return RunCommand(
        ZorvDb::kCmdErase, 0,
        [&](CZorvInputScript& s) {
            if (!grips) SelectInLoop(s);
        },
        std::string("command erase") + (grips ? " of the grip selection" : ""));
}

std::string ZorvModelRun::CommandExplode()
{
    const bool grips = m_c.Chance(50);
    std::string what = "command explode";
    if (grips) {
        // One time in five the filter is dropped, so that entities of kinds that do not explode
        // are offered as well.
        if (CZorvDbEntity* e = Any(m_c.Chance(80) ? &ModelCanExplode : nullptr)) {
            m_host.handler().DoDragEntity(e, CPoint(0, 0));
            what += " of " + Name(e);
        }
    }
    return RunCommand(
        ZorvDb::kCmdExplode, 0,
        [&](CZorvInputScript& s) {
            if (grips) return;
            CZorvDbEntity* e = Any(m_c.Chance(80) ? &ModelCanExplode : nullptr);
            if (e) ClickOn(s, e);
            what += " picking " + Name(e);
            Enter(s);
        },
        what);
}

std::string ZorvModelRun::CommandTransform()
{
    struct Transform {
        unsigned long id;
        const char* name;
    };
    static const Transform kTransforms[] = {
        {ZorvDb::kCmdMove, "move"},     {ZorvDb::kCmdCopy, "copy"},   {ZorvDb::kCmdCopyRotate, "copy-rotate"},
        {ZorvDb::kCmdRotate, "rotate"}, {ZorvDb::kCmdScale, "scale"}, {ZorvDb::kCmdMirror, "mirror"},
    };
    const Transform& t = kTransforms[m_c.Below(std::size(kTransforms))];
    const bool grips = m_c.Chance(50);
    if (grips) SelectByGrips();
    std::string what = std::string("command ") + t.name + (grips ? " of the grip selection" : "");
    return RunCommand(
        t.id, 0,
        [&](CZorvInputScript& s) {
            if (!grips) SelectInLoop(s);
            // Mirror gets its yes or no before the points, so this letter has to stay between the
            // selection and the base point.
            if (t.id == ZorvDb::kCmdMirror) m_host.Type(s, m_c.Chance(50) ? L"y" : L"n");
            const CZorvGePoint2d base = m_maker.Point();
            m_host.Click(s, base);
            // Only copy takes several target points after one base point.
            const int placements = t.id == ZorvDb::kCmdCopy ? m_c.Between(1, 3) : 1;
            for (int i = 0; i < placements; ++i) {
                if (m_c.Chance(60)) {
                    // A scale by a click takes the distance from the base: kept
                    // between 0.3 and 2.5, as a drafter scales.
                    if (t.id == ZorvDb::kCmdScale) {
                        const double a = m_c.Real(0, 6.28), r = m_c.Real(0.3, 2.5);
                        // The click lies at the distance r from the base in a random direction:
                        // with base (10,10), angle 0 and r 1.5 it is at (11.5,10), for a scale of
                        // about 1.5.
                        m_host.Click(s, CZorvGePoint2d(base.x + r * std::cos(a), base.y + r * std::sin(a)));
                    } else {
                        ClickAnywhere(s);
                    }
                    what += " click";
                } else if (t.id == ZorvDb::kCmdRotate || t.id == ZorvDb::kCmdScale) {
                    // Rotate and scale take one typed number, an angle in degrees or a factor; the
                    // other commands take a typed point in the branch below.
                    const double v = t.id == ZorvDb::kCmdRotate ? m_c.Real(-180, 180) : m_c.Real(0.3, 2.5);
                    m_host.Type(s, ModelNumber(v));
                    Enter(s);
                    what += " typed " + std::to_string(v);
                } else {
                    TypePoint(s);
                    what += " typed point";
                }
            }
            // Copy-rotate wants an angle after its placement, which is typed here.
            if (t.id == ZorvDb::kCmdCopyRotate) {
                m_host.Type(s, ModelNumber(m_c.Real(-90, 90)));
                Enter(s);
            }
        },
        what);
}

std::string ZorvModelRun::CommandTrimExtend()
{
    const bool trim = m_c.Chance(60);
    std::string what = std::string("command ") + (trim ? "trim" : "extend") + ", boundaries";
    return RunCommand(
        trim ? ZorvDb::kCmdTrim : ZorvDb::kCmdExtend, 0,
        [&](CZorvInputScript& s) {
            // Two selections follow each other, each closed by its own Enter: first the edges to
            // cut at or reach to, then the curves to change. One entity may turn up in both.
            const int edges = m_c.Between(1, 2);
            for (int i = 0; i < edges; ++i) {
                CZorvDbEntity* e = Any(&ModelIsCurve);
                if (e) ClickOn(s, e);
                what += " " + Name(e);
            }
            Enter(s);
            what += ", picks";
            const int picks = m_c.Between(1, 3);
            for (int i = 0; i < picks; ++i) {
                CZorvDbEntity* e = Any(m_c.Chance(60) ? &ModelIsPolyline : &ModelIsCurve);
                if (e) ClickOn(s, e);
                what += " " + Name(e);
            }
            Enter(s);
        },
        what);
}

std::string ZorvModelRun::CommandPolylineEdit()
{
    // Chosen before the script is written, because the option and the vertex clicks below must
    // refer to the same entity that the first click picks.
    CZorvDbEntity* target = Any(m_c.Chance(85) ? &ModelIsPolyline : &ModelIsCurve);
    // O and C stand twice in the list and so come up twice as often as the others. X is never
    // typed: it stands for a bare Enter at the option prompt.
    const wchar_t option = L"OCBJFOCX"[m_c.Below(8)];
    std::string what = "command polyline edit of " + Name(target) + ", option " + static_cast<char>(option);
    return RunCommand(
        ZorvDb::kCmdPolylineEdit, 0,
        [&](CZorvInputScript& s) {
            if (target)
                ClickOn(s, target);
            else
                ClickAnywhere(s);
            // For something that is not a polyline the command first asks a question, answered
            // with yes four times in five. Sent for a polyline, the letter would be read as an
            // option.
            if (!target || target->classType() != ZorvDb::kPolyline) m_host.Type(s, m_c.Chance(80) ? L"y" : L"n");
            if (option == L'X')
                Enter(s);
            else
                m_host.Type(s, std::wstring(1, option));
            switch (option) {
            case L'B':
            case L'X':
                // A vertex of the polyline (a grip), or somewhere else.
                if (target && m_c.Chance(80))
                    m_host.Click(s, GripOf(target));
                else
                    ClickAnywhere(s);
                break;
            case L'J': SelectInLoop(s); break;
            case L'F': {
                // The radius comes first, then either the letter a or one to three corners picked
                // at grips and closed with Enter.
                m_host.Type(s, ModelNumber(m_c.Real(0.1, 2)));
                Enter(s);
                if (m_c.Chance(40))
                    m_host.Type(s, L"a");
                else {
                    const int corners = m_c.Between(1, 3);
                    for (int i = 0; i < corners; ++i) m_host.Click(s, target ? GripOf(target) : m_maker.Point());
                    Enter(s);
                }
                break;
            }
            default: break;
            }
        },
        what);
}

std::string ZorvModelRun::DragGrip()
{
    CZorvDbEntity* e = Any();
    if (!e) return "no entity to drag a grip of";
    CZorvCommandHandler& h = m_host.handler();
    // The entity has to be selected before the drag, since the press acts on a grip of the
    // selection.
    h.DoDragEntity(e, CPoint(0, 0));
    const CZorvGePoint2d from = GripOf(e);
    // Half the drags go anywhere in the window, the others at most 2 units away in x and y.
    const CZorvGePoint2d to =
        m_c.Chance(50) ? m_maker.Point() : CZorvGePoint2d(from.x + m_c.Real(-2, 2), from.y + m_c.Real(-2, 2));
    std::string why;
    if (!m_host.DragGrip(from, to, why)) m_broken = why;
    // The selection stays for the next command now and then, as a drafter leaves
    // it.
    if (m_c.Chance(60)) h.ClearTracker(false);
    return "grip of " + Name(e) + " dragged";
}

std::string ZorvModelRun::ContextMenu()
{
    CZorvDbEntity* e = Any();
    if (!e) return "no entity for the context menu";
    CZorvCommandHandler& h = m_host.handler();
    h.DoDragEntity(e, CPoint(0, 0));
    // On a grip (the vertex items take it), or elsewhere on the entity.
    const CZorvGePoint2d at = m_c.Chance(60) ? GripOf(e) : PointOn(e);
    const CPoint point = m_host.Dev(at);
    // The menu belongs to the tracker under the point. A point on the entity but away from its
    // grips may have none, and then the selection is dropped and the action ends.
    CZorvDbEntityTracker* tracker = h.TrackerAt(point);
    if (!tracker) {
        h.ClearTracker(false);
        return "context menu of " + Name(e) + " (no grip there)";
    }
    // The prompts of the item chosen: a few clicks, a typed value, then the loops
    // end.
    CZorvInputScript script;
    const int n = m_c.Between(0, 3);
    for (int i = 0; i < n; ++i) {
        if (m_c.Chance(70))
            ClickAnywhere(script);
        else {
            m_host.Type(script, ModelNumber(m_c.Real(0.2, 4)));
            Enter(script);
        }
    }
    Tail(script);
    _gpDatabase = &m_host.db();
    int result = 0;
    // Cleared so that the report says item 0 if no menu comes up. During TrackMenu the popup
    // handler set in the constructor stores the item, whose prompts then read the script.
    m_menuItem = 0;
    try {
        result = tracker->TrackMenu(m_host.view(), point);
    } catch (const CZorvInputExhausted&) {
        m_broken = "the script ran out in the context menu of " + Name(e);
        return "context menu";
    }
    // As ZorvDraw: an entity that left the selection loses its grips, erased ones
    // too.
    if (result == -1) h.RemoveTracker(tracker);
    std::set<CZorvDbEntity*> selected;
    // The selected entities are copied into a set first, so removing trackers does not disturb
    // what is being walked through.
    h.GetSelectedEntity(selected);
    for (CZorvDbEntity* s : selected)
        if (s->isErased()) h.RemoveTrackerOf(s);
    if (m_c.Chance(60)) h.ClearTracker(false);
    return "context menu of " + Name(e) + ", item " + std::to_string(m_menuItem);
}

std::string ZorvModelRun::Undo() { return m_host.Undo() ? "undo" : "undo (nothing to undo)"; }
std::string ZorvModelRun::Redo() { return m_host.Redo() ? "redo" : "redo (nothing to redo)"; }

std::string ZorvModelRun::CallAdd()
{
    std::string what;
    _gpDatabase = &m_host.db();
    CZorvDbEntity* e = m_maker.NewEntity(what);
    // An entity added without a record stays when the user undoes, so recorded-only runs always
    // take the first way.
    if (m_recordedOnly || m_c.Chance(70))
        ZorvDbAddEntityWithUndo(m_host.db(), e, false);
    else {
        CZorvDbObjectId id;
        m_host.db().addEntity(e, id);
    }
    return "call add " + what + " " + Name(e);
}

std::string ZorvModelRun::CallErase()
{
    CZorvDbEntity* e = Any(m_c.Chance(40) ? &ModelIsClosedCurve : nullptr);
    if (!e) return "no entity to erase";
    // The direct calls go past the command handler, so its grip selection is dropped beforehand;
    // otherwise a tracker could stay on an entity that the call changes or removes.
    m_host.handler().ClearTracker(false);
    const std::string name = Name(e);
    // Only the first case writes a record. The other two take the entity out directly, and if it
    // then no longer belongs to the database it is noted for the destructor.
    switch (Variant(3, {0})) {
    case 0: ZorvEditing::EraseWithRecord(e, false); return "call erase with a record " + name;
    case 1: m_host.db().removeEntity(e); break;
    default: e->Erase(); break;
    }
    // Out of the drawing: the host's.
    if (!e->IsDbEntity()) m_handedBack.push_back(e);
    return "call Erase()/removeEntity " + name;
}

std::string ZorvModelRun::CallExplode()
{
    CZorvDbEntity* e = Any(&ModelCanExplode);
    if (!e) return "no entity to explode";
    m_host.handler().ClearTracker(false);
    const bool hatch = m_c.Chance(50);
    const bool done = ZorvEditing::ExplodeEntity(e, hatch);
    return "call explode " + Name(e) + (done ? "" : " (refused)");
}

std::string ZorvModelRun::CallPolylineEdit()
{
    // The cast needs no test of its own, because the filter lets only entities of the polyline
    // class type through.
    auto* pl = static_cast<CZorvDbPolyline*>(Any(&ModelIsPolyline));
    if (!pl) return "no polyline to edit";
    m_host.handler().ClearTracker(false);
    CZorvCommandHandler& h = m_host.handler();
    const std::string name = Name(pl);
    const unsigned long n = pl->NumVerts();
    // A vertex index counted from 0, which several cases read as a segment or corner number. A
    // polyline without vertices gives 0.
    const int v = n ? static_cast<int>(m_c.Below(static_cast<unsigned>(n))) : 0;
    // The cases missing from the list change the polyline without a record, so undo could not take
    // them back.
    switch (Variant(11, {0, 2, 3, 4, 5, 6})) {
    case 0: {
        if (!pl->IsClosed() && n < 3) return "call close " + name + " (too few vertices)";
        // As the polyline editing command records it: the closing arc's bulge (which closing and
        // opening work out anew), then the flag.
        tagUndoEditEntity bulge;
        bulge.bContinue = false;
        bulge.nEditKind = ZorvDbUndo::kBulge;
        bulge.idEntity = pl->objectId();
        // The closing segment starts at the last vertex, so its bulge has that index: 3 for a
        // polyline of 4 vertices.
        bulge.nIndex = static_cast<int>(n - 1);
        bulge.xyValue = ZorvXY(pl->GetBulgeAt(n - 1), 0.0);
        ZorvDbAddUndo(pl->database(), bulge);
        // The new state is read before the flag changes, as the record and the report both need it
        // afterwards.
        const bool close = !pl->IsClosed();
        pl->SetClosed(close);
        // True ties this record to the bulge record, so one undo restores both the flag and the
        // closing arc.
        ModelRecord(pl, close ? ZorvDbUndo::kReclose : ZorvDbUndo::kReopen, true);
        return (close ? "call close " : "call open ") + name;
    }
    case 1: pl->SetClosed(!pl->IsClosed()); return "call SetClosed (no record) " + name;
    case 2: pl->Fillet(m_c.Real(0.1, 2)); return "call fillet every corner of " + name;
    case 3: pl->Fillet(v, m_c.Real(0, 1), m_c.Real(0.1, 2)); return "call fillet corner of " + name;
    case 4:
        // The caller writes the head of the chain, as the context menu's Divide
        // does.
        ModelRecord(pl, ZorvDbUndo::kNothing, false);
        pl->DivideSegment(m_c.Between(2, 4), v, true);
        pl->setGripPoints();
        return "call divide a segment of " + name;
    case 5: {
        CZorvDbEntity* piece = h.CommandBreakPolyline(pl, v, false);
        // The piece broken off continues the record chain of the break, so that one undo removes
        // it and mends the polyline together.
        if (piece) ZorvDbAddEntityWithUndo(m_host.db(), piece, true);
        return "call break " + name + " at " + std::to_string(v);
    }
    case 6: {
        std::set<CZorvDbEntity*> set;
        for (int i = 0; i < 2; ++i)
            if (CZorvDbEntity* e = Any(&ModelIsCurve)) set.insert(e);
        // Ends that meet: a line from one of its ends.
        CZorvGePoint2d end;
        // Random curves seldom touch the polyline, so in 60 of 100 cases a line is added that
        // starts exactly at its last vertex and gives the join something to do.
        if (pl->GetPointAt(pl->NumVerts() - 1, end) && m_c.Chance(60)) {
            auto* line = new CZorvDbLine(end, m_maker.Point());
            ZorvDbAddEntityWithUndo(m_host.db(), line, false);
            set.insert(line);
        }
        if (pl->IsClosed()) return "call join on a closed " + name + " (skipped)";
        h.CommandJoinPolyline(pl, set, false);
        return "call join into " + name;
    }
    case 7: pl->SetPointAt(static_cast<unsigned long>(v), m_maker.Point()); return "call move a vertex of " + name;
    case 8: pl->SetBulgeAt(static_cast<unsigned long>(v), m_c.Real(-1, 1)); return "call set a bulge of " + name;
    case 9:
        if (m_c.Chance(50)) {
            pl->RemoveVertexAt(v);
            return "call remove a vertex of " + name;
        }
        pl->AddVertexAt(static_cast<unsigned long>(v), m_maker.Point());
        return "call add a vertex to " + name;
    default: pl->Reverse(); return "call reverse " + name;
    }
}

std::string ZorvModelRun::CallTrimExtend()
{
    CZorvDbEntity* e = Any(m_c.Chance(70) ? &ModelIsPolyline : &ModelIsCurve);
    if (!e) return "no curve to trim";
    m_host.handler().ClearTracker(false);
    // The command's way: copies of the boundaries cut.
    std::vector<std::unique_ptr<CZorvDbEntity>> copies;
    // Plain pointers to the copies above, which own the curves and free them on return; the two
    // lists have to live equally long.
    std::vector<CZorvDbEntity*> edges;
    const int n = m_c.Between(1, 2);
    for (int i = 0; i < n; ++i)
        if (CZorvDbEntity* b = Any(&ModelIsCurve); b && b != e) {
            // A boundary equal to the curve itself is skipped, so there may be fewer edges than n,
            // even none. A null copy is not passed on as an edge.
            copies.emplace_back(b->CopyEntity(true));
            if (copies.back()) edges.push_back(copies.back().get());
        }
    CZorvGePoint2d pick = PointOn(e);
    if (m_c.Chance(60)) {
        std::unique_ptr<CZorvDbEntity> piece(e->Trim(pick, edges, FLT_EPSILON));
        // Trim may return a further piece as a new entity. Ownership passes to the drawing here,
        // and the true joins it to the trim's undo step.
        if (piece) ZorvDbAddEntityWithUndo(m_host.db(), piece.release(), true);
        return "call trim " + Name(e) + " by " + std::to_string(edges.size()) + " edges";
    }
    const bool done = e->Extend(pick, edges, FLT_EPSILON);
    return "call extend " + Name(e) + (done ? "" : " (nothing to reach)");
}

std::string ZorvModelRun::CallTransform()
{
    CZorvDbEntity* e = Any();
    if (!e) return "no entity to transform";
    m_host.handler().ClearTracker(false);
    const CZorvGePoint2d base = m_maker.Point();
    // Cases 0 to 3 call the entity directly and write no record; recorded-only runs always take
    // the last, which goes through ZorvEditing.
    switch (Variant(5, {4})) {
    case 0: e->TranslateBy(CZorvGeVector2d(m_c.Real(-5, 5), m_c.Real(-5, 5))); break;
    case 1: e->RotateBy(m_c.Real(-3, 3), base); break;
    case 2: e->ScaleBy(m_c.Real(0.5, 1.5), base); break;
    case 3: e->Mirror(CZorvGeLine2d(base, m_maker.Point())); break;
    default:
        // The same number from 0.5 to 1.5 serves as the angle or as the factor, depending on the
        // kind chosen.
        ZorvEditing::ApplyTyped(&m_host.db(), {e}, m_c.Chance(50) ? ZorvDbUndo::kRotate : ZorvDbUndo::kScale,
                                m_c.Real(0.5, 1.5), base);
        return "call rotate or scale with a record " + Name(e);
    }
    // The direct calls change only the geometry asked for, so the grips are set again here; the
    // recorded case has returned already.
    e->setGripPoints();
    return "call transform " + Name(e);
}

std::string ZorvModelRun::CallHatch()
{
    auto* h = static_cast<CZorvDbHatch*>(Any(&ModelIsHatch));
    // The calls below are made without undo records, so recorded-only runs add an entity instead,
    // as does a drawing without hatches.
    if (!h || m_recordedOnly) return CallAdd();
    m_host.handler().ClearTracker(false);
    const std::string name = Name(h);
    switch (m_c.Below(6)) {
    case 0: h->SetScale(m_c.Real(0.5, 2)); return "call hatch scale " + name;
    case 1: h->SetRotation(m_c.Real(0, 3)); return "call hatch rotation " + name;
    case 2: h->SetPattern(m_c.Chance(50) ? L"CROSS45" : L"LINE"); return "call hatch pattern " + name;
    case 3: {
        if (CZorvDbEntity* c = Any(&ModelIsClosedCurve)) h->AddBoundary(c);
        return "call hatch add boundary " + name;
    }
    case 4: {
        if (!h->Boundaries().empty())
            h->RemoveBoundary(h->Boundaries()[m_c.Below(static_cast<unsigned>(h->Boundaries().size()))]);
        return "call hatch remove boundary " + name;
    }
    default: {
        // A copy of the list, taken because DeleteBoundary is about to change the hatch's own.
        // Boundaries that no longer belong to the database afterwards are kept for the destructor
        // to free.
        const std::vector<CZorvDbEntity*> before = h->Boundaries();
        h->DeleteBoundary();
        for (CZorvDbEntity* b : before)
            if (b && !b->IsDbEntity()) m_handedBack.push_back(b);
        return "call hatch delete boundary " + name;
    }
    }
}

std::string ZorvModelRun::CallInsert()
{
    auto* ins = static_cast<CZorvDbBlockInsert*>(Any(&ModelIsInsert));
    if (!ins) return CallAdd();
    m_host.handler().ClearTracker(false);
    const std::string name = Name(ins);
    // The three setters write no record, so a recorded-only run always explodes the insert.
    switch (Variant(4, {3})) {
    case 0: ins->SetPosition(m_maker.Point()); break;
    case 1: ins->SetRotation(m_c.Real(0, 6)); break;
    case 2: ins->SetScale(m_c.Real(0.3, 2), m_c.Real(0.3, 2)); break;
    default: ZorvEditing::ExplodeEntity(ins, false); return "call explode insert " + name;
    }
    // Reached only by the setters, whose new position, angle or scale moves the grips; the
    // exploded insert has returned above.
    ins->setGripPoints();
    return "call insert setter " + name;
}
