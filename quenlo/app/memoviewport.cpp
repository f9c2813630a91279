#include "app/memoviewport.h"

#include <algorithm>
#include <cmath>

bool MemoViewPort::IsUsable() const
{
    const double projLen = std::sqrt(projX * projX + projY * projY + projZ * projZ);
    const double upLen = std::sqrt(upX * upX + upY * upY + upZ * upZ);
    if (!(projLen > 1e-12) || !(upLen > 1e-12)) return false;
    const double cx = projY * upZ - projZ * upY;
    const double cy = projZ * upX - projX * upZ;
    const double cz = projX * upY - projY * upX;
    return std::sqrt(cx * cx + cy * cy + cz * cz) > 1e-9 * projLen * upLen;
}

double MemoViewPort::ScaleShowing(double aspect) const
{
    if (!(aspect > 0.0)) return 0.0;
    const double height = sizeY > 0.0 ? sizeY : 0.0;
    const double width = sizeX > 0.0 ? sizeX : 0.0;
    // The camera's scale is the shorter side of what it shows: the height of a wide window, the
    // width of a tall one.
    return aspect > 1.0 ? std::max(height, width / aspect) : std::max(width, height * aspect);
}
