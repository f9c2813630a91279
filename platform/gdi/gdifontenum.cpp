// Font enumeration over the installed families.
#include <QFontDatabase>
#include <QStringList>

#include "gdi/zorvgdifont.h"
#include "gdi/wingdi.h"

#include <cstring>

// Calls `proc` once per matching family until it returns 0, and returns its last result; 1 means
// no family matched.
int EnumFontFamiliesExW(HDC, LOGFONTW* filter, FONTENUMPROCW proc, LPARAM lParam, DWORD)
{
    if (!proc || !CZorvGdiFontEngine::Available())
        return 0;
    QString wanted;
    if (filter && filter->lfFaceName[0]) {
        // Bounded by the array size, because the name may fill it without a terminator.
        std::size_t n = 0;
        while (n < LF_FACESIZE && filter->lfFaceName[n])
            ++n;
        wanted = QString::fromWCharArray(filter->lfFaceName, static_cast<int>(n));
    }
    int result = 1;
    for (const QString& family : QFontDatabase::families()) {
        if (!wanted.isEmpty() && family.compare(wanted, Qt::CaseInsensitive) != 0)
            continue;
        LOGFONTW lf{};
        // Nominal values, not measured from the font.
        lf.lfHeight = 16;
        lf.lfWeight = FW_NORMAL;
        lf.lfCharSet = filter ? filter->lfCharSet : DEFAULT_CHARSET;
        lf.lfPitchAndFamily = QFontDatabase::isFixedPitch(family) ? (FIXED_PITCH | FF_MODERN) : (VARIABLE_PITCH | FF_SWISS);
        // Cut to 31 characters; the zeroed structure supplies the terminator.
        std::wstring name = family.left(LF_FACESIZE - 1).toStdWString();
        std::wcsncpy(lf.lfFaceName, name.c_str(), LF_FACESIZE - 1);
        TEXTMETRICW tm{};
        tm.tmHeight = 16;
        tm.tmWeight = FW_NORMAL;
        tm.tmPitchAndFamily = TMPF_TRUETYPE | TMPF_VECTOR;
        tm.tmCharSet = lf.lfCharSet;
        // Both structures live for this iteration only, so the callback must copy what it wants to
        // keep.
        result = proc(&lf, &tm, TRUETYPE_FONTTYPE, lParam);
        if (!result)
            break;
    }
    return result;
}
