#pragma once
// Turns a LOGFONT into a Qt font at a device size: height (cell height when positive, character
// height when negative, in logical units), width, weight, italic, underline, strike-out, and a
// face name resolved to an installed family (Korean and Windows face names fall back to
// installed equivalents). Text is rendered without antialiasing, so drawing a text again in the
// background colour erases it exactly. Needs a QGuiApplication.
#include <QFont>
#include <QString>

#include "gdi/gdidefs.h"

class CZorvGdiFontEngine {
public:
    // True when fonts can be used (a QGuiApplication exists).
    static bool Available();
    // The installed family used for a face name.
    static QString ResolveFamily(const LOGFONTW& lf);
    // The font for `lf` where one logical unit is `scaleX` by `scaleY` device units.
    static QFont MakeFont(const LOGFONTW& lf, double scaleX, double scaleY);
    // Escapement of `lf` in degrees, counter-clockwise on the device.
    static double EscapementDegrees(const LOGFONTW& lf) { return lf.lfEscapement / 10.0; }
    // Largest pixel size we render (bigger requests are drawn at this size).
    static constexpr int kMaxPixelSize = 4096;

private:
    static QString ResolveUncached(const QString& face, BYTE pitchAndFamily);
};
