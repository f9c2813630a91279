/*
 * Draws each live entity of model space and the paper spaces into a recording device context and
 * turns the recorded calls into text rows, so that two states of a drawing can be compared as
 * plain strings. ZorvModelShown picks and orders the spaces, and ModelShownSpace writes one row
 * per entity: its properties, the first drawing calls in words, then a count and hash of them all.
 * ZorvModelFirstDifference takes two such lists and reports the first row that differs, exactly or
 * within a tolerance for whole numbers. An empty result from it means the lists match.
 */
#include "modelshown.h"

#include "gdi/zorvrecordingdc.h"
#include "mfcwnd/dc.h"
#include "zorvdb/dbobject/dbentity/zorvdbentity.h"
#include "zorvdb/dbobject/zorvdbblocktable.h"
#include "zorvdb/dbobject/zorvdbblocktablerecord.h"
#include "zorvdb/zorvdbdatabase.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstdio>

namespace {

// How many drawing calls of an entity a row lists in words.
constexpr std::size_t kModelShownCalls = 12;

std::string ModelShownNarrow(const std::wstring& w)
{
    std::string out;
    for (wchar_t c : w) {
        if (c >= 32 && c < 127)
            out += static_cast<char>(c);
        else {
            char hex[16];
            std::snprintf(hex, sizeof hex, "\\u%04x", static_cast<unsigned>(c));
            out += hex;
        }
    }
    return out;
}

// The pen, brush and raster mode go in along with the points, so a call with the same geometry but
// another colour or line style still counts as a difference.
std::string ModelShownRecord(const CZorvGdiRecord& r)
{
    std::string s = r.call;
    char buf[96];
    for (const POINT& p : r.points) {
        std::snprintf(buf, sizeof buf, " (%ld,%ld)", static_cast<long>(p.x), static_cast<long>(p.y));
        s += buf;
    }
    for (long long a : r.args) s += " " + std::to_string(a);
    if (!r.text.empty()) s += " \"" + ModelShownNarrow(r.text) + "\"";
    std::snprintf(buf, sizeof buf, " pen %lx/%d/%06lx brush %u/%06lx/%d rop %d", static_cast<unsigned long>(r.penStyle),
                  r.penWidth, static_cast<unsigned long>(r.penColor), r.brushStyle,
                  static_cast<unsigned long>(r.brushColor), r.brushHatch, r.rop2);
    s += buf;
    for (DWORD d : r.penUserStyle) s += " " + std::to_string(d);
    // The font and alignment are listed only for the text calls, so a font that differs during a
    // line or fill call makes no difference to the row.
    if (r.call == "TextOut" || r.call == "DrawText") {
        std::snprintf(buf, sizeof buf, " font %ld/%ld/%ld/%ld align %u", static_cast<long>(r.font.lfHeight),
                      static_cast<long>(r.font.lfWidth), static_cast<long>(r.font.lfEscapement),
                      static_cast<long>(r.font.lfWeight), r.textAlign);
        s += buf + ModelShownNarrow(r.font.lfFaceName);
    }
    return s;
}

void ModelShownSpace(CZorvDbBlockTableRecord& space, std::vector<std::string>& rows, bool every)
{
    HDC hdc = ZorvCreateRecordingDC(400, 300);
    CDC dc;
    dc.Attach(hdc);
    // A reference to the context's own list, valid only until the context is deleted at the end.
    std::vector<CZorvGdiRecord>& records = *ZorvRecordsOf(hdc);
    // A copy of the set: drawing may rebuild what an insert or a hatch keeps, never the space.
    const ZorvDbIdSet ids = space.entities();
    for (const CZorvDbObjectId& id : ids) {
        auto* e = dynamic_cast<CZorvDbEntity*>(id.getPObject());
        if (!e || e->isErased()) continue;
        char head[160];
        std::snprintf(head, sizeof head, "kind %d hard %llu colour %d weight %d layer ",
                      static_cast<int>(e->classType()), static_cast<unsigned long long>(e->hardObjectId()),
                      e->ColorIndex(), static_cast<int>(e->LineWeight()));
        std::string row = head + ModelShownNarrow(e->Layer().GetString()) + " linetype " +
                          ModelShownNarrow(e->LineType().GetString()) + ":";
        // The list is shared by all entities drawn here, so it is emptied first; otherwise a row
        // would also hold the calls of the entities before it.
        records.clear();
        e->Draw(&dc);
        // The first calls as they are, all of them as a count and a hash (a hatch may draw
        // thousands of lines).
        std::uint64_t hash = 0xcbf29ce484222325ULL;
        // The hash takes in the text of every call in order, also those past the listed twelve, so
        // a change in the fortieth call still changes the row.
        for (std::size_t i = 0; i < records.size(); ++i) {
            const std::string text = ModelShownRecord(records[i]);
            for (unsigned char ch : text) hash = (hash ^ ch) * 0x100000001b3ULL;
            if (every || i < kModelShownCalls) row += "\n    " + text;
        }
        char tail[80];
        std::snprintf(tail, sizeof tail, "\n    %zu calls, hash %016llx", records.size(),
                      static_cast<unsigned long long>(hash));
        rows.push_back(row + tail);
    }
    ::DeleteDC(dc.Detach());
}

} // namespace

std::vector<std::string> ZorvModelShown(CZorvDbDatabase& db, bool every)
{
    std::vector<std::string> rows;
    CZorvDbBlockTable* blocks = db.blockTable();
    // Model space first, then the paper spaces by name.
    std::vector<std::pair<std::wstring, CZorvDbBlockTableRecord*>> spaces;
    for (const auto& [name, id] : blocks->nameMap()) {
        const std::wstring n = name;
        std::wstring upper = n;
        // Upper case serves the name test only; the row shows the name as it is stored.
        std::transform(upper.begin(), upper.end(), upper.begin(), [](wchar_t c) { return std::towupper(c); });
        auto* rec = dynamic_cast<CZorvDbBlockTableRecord*>(id.getPObject());
        if (!rec) continue;
        if (upper == L"MODEL_SPACE")
            spaces.insert(spaces.begin(), {n, rec});
        else if (upper.rfind(L"PAPER_SPACE", 0) == 0)
            spaces.push_back({n, rec});
    }
    for (auto& [name, rec] : spaces) {
        rows.push_back("space " + ModelShownNarrow(name));
        ModelShownSpace(*rec, rows, every);
    }
    return rows;
}

namespace {

// Whether two rows are the same, whole numbers within `tolerance` of each other; the hash of a
// row's calls is left out then (the calls themselves are compared).
bool ModelShownSameRow(const std::string& a, const std::string& b, long tolerance)
{
    // Without a tolerance the hash counts too, so calls that are not listed are covered.
    if (tolerance == 0) return a == b;
    std::size_t i = 0, j = 0;
    // Reads a decimal number at `k` and moves `k` past it. On failure `k` is put back, so the
    // caller can compare the characters one by one.
    const auto number = [](const std::string& s, std::size_t& k, long& v) {
        const std::size_t start = k;
        if (k < s.size() && s[k] == '-') ++k;
        if (k >= s.size() || !std::isdigit(static_cast<unsigned char>(s[k]))) {
            k = start;
            return false;
        }
        // Hexadecimal runs (colours) are compared as they stand.
        if (start > 0 && std::isxdigit(static_cast<unsigned char>(s[start - 1]))) {
            k = start;
            return false;
        }
        v = std::strtol(s.c_str() + start, nullptr, 10);
        while (k < s.size() && std::isdigit(static_cast<unsigned char>(s[k]))) ++k;
        // A digit run that goes on into a hexadecimal letter is no decimal number: 12ab is refused
        // here and compared as text.
        if (k < s.size() && std::isxdigit(static_cast<unsigned char>(s[k]))) {
            k = start;
            return false;
        }
        return true;
    };
    // The two rows have separate positions because equal numbers may differ in length: with a
    // tolerance of 1, "-1" matches "0" and "10" matches "9".
    while (i < a.size() && j < b.size()) {
        // A shift of one unit already changes the hash, so the comparison ends here. With a
        // tolerance only the calls listed in the rows are compared in words, so a caller that
        // wants them all covered needs `every` set.
        if (a.compare(i, 6, " hash ") == 0 && b.compare(j, 6, " hash ") == 0) return true;
        long x = 0, y = 0;
        const std::size_t i0 = i, j0 = j;
        if (number(a, i, x) && number(b, j, y)) {
            if (std::labs(x - y) > tolerance) return false;
            continue;
        }
        // The first read may have succeeded and the second failed, which leaves only `i` moved;
        // both go back before the single characters are compared.
        i = i0;
        j = j0;
        if (a[i] != b[j]) return false;
        ++i;
        ++j;
    }
    // Both rows must be used up, so a row that is merely the beginning of the other does not
    // match.
    return i == a.size() && j == b.size();
}

} // namespace

std::string ZorvModelFirstDifference(const std::vector<std::string>& shown, const std::vector<std::string>& read,
                                     long tolerance)
{
    // Shortens only what the message prints; the comparison has used the whole rows.
    const auto cut = [](const std::string& s) { return s.size() > 1500 ? s.substr(0, 1500) + " ..." : s; };
    const std::size_t n = std::min(shown.size(), read.size());
    for (std::size_t i = 0; i < n; ++i)
        if (!ModelShownSameRow(shown[i], read[i], tolerance))
            return "row " + std::to_string(i) + ":\n  shown: " + cut(shown[i]) + "\n  read:  " + cut(read[i]);
    // Reached only when all shared rows match. `n` is the shorter length, so row `n` exists in the
    // longer list: with 5 shown and 4 read, shown[4] is the extra one.
    if (shown.size() != read.size())
        return "the drawing shows " + std::to_string(shown.size()) + " rows, read back " + std::to_string(read.size()) +
               (shown.size() > n ? ("; first extra shown: " + cut(shown[n])) : ("; first extra read: " + cut(read[n])));
    return {};
}
