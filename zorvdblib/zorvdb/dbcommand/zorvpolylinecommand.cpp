// The polyline commands (ids 6 and 7): a polyline drawn point by point, each segment straight, a
// tangent arc or an arc through three points. Letters typed meanwhile: A tangent arcs, P arcs
// through three points, L straight segments, U takes the last segment back, O closes and
// finishes; Enter or a right click finishes.
//
// Choices of our own:
// - A point on the last vertex (or, for a three-point arc, on the segment's start or its second
//   point) would make a segment of no length: it is reported and asked again.
// - A, P and L act from the last vertex, also when a three-point arc has its second point.
// - A tangent arc right after the first point leaves it along +x (its reference ends at the first
//   point, so the arc is tangent there).
// - U clears the bulge the new last vertex kept, so closing afterwards closes with a straight
//   segment; when only the first vertex is left, the next segment starts as after the first
//   point (a tangent arc heads along +x).
// - Typed text that is neither a point nor a number is reported and asked again, also at the
//   second point of an arc polyline (where a typed number is asked again too).
#include "zorvdb/dbcommand/zorvcommandhandler.h"

#include "mfcwnd/dc.h"
#include "zorvdb/dbobject/dbentity/zorvdbarc.h"
#include "zorvdb/dbobject/dbentity/zorvdbline.h"
#include "zorvdb/dbobject/dbentity/zorvdbpolyline.h"
#include "zorvdb/dbtracker/zorvpolylinetracker.h"
#include "zorvdb/zorvdbdatabase.h"
#include "zorvge/gemath/zorvgevector2d.h"

#include <cmath>
#include <cwctype>
#include <memory>

namespace {

enum : int {
    kPromptFirst = 3,
    kPromptArcEnd = 5,
    kPromptArcSecondFirst = 6,
    kPromptNextLine = 18,
    kPromptTangentEnd = 19,
    kPromptArcSecond = 20,
};

// Points closer than this are one point.
constexpr double kSameVertex = 1e-9;

class PolylineSession {
public:
    PolylineSession(CZorvCommandHandler& handler, CZorvDbDatabase* db, CWnd* view)
        : m_h(handler), m_db(db), m_view(view)
    {
    }
    CZorvDbEntity* Run(bool arcStart);

private:
    CZorvGePoint2d LastVertex() const
    {
        CZorvGePoint2d p;
        m_pl->GetPointAt(m_pl->NumVerts() - 1, p);
        return p;
    }
    void Reject()
    {
        m_db->setLastPoint(m_pl->NumVerts() > 0 ? LastVertex() : m_first);
        m_h.RejectTypedValue(m_prompt);
    }
    void SetReference(std::unique_ptr<CZorvDbEntity> reference)
    {
        m_reference = std::move(reference);
        m_tracker->SetPrevEntity(m_reference.get());
    }
    // The direction a first segment continues: along +x, ending at the first point.
    std::unique_ptr<CZorvDbEntity> StartReference(const CZorvGePoint2d& p) const
    {
        auto line = std::make_unique<CZorvDbLine>(p - CZorvGeVector2d(1.0, 0.0), p);
        line->setDatabase(m_db);
        return line;
    }
    void TrackLine(const CZorvGePoint2d& p)
    {
        m_side = p + CZorvGeVector2d(1.0, 0.0);
        m_line->setStartPoint(p);
        m_line->setEndPoint(m_side);
        m_tracker->SetEntity(m_line.get());
        m_arcMode = false;
    }
    void TrackArc(const CZorvGePoint2d& p, unsigned long option)
    {
        m_arc->set(p, p + CZorvGeVector2d(1.0, 0.0), 0.1);
        m_tracker->SetEntity(m_arc.get());
        m_tracker->SetOption(option);
        m_arcMode = true;
    }
    // The bulge of the segment the rubber arc now shows, from the last vertex.
    double SegmentBulge() const
    {
        double b = m_arc->Bulge();
        if (m_arc->StartPoint().distanceTo(LastVertex()) > 0.01) b = -b;
        return std::fabs(b) <= 0.001 + 1e-9 ? 0.0 : b;
    }
    void PointPlaced(const CZorvGePoint2d& p);
    // False when the letter finishes the command.
    bool KeyTyped(wchar_t key);
    void TakeBack();

    CZorvCommandHandler& m_h;
    CZorvDbDatabase* m_db;
    CWnd* m_view;
    CZorvGePoint2d m_first;
    CZorvGePoint2d m_side;
    bool m_arcMode = false;
    bool m_secondPending = false;
    int m_prompt = kPromptNextLine;
    std::unique_ptr<CZorvDbPolyline> m_pl;
    std::unique_ptr<CZorvDbLine> m_line;
    std::unique_ptr<CZorvDbArc> m_arc;
    std::unique_ptr<CZorvDbEntity> m_reference;
    // Last, so that it goes first.
    std::unique_ptr<CZorvPolylineTracker> m_tracker;
};

void PolylineSession::PointPlaced(const CZorvGePoint2d& p)
{
    const unsigned long n = m_pl->NumVerts();
    CZorvGePoint2d segStart = n > 0 ? LastVertex() : p;
    if (!m_arcMode) {
        if (n > 0 && p.distanceTo(segStart) <= kSameVertex) return Reject();
        m_pl->AppendVertex(p, 0.0, -1.0, -1.0);
        if (n > 0) m_pl->SetBulgeAt(n - 1, 0.0);
        if (n == 0) SetReference(StartReference(p));
        else SetReference(std::make_unique<CZorvDbLine>(*m_line));
        TrackLine(p);
        m_prompt = kPromptNextLine;
        m_tracker->SetStartPoint(p, true);
        return;
    }
    const unsigned long option = m_tracker->GetOption();
    if (option == 0 || option == 100) {
        if (!m_secondPending) {
            if (p.distanceTo(segStart) <= kSameVertex) return Reject();
            m_arc->set(segStart, p, p + CZorvGeVector2d(1.0, 0.0));
            m_tracker->SetArcPoint(p);
            m_tracker->SetOption(100);
            m_tracker->SetStartPoint(segStart, true);
            m_prompt = kPromptArcEnd;
            m_secondPending = true;
            return;
        }
        if (p.distanceTo(segStart) <= kSameVertex || p.distanceTo(m_tracker->ArcPoint()) <= kSameVertex)
            return Reject();
        m_pl->SetBulgeAt(n - 1, SegmentBulge());
        m_pl->AppendVertex(p, 0.0, -1.0, -1.0);
        SetReference(std::make_unique<CZorvDbArc>(*m_arc));
        TrackArc(p, 0);
        m_prompt = kPromptArcSecond;
        m_secondPending = false;
        m_tracker->SetStartPoint(p, true);
        return;
    }
    // Tangent arcs (and any other arc option) end at the point.
    if (p.distanceTo(segStart) <= kSameVertex) return Reject();
    m_pl->SetBulgeAt(n - 1, SegmentBulge());
    m_pl->AppendVertex(p, 0.0, -1.0, -1.0);
    SetReference(std::make_unique<CZorvDbArc>(*m_arc));
    TrackArc(p, option);
    m_prompt = kPromptTangentEnd;
    m_tracker->SetStartPoint(p, true);
}

void PolylineSession::TakeBack()
{
    const unsigned long n = m_pl->NumVerts();
    if (n < 2) return;
    // The segment's image stays on screen from its rubber band: drawn once more, it goes.
    std::unique_ptr<CZorvDbEntity> image;
    if (m_pl->SegType(n - 2) == CZorvGePolyline2d::kArcSeg) {
        CZorvGeCircArc2d a;
        m_pl->GetArcSegAt(n - 2, a);
        image = std::make_unique<CZorvDbArc>(a.center(), a.radius(), a.startAng(), a.endAng());
    } else {
        CZorvGeLine2d l;
        m_pl->GetLineSegAt(n - 2, l);
        image = std::make_unique<CZorvDbLine>(l.startPoint(), l.endPoint());
    }
    image->setDatabase(m_db);
    if (CDC* dc = m_tracker->getDC(); dc && dc->m_hDC) {
        const int old = dc->SetROP2(dc->GetBkColor() == 0x00FFFFFF ? R2_NOTXORPEN : R2_XORPEN);
        image->Draw(dc);
        dc->SetROP2(old);
    }
    m_pl->RemoveVertexAt(static_cast<int>(n - 1));
    const CZorvGePoint2d p = LastVertex();
    m_pl->SetBulgeAt(n - 2, 0.0);
    m_db->setLastPoint(p);
    m_secondPending = false;
    if (n - 1 == 1) {
        TrackLine(p);
        SetReference(StartReference(p));
    } else if (m_pl->SegType(n - 3) == CZorvGePolyline2d::kArcSeg) {
        CZorvGeCircArc2d a;
        m_pl->GetArcSegAt(n - 3, a);
        SetReference(std::make_unique<CZorvDbArc>(a.center(), a.radius(), a.startAng(), a.endAng()));
        TrackArc(p, 400);
    } else {
        CZorvGeLine2d l;
        m_pl->GetLineSegAt(n - 3, l);
        SetReference(std::make_unique<CZorvDbLine>(l.startPoint(), l.endPoint()));
        TrackLine(p);
    }
    m_prompt = kPromptNextLine;
    m_tracker->SetStartPoint(p, true);
}

bool PolylineSession::KeyTyped(wchar_t key)
{
    if (m_pl->NumVerts() == 0) return true;
    const CZorvGePoint2d p = LastVertex();
    switch (key) {
    case L'A':
    case L'P':
        if (!m_arcMode) TrackArc(p, 0);
        m_tracker->SetOption(key == L'A' ? 400 : 0);
        m_prompt = key == L'A' ? kPromptTangentEnd : kPromptArcSecond;
        m_secondPending = false;
        break;
    case L'L':
        if (!m_arcMode) return true;
        TrackLine(p);
        m_prompt = kPromptNextLine;
        m_secondPending = false;
        break;
    case L'U':
        TakeBack();
        return true;
    case L'O':
        m_pl->SetClosed(true);
        return false;
    default:
        return true;
    }
    m_db->setLastPoint(p);
    m_tracker->SetStartPoint(p, true);
    return true;
}

CZorvDbEntity* PolylineSession::Run(bool arcStart)
{
    if (m_h.GetGePoint(kPromptFirst, m_first) != 1) return nullptr;
    m_pl = std::make_unique<CZorvDbPolyline>(0, nullptr);
    m_side = m_first + CZorvGeVector2d(1.0, 0.0);
    m_line = std::make_unique<CZorvDbLine>(m_first, m_side);
    m_line->setDatabase(m_db);
    m_arc = std::make_unique<CZorvDbArc>(m_first, m_side, 0.1);
    m_arc->setDatabase(m_db);
    m_tracker = std::make_unique<CZorvPolylineTracker>(m_view, m_line.get(), ZorvDb::kTransNone, true);
    m_tracker->SetKeyWords(L"ALPUWO");
    m_db->setLastPoint(m_first);
    int result = 1;
    if (arcStart) {
        m_arcMode = true;
        m_tracker->SetEntity(m_arc.get());
        m_tracker->SetOption(0);
        CZorvGePoint2d second;
        for (;;) {
            const int r = m_h.GetGePoint(kPromptArcSecondFirst, second, m_first, 0);
            if (r == Return_Struct::kReal || ((r == 1 || r == Return_Struct::kPoint) && second.distanceTo(m_first) <= kSameVertex)) {
                m_h.RejectTypedValue(kPromptArcSecondFirst);
                continue;
            }
            if (r != 1 && r != Return_Struct::kPoint) return nullptr;
            break;
        }
        m_pl->AppendVertex(m_first, 0.0, -1.0, -1.0);
        m_db->setLastPoint(second);
    }
    for (;;) {
        if (result == Return_Struct::kNone || result == 0) break;
        if (result == 1) {
            PointPlaced(m_db->lastPoint());
        } else if (result == Return_Struct::kKeyword) {
            // The letter is no value for the point prompt: it does not go to the history.
            CStringW line = m_h.MessageText();
            const wchar_t key = m_tracker->resBuffer().value.key;
            if (!line.IsEmpty() && static_cast<wchar_t>(std::towupper(line[line.GetLength() - 1])) == key)
                m_h.SetMessageText(line.Left(line.GetLength() - 1));
            if (!KeyTyped(key)) {
                result = Return_Struct::kNone;
                break;
            }
        } else if (result == Return_Struct::kText) {
            m_h.RejectTypedValue(m_prompt);
        }
        m_h.SetPrompt(m_prompt);
        result = m_tracker->Track(m_view, CPoint(0, 0));
    }
    m_tracker.reset();
    if (result != Return_Struct::kNone || m_pl->NumVerts() < 2) return nullptr;
    m_pl->setDatabase(m_db);
    m_pl->setGripPoints();
    m_h.setLastCreatedEntity(m_pl.get());
    return m_pl.release();
}

} // namespace

CZorvDbEntity* CZorvCommandHandler::CommandPolyline(unsigned long& option)
{
    if (!m_database || !m_dispWindow) return nullptr;
    PolylineSession session(*this, m_database, m_dispWindow);
    return session.Run(option == 100);
}

CZorvDbEntity* CZorvCommandHandler::CommandArcPolyline(unsigned long& option)
{
    option = 100;
    return CommandPolyline(option);
}
