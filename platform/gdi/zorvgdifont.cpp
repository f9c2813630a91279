/*
 * Turns a Win32 font description into a Qt font sized in device pixels. MakeFont asks
 * ResolveFamily for an installed family, then sets size, weight and decorations and lastly the
 * stretch, because the cell-height and width steps measure the partly built font to correct it.
 * ResolveFamily answers from a cache and calls ResolveUncached on a miss, which tries the face
 * itself, then substitutes suited to the face, then the system's general font.
 */
#include "gdi/zorvgdifont.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>

#include <algorithm>
#include <cmath>

namespace {

// The scan stops at LF_FACESIZE because a name that fills the whole array has no terminator.
QString FaceName(const LOGFONTW& lf)
{
    std::size_t n = 0;
    while (n < LF_FACESIZE && lf.lfFaceName[n])
        ++n;
    QString face = QString::fromWCharArray(lf.lfFaceName, static_cast<int>(n)).trimmed();
    if (face.startsWith(QLatin1Char('@')))
        face.remove(0, 1); // vertical-writing variant
    return face;
}

bool Installed(const QString& family, QString* exact)
{
    const QStringList families = QFontDatabase::families();
    for (const QString& f : families) {
        if (f.compare(family, Qt::CaseInsensitive) == 0) {
            *exact = f;
            return true;
        }
    }
    return false;
}

enum class Kind { Sans, Serif, Mono };

// Mono names are tried first because a fixed-pitch face can carry a serif name plus a suffix:
// "batangche" ends in "che" and gives Mono although it also contains "batang". The family and
// pitch bits decide only when no name matches.
Kind KindOfFace(const QString& face, BYTE pitchAndFamily)
{
    static const char16_t* serif[] = {u"바탕", u"궁서", u"batang", u"gungsuh", u"times new roman", u"times",
        u"georgia", u"serif", u"ms serif", u"명조", u"hymyeongjo"};
    static const char16_t* mono[] = {u"체", u"che", u"courier", u"courier new", u"consolas", u"fixedsys",
        u"terminal", u"monospace", u"lucida console"};
    QString f = face.toLower();
    for (const char16_t* m : mono)
        if (f.endsWith(QString::fromUtf16(m)) || f == QString::fromUtf16(m))
            return Kind::Mono;
    for (const char16_t* s : serif)
        if (f.contains(QString::fromUtf16(s)))
            return Kind::Serif;
    if ((pitchAndFamily & 0xF0) == FF_ROMAN)
        return Kind::Serif;
    if ((pitchAndFamily & 0xF0) == FF_MODERN || (pitchAndFamily & 0x03) == FIXED_PITCH)
        return Kind::Mono;
    return Kind::Sans;
}

} // namespace

bool CZorvGdiFontEngine::Available()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

QString CZorvGdiFontEngine::ResolveFamily(const LOGFONTW& lf)
{
    QString face = FaceName(lf);
    // The pitch and family byte belongs in the key because it can change the fallback chosen for
    // the same face. The separator keeps the two parts apart, so face "A1" with 2 and face "A"
    // with 12 get different keys.
    const QString key = face + QLatin1Char('\x01') + QString::number(lf.lfPitchAndFamily);
    static QHash<QString, QString> cache;
    auto cached = cache.constFind(key);
    if (cached != cache.constEnd())
        return *cached;
    QString family = ResolveUncached(face, lf.lfPitchAndFamily);
    // Entries stay for the life of the process, so a family installed later is not noticed for a
    // face and pitch already resolved.
    cache.insert(key, family);
    return family;
}

QString CZorvGdiFontEngine::ResolveUncached(const QString& face, BYTE pitchAndFamily)
{
    QString exact;
    if (!face.isEmpty() && Installed(face, &exact))
        return exact;
    // The shell's dialog faces stand for the system's user-interface sans, whose metrics a
    // metric-compatible family reproduces: dialog templates laid out for it fit their texts.
    static const char16_t* shellFaces[] = {u"ms shell dlg", u"ms shell dlg 2", u"ms sans serif",
        u"microsoft sans serif"};
    for (const char16_t* shell : shellFaces)
        if (face.compare(QString::fromUtf16(shell), Qt::CaseInsensitive) == 0 && Installed(QStringLiteral("Liberation Sans"), &exact))
            return exact;
    static const char* const candidates[3][3] = {
        {"Noto Sans CJK KR", "DejaVu Sans", "Sans Serif"},
        {"Noto Serif CJK KR", "DejaVu Serif", "Serif"},
        {"Noto Sans Mono CJK KR", "DejaVu Sans Mono", "Monospace"},
    };
    // The enumerator's value picks the row, so the order of Kind and the order of the candidate
    // rows must change together.
    int kind = static_cast<int>(KindOfFace(face, pitchAndFamily));
    for (const char* c : candidates[kind])
        if (Installed(QString::fromLatin1(c), &exact))
            return exact;
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

QFont CZorvGdiFontEngine::MakeFont(const LOGFONTW& lf, double scaleX, double scaleY)
{
    QFont font(ResolveFamily(lf));
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::PreferMatch));
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setKerning(false);
    const double sy = std::fabs(scaleY);
    const double sx = std::fabs(scaleX);
    double cell = 0;
    double em = 0;
    if (lf.lfHeight > 0)
        cell = lf.lfHeight * sy;
    else if (lf.lfHeight < 0)
        em = -static_cast<double>(lf.lfHeight) * sy;
    else
        cell = 16; // the default height in device units
    // The lower bound matters because Qt rejects a pixel size of zero or less, which a small
    // height at a small scale would round to.
    auto clampPx = [](double px) { return std::clamp(static_cast<int>(std::lround(px)), 1, kMaxPixelSize); };
    if (em > 0) {
        font.setPixelSize(clampPx(em));
    } else {
        // A cell height includes the internal leading: find the em size whose ascent plus
        // descent is the cell.
        font.setPixelSize(clampPx(cell));
        QFontMetricsF fm(font);
        // The trial font was set at the cell size, so the em size follows by proportion: a cell of
        // 16 that measures 20 gives 16 * 16 / 20 = 12.8, hence 13 pixels.
        double h = fm.ascent() + fm.descent();
        if (h > 0)
            font.setPixelSize(clampPx(cell * cell / h));
    }
    // Zero or a negative weight means "don't care" and becomes normal; other values are held to
    // the 1 to 1000 that Qt accepts.
    LONG weight = lf.lfWeight <= 0 ? FW_NORMAL : std::clamp<LONG>(lf.lfWeight, 1, 1000);
    font.setWeight(static_cast<QFont::Weight>(weight));
    font.setItalic(lf.lfItalic != 0);
    font.setUnderline(lf.lfUnderline != 0);
    font.setStrikeOut(lf.lfStrikeOut != 0);
    if (lf.lfWidth != 0) {
        // The average character width; a negative width is taken by its size.
        double wanted = std::fabs(static_cast<double>(lf.lfWidth)) * sx;
        // Measured after size, weight and italic are set, since these can change the average
        // width. The stretch is a percentage of the natural width: 6 pixels wanted over 8 natural
        // gives 75.
        QFontMetricsF fm(font);
        double natural = fm.averageCharWidth();
        if (natural > 0)
            font.setStretch(std::clamp(static_cast<int>(std::lround(100.0 * wanted / natural)), 1, 4000));
    }
    return font;
}
