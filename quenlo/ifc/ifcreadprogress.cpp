/*
 * Turns the reading thread's stage and fraction into the two numbers and the status text that
 * other threads poll.
 */
#include "ifc/ifcreadprogress.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

int Percent(double fraction)
{
    // Written as a negation so that NaN gives 0 as well, since casting NaN to int is undefined.
    // Rounding down shows 0.999 as 99, and 2.5 is capped at 100.
    if (!(fraction > 0.0))
        return 0;
    return static_cast<int>(std::min(100.0, std::floor(fraction * 100.0)));
}

} // namespace

void CIfcReadProgress::Set(Stage stage, double fraction)
{
    m_stage.store(static_cast<int>(stage), std::memory_order_relaxed);
    m_percent.store(Percent(fraction), std::memory_order_relaxed);
}

void CIfcReadProgress::SetFraction(double fraction)
{
    m_percent.store(Percent(fraction), std::memory_order_relaxed);
}

const char* CIfcReadProgress::StageText(Stage stage)
{
    switch (stage) {
    case Stage::kFile:
        return "reading the file";
    case Stage::kElements:
        return "reading the elements";
    case Stage::kBodies:
        return "building the bodies";
    case Stage::kMesh:
        return "meshing";
    case Stage::kDone:
        return "showing the model";
    }
    return "";
}

std::string CIfcReadProgress::Text() const
{
    const Stage stage = GetStage();
    // The last stage is told without a per cent, whatever fraction was stored with it.
    if (stage == Stage::kDone)
        return StageText(stage);
    char text[64];
    std::snprintf(text, sizeof text, "%s %d%%", StageText(stage), GetPercent());
    return text;
}
