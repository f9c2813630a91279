/*
 * Switches the look of the whole application by giving it the Fusion style and a palette built
 * from four colours chosen by a numeric id. The id in force is kept in one file-level variable,
 * which can be read back at any time.
 */
#include "mfcui/zorvlooks.h"

#include <QApplication>
#include <QPalette>
#include <QStyleFactory>

namespace {
UINT g_current = zorvlooks::kDefault;

// Setting a role without a group writes it for the active, inactive and disabled groups alike, so
// the disabled overrides have to come last or they would be overwritten. Their grey follows the
// text colour: black (lightness 0) gives 128, white (255) gives 160.
QPalette Tinted(QColor window, QColor base, QColor text, QColor highlight)
{
    QPalette p;
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::Button, window);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, window.lighter(105));
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Highlight, highlight);
    p.setColor(QPalette::HighlightedText, Qt::white);
    // Disabled items (menu commands without a handler or refused by their update handler,
    // disabled controls) are drawn greyed, as the system draws them.
    const QColor grey = text.lightness() > 128 ? QColor(160, 160, 160) : QColor(128, 128, 128);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        p.setColor(QPalette::Disabled, role, grey);
    p.setColor(QPalette::Disabled, QPalette::Light, window.lighter(150));
    return p;
}
} // namespace

namespace zorvlooks {

// Returns the id really used, which differs from the argument when that was out of range.
UINT Apply(UINT id)
{
    if (id < kFirst || id > kLast)
        id = kDefault;
    // Recorded before the application check, so the choice is remembered even when there is no
    // QApplication to restyle.
    g_current = id;
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app)
        return id;
    // The application takes ownership of the style; if none can be created, the present one stays
    // and only the palette changes.
    if (QStyle* style = QStyleFactory::create("Fusion"))
        app->setStyle(style);
    switch (id) {
    case 210: app->setPalette(Tinted(QColor(212, 208, 200), Qt::white, Qt::black, QColor(10, 36, 106))); break;
    case 211: app->setPalette(Tinted(QColor(246, 246, 246), Qt::white, Qt::black, QColor(182, 189, 210))); break;
    case 212: app->setPalette(Tinted(QColor(236, 233, 216), Qt::white, Qt::black, QColor(49, 106, 197))); break;
    case 213: app->setPalette(Tinted(QColor(195, 218, 249), Qt::white, Qt::black, QColor(255, 238, 194))); break;
    case 214: app->setPalette(Tinted(QColor(240, 240, 234), Qt::white, Qt::black, QColor(51, 153, 255))); break;
    case 215: app->setPalette(Tinted(QColor(191, 219, 255), Qt::white, QColor(21, 66, 139), QColor(255, 213, 130))); break;
    case 216: app->setPalette(Tinted(QColor(83, 83, 83), QColor(235, 235, 235), Qt::white, QColor(255, 213, 130))); break;
    case 217: app->setPalette(Tinted(QColor(208, 212, 221), Qt::white, Qt::black, QColor(255, 213, 130))); break;
    case 218: app->setPalette(Tinted(QColor(196, 213, 232), Qt::white, Qt::black, QColor(255, 213, 130))); break;
    default: break;
    }
    return id;
}

UINT Current() { return g_current; }

} // namespace zorvlooks
