// The text command (id 16).
#include "zorvdb/dbcommand/zorvcommandhandler.h"

#include "zorvdb/dbobject/dbentity/zorvdbtext.h"
#include "zorvdb/zorvdbdatabase.h"
#include "zorvge/gemath/zorvge.h"

#include <memory>

namespace {
// Prompt numbers used only by this command. getPromptKind lists 23 to 25 as points and 27 and 28
// as real numbers.
enum TextPrompt : int { kInsertion = 23, kCentre = 24, kRight = 25, kHeight = 27, kAngle = 28 };
using ZorvGe::kTwoPi;
} // namespace

// Choice of our own: a typed string longer than the text holds (255 characters) is cut there.
CZorvDbEntity* CZorvCommandHandler::CommandText(unsigned long&)
{
    if (!m_database) return nullptr;
    CZorvGePoint2d point;
    unsigned short mode = 0;
    wchar_t key = 0;
    const int r = GetGePoint(kInsertion, point, CStringW(L"CR"), key);
    if (r == Return_Struct::kKeyword) {
        // The keyword C or R replaces the insertion point with a centre or right point, asked for
        // by a second prompt. The mode becomes 1 for C and 2 for R, and stays 0 for a plain
        // insertion point.
        const int k = GetGePoint(key == L'C' ? kCentre : kRight, point);
        if (k == 0) return nullptr;
        if (k == 1) mode = key == L'C' ? 1 : 2;
    } else if (r != 1) {
        return nullptr;
    }
    double height = GetDistance(kHeight, &point);
    // A negative distance stands for no height given, so the height stored by the previous text is
    // used.
    if (height < 0.0) height = m_database->settings().textHeight;
    double angle = GetAngle(kAngle, &point);
    // An angle of -pi/2 becomes 3*pi/2.
    if (angle < 0.0) angle += kTwoPi;
    CStringW text;
    if (GetString(ZorvDb::kPromptText, text) == 0) return nullptr;
    auto entity = std::make_unique<CZorvDbText>(point, text.GetString(), m_database->currentTextStyleId(), height, angle);
    entity->setDatabase(m_database);
    entity->setGripPoints();
    if (mode != 0) {
        entity->setHorizontalMode(mode);
        entity->setAlignPoint(point);
    }
    m_lastCreated = entity.get();
    // Makes the height the entity holds the default for the next text.
    m_database->settings().textHeight = entity->height();
    return entity.release();
}
