// The dimension command (id 19).
#include "zorvdb/dbcommand/zorvcommandhandler.h"

#include "zorvdb/dbobject/dbentity/dimension/zorvdb2lineangulardimension.h"
#include "zorvdb/dbobject/dbentity/dimension/zorvdb3pointangulardimension.h"
#include "zorvdb/dbobject/dbentity/dimension/zorvdbaligneddimension.h"
#include "zorvdb/dbobject/dbentity/dimension/zorvdbdiametricdimension.h"
#include "zorvdb/dbobject/dbentity/dimension/zorvdbhorizontaldimension.h"
#include "zorvdb/dbobject/dbentity/dimension/zorvdbleaderdimension.h"
#include "zorvdb/dbobject/dbentity/dimension/zorvdbradialdimension.h"
#include "zorvdb/dbobject/dbentity/dimension/zorvdbverticaldimension.h"
#include "zorvdb/dbobject/dbentity/zorvdbcircarcbase.h"
#include "zorvdb/dbobject/dbentity/zorvdbline.h"
#include "zorvdb/dbobject/dbentity/zorvdbpolyline.h"
#include "zorvdb/zorvdbdatabase.h"
#include "zorvge/geentity2d/zorvgecircarc2d.h"
#include "zorvge/geentity2d/zorvgeline2d.h"
#include "zorvge/gemath/zorvgevector2d.h"

#include <memory>

namespace {

// Prompt numbers passed to GetGePoint and GetEntity. kDimLine serves all kinds except the leaders.
enum DimPrompt : int {
    kLeaderFirst = 58, kLeaderSecond = 59, kLeaderThird = 60,
    kLinearFirst = 61, kLinearSecond = 62, kDimLine = 63,
    kRadiusEntity = 64, kDiameterEntity = 65,
    kVertex = 66, kAngleStart = 67, kAngleEnd = 68,
    kFirstLine = 69, kSecondLine = 70,
};

// The cross cursor while the command runs; on every way out the message line is finished and
// the cursor the command found comes back.
struct CursorScope {
    CZorvCommandHandler& handler;
    HCURSOR old;
    CursorScope(CZorvCommandHandler& h, HCURSOR cross) : handler(h), old(::SetCursor(cross)) {}
    ~CursorScope()
    {
        // Runs on early returns too, so no case in CommandDim has to restore anything itself.
        handler.setMsg();
        ::SetCursor(old);
    }
};

// A lost capture (-1) is no input either: it ends the command as Esc does.
bool Ended(int result) { return result <= 0; }

// Axis mode of a leader from its last segment: 1 within 45 degrees of horizontal, else 2.
int LeaderAxisMode(const CZorvGePoint2d& p2, const CZorvGePoint2d& p3)
{
    // The limits are odd multiples of 45 degrees in radians and presume an angle from 0 to 2 pi. A
    // segment from (0,0) to (10,5) has angle 0.46 and gives 1; one to (0,10) has 1.57 and gives 2.
    const double a = (p3 - p2).angle();
    if (a <= 0.7853981633974483 || a >= 5.497787143782138) return 1;
    if (a >= 2.356194490192345 && a <= 3.9269908169872414) return 1;
    return 2;
}

// Centre and chord point of a round entity for a radius or diameter.
bool RoundPoints(CZorvDbEntity* e, const CZorvGePoint2d& pick, bool polylineToo, CZorvGePoint2d& centre,
                 CZorvGePoint2d& chord)
{
    // On false the entity does not suit and the caller must not use centre or chord.
    const int type = e->classType();
    if (type == ZorvDb::kArc || type == ZorvDb::kCircle) {
        auto* round = dynamic_cast<CZorvDbCircArcBase*>(e);
        if (!round) return false;
        centre = round->Center();
        // The chord point is the point of the curve nearest the pick, so where the user clicks
        // decides where the dimension touches.
        chord = round->geArc().closestPointTo(pick, 0.001);
        return true;
    }
    // Only segment 0 counts, whichever segment was picked, and it must be an arc. GetPointAt comes
    // first, so a polyline without vertices is refused before its segment is asked for.
    if (polylineToo && type == ZorvDb::kPolyline) {
        auto* pl = dynamic_cast<CZorvDbPolyline*>(e);
        CZorvGePoint2d v0;
        CZorvGeCircArc2d arc;
        if (!pl || !pl->GetPointAt(0, v0) || pl->SegType(0) != CZorvGePolyline2d::kArcSeg || !pl->GetArcSegAt(0, arc))
            return false;
        centre = arc.center();
        // Measured from the first vertex, not from the pick, unlike the arc and circle case.
        chord = arc.closestPointTo(v0, 0.001);
        return true;
    }
    return false;
}

// The start and end of a line, or of the first segment of a polyline when that is a line.
bool LinePoints(CZorvDbEntity* e, CZorvGePoint2d& start, CZorvGePoint2d& end)
{
    if (e->classType() == ZorvDb::kLine) {
        auto* line = dynamic_cast<CZorvDbLine*>(e);
        if (!line) return false;
        start = line->StartPoint();
        end = line->EndPoint();
        return true;
    }
    if (e->classType() == ZorvDb::kPolyline) {
        auto* pl = dynamic_cast<CZorvDbPolyline*>(e);
        CZorvGePoint2d v0;
        CZorvGeLine2d seg;
        // The same order of tests as in RoundPoints: cast, first vertex, segment type, then the
        // segment itself.
        if (!pl || !pl->GetPointAt(0, v0) || pl->SegType(0) != CZorvGePolyline2d::kLineSeg || !pl->GetLineSegAt(0, seg))
            return false;
        start = seg.startPoint();
        end = seg.endPoint();
        return true;
    }
    return false;
}

} // namespace

// Offers the measured value as the default text, for instance "Text<25.4>: ", and stores an
// override only when something is entered. The prompt holds a computed value, so it is built here
// and GetString gets -1 in place of a prompt number.
void CZorvCommandHandler::DimTextOverride(CZorvDbDimension* dim)
{
    double value = 0.0;
    CStringW text;
    dim->formatMeasurement(value, text);
    CStringW shown;
    shown.Format(L"Text<%s>: ", text.GetString());
    Prompt(shown);
    // An empty answer keeps the measurement; a text the dimension refuses (128 characters or
    // more) leaves it without an override.
    if (GetString(-1, text) != 0) dim->setDimensionText(text);
}

// The option picks the kind: 1, 9 and 10 leader, 2 to 4 linear, 5 radius, 6 diameter, 7 angle from
// three points, 8 angle between two lines. Each case gathers its input and returns null as soon as
// a needed one is missing. All but the leaders then share the tail, which sets the database and
// asks for the text. The caller owns the result.
CZorvDbEntity* CZorvCommandHandler::CommandDim(unsigned long& option)
{
    if (!m_database || option < 1 || option > 10) return nullptr;
    // Placed after the option check, so a refused call leaves the cursor and message line alone.
    CursorScope cursor(*this, m_crossCursor);
    std::unique_ptr<CZorvDbDimension> dim;
    switch (option) {
    case 1:
    case 9:
    case 10: {
        CZorvGePoint2d p1, p2, p3 = CZorvGePoint2d::kOrigin;
        if (Ended(GetGePoint(kLeaderFirst, p1))) return nullptr;
        if (Ended(GetGePoint(kLeaderSecond, p2, p1, 0))) return nullptr;
        int mode = 0;
        // The third point is optional: a result of 0 does not cancel, but leaves mode 0 and p3 at
        // the origin.
        if (GetGePoint(kLeaderThird, p3, p2, 0) != 0) mode = LeaderAxisMode(p2, p3);
        CStringW text;
        if (GetString(ZorvDb::kPromptText, text) == 0) return nullptr;
        // Options 9 and 10 fix the style whatever the text says. Otherwise the search is for a
        // typed backslash followed by n, not a line break: A\nB gives style 3, AB gives 0.
        unsigned char style = option == 9 ? 1 : option == 10 ? 2 : (text.Find(L"\\n") >= 0 ? 3 : 0);
        dim = std::make_unique<CZorvDbLeaderDimension>(mode, p1, p2, p3, text.GetString(), style);
        dim->setDatabase(m_database);
        // Leaves before the shared tail, because a leader has already been given its text.
        return dim.release();
    }
    case 2:
    case 3:
    case 4: {
        CZorvGePoint2d p1, p2, p3;
        if (Ended(GetGePoint(kLinearFirst, p1))) return nullptr;
        if (Ended(GetGePoint(kLinearSecond, p2, p1, 0))) return nullptr;
        if (Ended(GetGePoint(kDimLine, p3, p1, 0))) return nullptr;
        if (option == 2) dim = std::make_unique<CZorvDbAlignedDimension>(p1, p2, p3, nullptr, 0.0);
        else if (option == 3) dim = std::make_unique<CZorvDbHorizontalDimension>(p1, p2, p3, nullptr);
        else dim = std::make_unique<CZorvDbVerticalDimension>(p1, p2, p3, nullptr);
        break;
    }
    case 5:
    case 6: {
        CZorvDbEntity* picked = nullptr;
        CZorvGePoint2d pick, centre, chord, p3;
        if (GetEntity(option == 5 ? kRadiusEntity : kDiameterEntity, picked, &pick) != 1 || !picked) return nullptr;
        // RoundPoints would accept an arc as well, so the diameter's limit to full circles has to
        // be set here.
        if (option == 6 && picked->classType() != ZorvDb::kCircle) return nullptr;
        if (!RoundPoints(picked, pick, option == 5, centre, chord)) return nullptr;
        if (Ended(GetGePoint(kDimLine, p3, chord, 0))) return nullptr;
        // With centre (0,0) and chord point (10,0), a pick at (15,0) gives 15. A pick at (4,0)
        // gives 4 for a diameter, but 6 for a radius, measured from the chord point.
        double length = centre.distanceTo(p3);
        if (option == 5) {
            // A point inside the circle measures the leader from the chord point.
            if (centre.distanceTo(chord) > length) length = chord.distanceTo(p3);
            dim = std::make_unique<CZorvDbRadialDimension>(centre, chord, length, nullptr);
        } else {
            dim = std::make_unique<CZorvDbDiametricDimension>(centre, chord, length, nullptr);
        }
        break;
    }
    case 7: {
        CZorvGePoint2d vertex, start, end, arc;
        if (Ended(GetGePoint(kVertex, vertex))) return nullptr;
        if (Ended(GetGePoint(kAngleStart, start, vertex, 0))) return nullptr;
        if (Ended(GetGePoint(kAngleEnd, end, vertex, 0))) return nullptr;
        if (Ended(GetGePoint(kDimLine, arc, vertex, 0))) return nullptr;
        dim = std::make_unique<CZorvDb3PointAngularDimension>(vertex, start, end, arc, nullptr);
        break;
    }
    case 8: {
        CZorvDbEntity* first = nullptr;
        CZorvDbEntity* second = nullptr;
        CZorvGePoint2d s1, e1, s2, e2, arc;
        // Each pick is checked at once, so an unsuitable first line ends the command before the
        // second is asked for.
        if (GetEntity(kFirstLine, first, nullptr) != 1 || !first || !LinePoints(first, s1, e1)) return nullptr;
        if (GetEntity(kSecondLine, second, nullptr) != 1 || !second || !LinePoints(second, s2, e2)) return nullptr;
        // Only the base of the rubber band: parallel lines leave it at the origin.
        CZorvGePoint2d centre = CZorvGePoint2d::kOrigin;
        // Both lines count as endless, so segments that do not touch still give a centre:
        // (0,0)-(1,0) and (5,1)-(5,2) meet at (5,0).
        CZorvGeLine2d(s1, e1).intersectWith(CZorvGeLine2d(s2, e2), centre, CZorvGeEntity2d::kBothUnbounded,
                                            1.1920928955078125e-07);
        if (Ended(GetGePoint(kDimLine, arc, centre, 0))) return nullptr;
        dim = std::make_unique<CZorvDb2LineAngularDimension>(s1, e1, s2, e2, arc, nullptr);
        break;
    }
    default: return nullptr;
    }
    // Must come after the switch has made the object, and precedes the formatting of the
    // measurement in DimTextOverride.
    dim->setDatabase(m_database);
    DimTextOverride(dim.get());
    return dim.release();
}
