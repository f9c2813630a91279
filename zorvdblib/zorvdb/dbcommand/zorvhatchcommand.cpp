// The hatch command (id 15).
#include "zorvdb/dbcommand/zorvcommandhandler.h"

#include "mfcui/cdialog.h"
#include "zorvdb/dbdialog/dlghatchpattern.h"
#include "zorvdb/dbobject/dbentity/zorvdbhatch.h"
#include "zorvdb/zorvdbdatabase.h"
#include "zorvdb/zorvdbhelpers.h"
#include "zorvdb/zorvdbhost.h"

#include "win/tchar.h"

#include <memory>
#include <set>

namespace {
constexpr int kPromptBoundaries = 71;
} // namespace

// Choice of our own: without a readable pattern file there is nothing to hatch with, so the
// command ends once the dialog (which said so) is closed.
CZorvDbEntity* CZorvCommandHandler::CommandHatch(unsigned long&)
{
    if (!m_database) return nullptr;
    CStringW pattern;
    double scale = 1.0;
    CStringW angle;
    {
        CDlgHatchPattern dlg(nullptr);
        if (dlg.DoModal() != IDOK || !dlg.PatternFileRead()) return nullptr;
        pattern = dlg.m_strPattern;
        scale = dlg.m_dScale;
        angle = dlg.m_strAngle;
    }
    std::set<CZorvDbEntity*> selected;
    if (GetEntities(kPromptBoundaries, &selected) != 1 || selected.empty()) return nullptr;
    auto hatch = std::make_unique<CZorvDbHatch>(pattern, scale, _degreeToRadian(_wtof(angle.GetString())));
    hatch->setDatabase(m_database);
    hatch->SetBoundaries(selected);
    if (hatch->Boundaries().empty()) {
        // Our mend: the user hears why nothing was made.
        ZorvDbHost::MessageBox(L"No closed boundary was selected: a hatch needs a closed polyline, circle, ellipse, "
                               L"box or closed spline.");
        return nullptr;
    }
    m_lastCreated = hatch.get();
    return hatch.release();
}
