// System parameters: the fonts the desktop uses for what it shows itself.
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>

#include "gdi/gdidefs.h"
#include "gdi/wingdi.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <string>

namespace {

// The logical resolution of our screen device contexts (GetDeviceCaps LOGPIXELSY).
constexpr double kScreenDpi = 96.0;

// A Windows desktop's icon titles without a desktop to ask: 9 points of its interface face.
LOGFONTW FallbackIconTitleFont()
{
    LOGFONTW lf{};
    lf.lfHeight = -12;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    const wchar_t face[] = L"Segoe UI";
    std::copy(std::begin(face), std::end(face), lf.lfFaceName);
    return lf;
}

// The desktop's icon titles are written in its interface font (the font the desktop names for
// its own texts); a desktop that names none gives Qt's default.
LOGFONTW DesktopIconTitleFont()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return FallbackIconTitleFont();
    const QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    LOGFONTW lf = FallbackIconTitleFont();
    if (font.pixelSize() > 0)
        lf.lfHeight = -font.pixelSize();
    else if (font.pointSizeF() > 0)
        lf.lfHeight = -std::lround(font.pointSizeF() * kScreenDpi / 72.0);
    lf.lfWeight = std::clamp(static_cast<int>(font.weight()), 1, 1000);
    lf.lfItalic = font.italic() ? 1 : 0;
    const std::wstring family = QFontInfo(font).family().toStdWString();
    if (!family.empty()) {
        std::memset(lf.lfFaceName, 0, sizeof lf.lfFaceName);
        std::copy_n(family.begin(), std::min<std::size_t>(family.size(), LF_FACESIZE - 1), lf.lfFaceName);
    }
    return lf;
}

} // namespace

BOOL SystemParametersInfoW(UINT action, UINT param, void* value, UINT)
{
    switch (action) {
    case SPI_GETICONTITLELOGFONT:
        if (!value || (param != 0 && param < sizeof(LOGFONTW)))
            return FALSE;
        *static_cast<LOGFONTW*>(value) = DesktopIconTitleFont();
        return TRUE;
    default:
        return FALSE;
    }
}
