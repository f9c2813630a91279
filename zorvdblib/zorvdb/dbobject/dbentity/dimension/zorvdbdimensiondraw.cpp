// The dimension base's drawing, highlighting, bounding rectangle, hit tests and intersections:
// all of them work on the sub-entities.
#include "zorvdb/dbobject/dbentity/dimension/zorvdbdimension.h"

#include "mfcwnd/dc.h"
#include "mfcwnd/gdiobject.h"
#include "zorvdb/dbobject/dbentity/dimension/zorvdbdimensiontext.h"
#include "zorvdb/dbobject/dbentity/zorvdbrect.h"
#include "zorvdb/dbobject/zorvdbcolortable.h"

#include <algorithm>

namespace {
// Top takes the smaller value and bottom the larger, so rectangles are expected with top not above
// bottom in number: 2 to 8 merged with 5 to 9 gives 2 to 9.
void Merge(CZorvDbRect& into, const CZorvDbRect& r)
{
    into.top = std::min(into.top, r.top);
    into.left = std::min(into.left, r.left);
    into.bottom = std::max(into.bottom, r.bottom);
    into.right = std::max(into.right, r.right);
}

// Each part fills a scratch list that is then appended, because an intersectWith may empty its
// output list first, as this one does, and earlier hits would be lost. A point where two parts
// both meet the other curve is counted twice.
template <typename Arg>
bool OverSubEntities(const std::vector<CZorvDbEntity*>& subs, const Arg& other, int& count,
                     std::vector<CZorvGePoint2d>& points, CZorvGeEntity2d::Intersect mode, double tol)
{
    count = 0;
    points.clear();
    std::vector<CZorvGePoint2d> scratch;
    for (CZorvDbEntity* e : subs) {
        int n = 0;
        // The entity overload takes a non-const reference, hence the cast; the curve overloads
        // bind the argument as const again.
        if (e->intersectWith(const_cast<Arg&>(other), n, scratch, mode, tol)) {
            points.insert(points.end(), scratch.begin(), scratch.end());
            count += static_cast<int>(scratch.size());
        }
        scratch.clear();
    }
    return count != 0;
}
} // namespace

void CZorvDbDimension::Draw(CDC* dc)
{
    if (!dc || !isVisiable()) return;
    // Setters only mark, and the rebuild waits until here or HighlightDraw. Hit tests, rectangles
    // and intersections do not rebuild, so until then they see the old parts.
    if (m_regenerate) GenerateSubEntities();
    for (CZorvDbEntity* e : m_subEntities) {
        // An erased dimension erases its parts as well.
        if (m_backgroundFlag) e->UnDraw(dc);
        else e->Draw(dc);
        if (ZorvDbDimensionText::Is(e)) afterTextDrawn(dc, e);
    }
}

void CZorvDbDimension::HighlightDraw(CDC* dc)
{
    if (!dc || !isVisiable()) return;
    if (m_regenerate) GenerateSubEntities();
    // Each part draws with the dotted pen in the dimension's own colour.
    const CZorvDbObjectId own = ColorId();
    for (CZorvDbEntity* e : m_subEntities) {
        // Parts may carry style colours of their own, so each one is kept and put back after
        // highlighting.
        const CZorvDbObjectId kept = e->ColorId();
        e->setColor(own);
        e->HighlightDraw(dc);
        e->setColor(kept);
    }
    m_highlighted = 1;
}

CZorvDbRect CZorvDbDimension::GetOutRect()
{
    CZorvDbRect out(nullptr);
    bool first = true;
    for (CZorvDbEntity* e : m_subEntities) {
        e->setGripPoints();
        const CZorvDbRect r = e->GetOutRect();
        // The first part's edges are copied, not merged, so that the edges of the fresh rectangle
        // never enter the union. Without any part that fresh rectangle is the result.
        if (first) {
            out.top = r.top;
            out.left = r.left;
            out.bottom = r.bottom;
            out.right = r.right;
            first = false;
        } else {
            Merge(out, r);
        }
    }
    if (m_dimType == kLeader) {
        CZorvDbRect text(nullptr);
        // For a leader with no parts, the text rectangle alone becomes the result.
        if (getTextRect(text)) {
            if (first) out = text;
            else Merge(out, text);
        }
    }
    return out;
}

int CZorvDbDimension::isOn(const CZorvGePoint2d& p, const double& tol) const
{
    for (const CZorvDbEntity* e : m_subEntities)
        if (e->isOn(p, tol)) return 1;
    return 0;
}

// One grip point inside is enough. The parts are asked afterwards, which catches a window that
// crosses a line but holds no grip.
bool CZorvDbDimension::checkInsideOrCross(CZorvGePoint2d& c1, CZorvGePoint2d& c2)
{
    for (const CZorvGePoint2d& g : gripPoints())
        if (IsInsideRect(c1, c2, g)) return true;
    for (CZorvDbEntity* e : m_subEntities)
        if (e->checkInsideOrCross(c1, c2)) return true;
    return false;
}

// Only the grip points decide, so a part reaching outside the window does not prevent a match.
// With no grip points the answer is true.
bool CZorvDbDimension::checkInside(CZorvGePoint2d& c1, CZorvGePoint2d& c2)
{
    for (const CZorvGePoint2d& g : gripPoints())
        if (!IsInsideRect(c1, c2, g)) return false;
    return true;
}

// The argument's type picks the template instance, so each of the four overloads reaches the
// matching overload of the parts.
bool CZorvDbDimension::intersectWith(CZorvDbEntity& other, int& count, std::vector<CZorvGePoint2d>& points,
                                     CZorvGeEntity2d::Intersect mode, double tol) const
{
    return OverSubEntities(m_subEntities, other, count, points, mode, tol);
}

bool CZorvDbDimension::intersectWith(const CZorvGeEllipArc2d& arc, int& count, std::vector<CZorvGePoint2d>& points,
                                     CZorvGeEntity2d::Intersect mode, double tol) const
{
    return OverSubEntities(m_subEntities, arc, count, points, mode, tol);
}

bool CZorvDbDimension::intersectWith(const CZorvGeCircArc2d& arc, int& count, std::vector<CZorvGePoint2d>& points,
                                     CZorvGeEntity2d::Intersect mode, double tol) const
{
    return OverSubEntities(m_subEntities, arc, count, points, mode, tol);
}

bool CZorvDbDimension::intersectWith(const CZorvGeLine2d& line, int& count, std::vector<CZorvGePoint2d>& points,
                                     CZorvGeEntity2d::Intersect mode, double tol) const
{
    return OverSubEntities(m_subEntities, line, count, points, mode, tol);
}
