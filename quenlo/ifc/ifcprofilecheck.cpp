#include "ifc/ifcprofilecheck.h"

#include <Precision.hxx>
#include <gp_XY.hxx>

#include <algorithm>
#include <cmath>

namespace {

// An outline whose area is below this share of its perimeter squared encloses none.
constexpr double kProfileFlat = 1e-9;
// A point whose distance from a line is below this share of its distance from the line's
// start lies on the line.
constexpr double kProfileOnLine = 1e-10;

// The ring without steps shorter than the modelling precision (the wire leaves them out too).
std::vector<gp_Pnt2d> ProfileCorners(const std::vector<gp_Pnt2d>& ring)
{
    std::vector<gp_Pnt2d> corners;
    corners.reserve(ring.size());
    for (const gp_Pnt2d& p : ring)
        if (corners.empty() || corners.back().Distance(p) > Precision::Confusion())
            corners.push_back(p);
    while (corners.size() > 1 && corners.back().Distance(corners.front()) <= Precision::Confusion())
        corners.pop_back();
    return corners;
}

bool ProfileAllFinite(const std::vector<gp_Pnt2d>& ring)
{
    return std::all_of(ring.begin(), ring.end(),
                       [](const gp_Pnt2d& p) { return std::isfinite(p.X()) && std::isfinite(p.Y()); });
}

double ProfilePerimeter(const std::vector<gp_Pnt2d>& ring)
{
    double length = 0.0;
    for (std::size_t i = 0; i < ring.size(); ++i)
        length += ring[i].Distance(ring[(i + 1) % ring.size()]);
    return length;
}

// Which side of the line a -> b the point c lies on: 1 left, -1 right, 0 on it.
int ProfileSideOf(const gp_Pnt2d& a, const gp_Pnt2d& b, const gp_Pnt2d& c)
{
    const gp_XY ab = b.XY() - a.XY();
    const gp_XY ac = c.XY() - a.XY();
    const double cross = ab ^ ac;
    if (std::fabs(cross) <= kProfileOnLine * ab.Modulus() * ac.Modulus())
        return 0;
    return cross > 0.0 ? 1 : -1;
}

// Whether two sides cross: each runs from one side of the other's line to the other. Sides that
// touch (a corner on another side) or lie along each other (a slit some exporters draw to reach a
// hole) do not count: such outlines still enclose their area once.
bool ProfileSidesCross(const gp_Pnt2d& a, const gp_Pnt2d& b, const gp_Pnt2d& c, const gp_Pnt2d& d)
{
    return ProfileSideOf(a, b, c) * ProfileSideOf(a, b, d) < 0 && ProfileSideOf(c, d, a) * ProfileSideOf(c, d, b) < 0;
}

struct ProfileSide {
    gp_Pnt2d a;
    gp_Pnt2d b;
    int ring = 0;
    double minX = 0.0;
    double maxX = 0.0;
    double minY = 0.0;
    double maxY = 0.0;
};

// Whether two sides of the rings cross (of two different rings only, when `between`). Sides are
// taken in the order of their left ends; each is compared with those before it that reach as far
// right, when their heights overlap.
bool AnySidesCross(const std::vector<const std::vector<gp_Pnt2d>*>& rings, bool between)
{
    std::vector<ProfileSide> sides;
    for (std::size_t r = 0; r < rings.size(); ++r) {
        const std::vector<gp_Pnt2d>& ring = *rings[r];
        for (std::size_t i = 0; i < ring.size(); ++i) {
            ProfileSide s;
            s.a = ring[i];
            s.b = ring[(i + 1) % ring.size()];
            s.ring = static_cast<int>(r);
            s.minX = std::min(s.a.X(), s.b.X());
            s.maxX = std::max(s.a.X(), s.b.X());
            s.minY = std::min(s.a.Y(), s.b.Y());
            s.maxY = std::max(s.a.Y(), s.b.Y());
            sides.push_back(s);
        }
    }
    std::sort(sides.begin(), sides.end(), [](const ProfileSide& x, const ProfileSide& y) { return x.minX < y.minX; });
    const std::size_t budget = 100 * sides.size() + 100000;
    std::size_t work = 0;
    std::vector<std::size_t> open;
    for (std::size_t k = 0; k < sides.size(); ++k) {
        const ProfileSide& s = sides[k];
        std::size_t kept = 0;
        for (const std::size_t j : open) {
            const ProfileSide& t = sides[j];
            if (t.maxX < s.minX)
                continue; // ends before this one starts: no longer open
            open[kept++] = j;
            if (++work > budget)
                return false;
            if ((between && t.ring == s.ring) || t.maxY < s.minY || s.maxY < t.minY)
                continue;
            if (ProfileSidesCross(s.a, s.b, t.a, t.b))
                return true;
        }
        open.resize(kept);
        open.push_back(k);
    }
    return false;
}

// Whether the point lies inside the ring (by the crossings of a ray towards +x); nothing when it
// lies on the ring.
int ProfileInside(const gp_Pnt2d& p, const std::vector<gp_Pnt2d>& ring)
{
    bool inside = false;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const gp_Pnt2d& a = ring[i];
        const gp_Pnt2d& b = ring[(i + 1) % ring.size()];
        if (ProfileSideOf(a, b, p) == 0 && p.X() >= std::min(a.X(), b.X()) && p.X() <= std::max(a.X(), b.X()) &&
            p.Y() >= std::min(a.Y(), b.Y()) && p.Y() <= std::max(a.Y(), b.Y()))
            return -1;
        if ((a.Y() > p.Y()) != (b.Y() > p.Y()) &&
            p.X() < a.X() + (p.Y() - a.Y()) * (b.X() - a.X()) / (b.Y() - a.Y()))
            inside = !inside;
    }
    return inside ? 1 : 0;
}

// Why a ring encloses no area; null when it does.
const char* RingFault(const std::vector<gp_Pnt2d>& ring, const char* notFinite, const char* noArea,
                      const char* crosses)
{
    if (!ProfileAllFinite(ring))
        return notFinite;
    const std::vector<gp_Pnt2d> corners = ProfileCorners(ring);
    if (corners.size() < 3)
        return noArea;
    const double area = std::fabs(ProfileTwiceArea(corners)) * 0.5;
    const double perimeter = ProfilePerimeter(corners);
    if (!std::isfinite(area) || !std::isfinite(perimeter))
        return notFinite;
    if (!(area > kProfileFlat * perimeter * perimeter))
        return noArea;
    if (AnySidesCross({&corners}, false))
        return crosses;
    return nullptr;
}

} // namespace

const char* ProfileOutlineFault(const std::vector<gp_Pnt2d>& outline)
{
    return RingFault(outline, "profile outline has a point that is no finite number",
                     "profile outline encloses no area", "profile outline crosses itself");
}

const char* ProfileVoidFault(const std::vector<gp_Pnt2d>& outline, const std::vector<gp_Pnt2d>& hole)
{
    if (const char* fault = RingFault(hole, "profile void has a point that is no finite number",
                                      "profile void encloses no area", "profile void crosses itself"))
        return fault;
    const std::vector<gp_Pnt2d> outer = ProfileCorners(outline);
    const std::vector<gp_Pnt2d> inner = ProfileCorners(hole);
    if (std::fabs(ProfileTwiceArea(inner)) >= std::fabs(ProfileTwiceArea(outer)))
        return "profile void larger than its outer curve";
    if (AnySidesCross({&outer, &inner}, true))
        return "profile void crosses its outer curve";
    // Not crossing it, the void lies wholly inside the outline or wholly outside.
    for (const gp_Pnt2d& p : inner) {
        const int inside = ProfileInside(p, outer);
        if (inside == 0)
            return "profile void lies outside its outer curve";
        if (inside == 1)
            break;
    }
    return nullptr;
}

double ProfileTwiceArea(const std::vector<gp_Pnt2d>& ring)
{
    double area = 0.0;
    if (ring.empty())
        return area;
    const gp_XY origin = ring.front().XY();
    for (std::size_t i = 1; i + 1 < ring.size(); ++i)
        area += (ring[i].XY() - origin) ^ (ring[i + 1].XY() - origin);
    return area;
}
