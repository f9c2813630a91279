/*
 * Turns a string into strokes, lists of vertices with bulges, by running the shape bytes of stroke
 * fonts. Explode works from the font paths and base point set beforehand; it converts the string,
 * loads the fonts and calls ExplodeBytes, which picks a font and scale for each character.
 * drawBounded runs the character through drawCharacter and interpret, whose pen moves go through
 * emitMove, bulgeArc and chords and reach m_output by closeStroke. At the end finish aligns,
 * mirrors and rotates the strokes. The answer points at m_output, so the next call overwrites it.
 */
#include "zorvdb/dbobject/dbentity/zorvexplodtext.h"

#include "zorvdb/dbobject/dbentity/zorvshxfont.h"
#include "zorvdb/zorvdbhelpers.h"
#include "zorvdb/zorvdbhost.h"
#include "zorvge/gemath/zorvge.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <memory>
#include <mutex>
#include <set>

namespace {
using ZorvGe::kPi;
// Nesting of subshapes and halving of an arc stop here: a font cannot recurse without end.
constexpr int kMaxSubshapeDepth = 8;
// Twelve halvings cut an arc into at most 4096 pieces.
constexpr int kMaxArcDepth = 12;
// Codes 3 and 4 divide and multiply the shape scale by a byte: it stays within these bounds.
constexpr double kMaxShapeScale = 65536.0;
constexpr double kMinShapeScale = 1.0 / 65536.0;

std::mutex g_shownMutex;
std::set<std::wstring>& Shown()
{
    static std::set<std::wstring> shown;
    return shown;
}

// Shows `text` once for each cause (`cause` tells apart, say, two font folders).
void ShowOnce(const wchar_t* text, const std::wstring& cause = {})
{
    {
        // The lock ends before the message box opens, so a box waiting for the user does not hold
        // up another thread's ShowOnce.
        std::lock_guard<std::mutex> lock(g_shownMutex);
        if (!Shown().insert(std::wstring(text) + L'\x01' + cause).second) return;
    }
    ZorvDbHost::MessageBox(text);
}

std::string Utf8(const std::wstring& w)
{
    std::unique_ptr<char[]> s(_ConvertUnicodeToAnsi(w.c_str(), 65001));
    return s ? std::string(s.get()) : std::string();
}

// The direction of (dx, dy) in (-pi/2, 3pi/2].
double Direction(double dx, double dy)
{
    // (-1, 0) gives pi and (0, -3) gives -pi/2. Two close directions can therefore differ by
    // nearly a full turn, which bulgeArc evens out.
    if (dx > 0) return std::atan(dy / dx);
    if (dx < 0) return std::atan(dy / dx) + kPi;
    return dy > 0 ? kPi / 2 : -kPi / 2;
}

// Unit moves of the sixteen vector directions.
void VectorDirection(int d, double& x, double& y)
{
    static const double dirs[16][2] = {{1, 0},   {1, 0.5},   {1, 1},   {0.5, 1},   {0, 1},  {-0.5, 1},
                                       {-1, 1},  {-1, 0.5},  {-1, 0},  {-1, -0.5}, {-1, -1}, {-0.5, -1},
                                       {0, -1},  {0.5, -1},  {1, -1},  {1, -0.5}};
    x = dirs[d][0];
    y = dirs[d][1];
    // Directions 4 and 12 have x = 0 and no finite tangent, so they keep the table's y; odd ones
    // keep their half steps as well.
    if (d == 0 || d == 2 || d == 6 || d == 8 || d == 10 || d == 14) y = std::tan(d * kPi / 8) * x;
}

// Reads the bytes of one shape, never past its byte count.
struct ShapeReader {
    const CZorvShxFont& font;
    std::size_t pos;
    std::size_t end;
    bool next(unsigned char& b)
    {
        if (pos >= end || !font.ByteAt(pos, b)) return false;
        ++pos;
        return true;
    }
    bool nextSigned(int& v)
    {
        unsigned char b = 0;
        if (!next(b)) return false;
        v = static_cast<signed char>(b);
        return true;
    }
    bool peek(unsigned char& b) const { return pos < end && font.ByteAt(pos, b); }
};
} // namespace

std::shared_ptr<const CZorvShxFont> CZorvExplodText::LoadFont(const std::wstring& path, bool big)
{
    const std::string file = Utf8(path);
    std::string failure;
    std::shared_ptr<const CZorvShxFont> font = CZorvShxFont::Shared(file, big, failure);
    if (font) return font;
    // A font that is not there is absent (its texts are not drawn, as the style wants); one
    // that is there but cannot be read is named, once.
    if (CZorvShxFont::ResolvePath(file).empty()) return nullptr;
    const std::wstring reason(CStringW(failure.c_str()).GetString());
    wchar_t message[900];
    std::swprintf(message, sizeof(message) / sizeof(message[0]),
                  L"The stroke font \"%ls\" cannot be read: %ls. Texts that use it are not drawn.", path.c_str(),
                  reason.c_str());
    ShowOnce(message);
    return nullptr;
}

void CZorvExplodText::ForgetShownMessages()
{
    std::lock_guard<std::mutex> lock(g_shownMutex);
    Shown().clear();
}

CZorvExplodText::CZorvExplodText(int segment) : m_segment(segment) {}

CZorvExplodText::CZorvExplodText(const wchar_t* folder, int segment) : m_segment(segment)
{
    if (folder) m_folder = folder;
}

CZorvExplodText::~CZorvExplodText() = default;

void CZorvExplodText::SetPath(const wchar_t* folder)
{
    if (folder && *folder) m_folder = folder;
}

// Answers 1 when the file is found. With the folder "fonts", "txt" becomes "fonts/txt.shx", while
// a name with a slash is used as it stands apart from its backslashes. path keeps the new name
// even when the file is missing, but stays as it was when no folder is set.
int CZorvExplodText::formPath(const wchar_t* name, std::wstring& path)
{
    const std::wstring n = name ? name : L"";
    if (n.find(L'\\') != std::wstring::npos || n.find(L'/') != std::wstring::npos) {
        path = n;
        for (wchar_t& c : path)
            if (c == L'\\') c = L'/';
    } else {
        if (m_folder.empty()) {
            ShowOnce(L"Path name is not defined.");
            return 0;
        }
        path = m_folder;
        if (path.back() != L'/') path += L'/';
        path += n;
        if (n.find(L'.') == std::wstring::npos) path += L".shx";
    }
    return CZorvShxFont::ResolvePath(Utf8(path)).empty() ? 0 : 1;
}

int CZorvExplodText::SetNormalFont(const wchar_t* name) { return formPath(name, m_normalPath); }

int CZorvExplodText::SetBigFont(const wchar_t* name) { return formPath(name, m_bigPath); }

int CZorvExplodText::SetFonts(const wchar_t* normal, const wchar_t* big)
{
    const int found = SetNormalFont(normal);
    if (!big || !*big) {
        // A style without a big font has none: the previous style's stays out.
        m_bigPath.clear();
        return found;
    }
    return SetBigFont(big);
}

void CZorvExplodText::SetFontPaths(const CStringW& normal, const CStringW& big)
{
    m_normalPath = normal.GetString();
    m_bigPath = big.GetString();
}

void CZorvExplodText::SetBase(double x, double y, int mode, int backwards, int upsideDown)
{
    m_baseX = x;
    m_baseY = y;
    m_baseMode = mode;
    m_backwards = backwards;
    m_upsideDown = upsideDown;
}

void CZorvExplodText::SetStrokes(std::vector<CZorvPolyData> strokes, double textLength)
{
    m_output = std::move(strokes);
    m_textLength = textLength;
    m_strokesMade = static_cast<int>(m_output.size());
    m_boxed = 0;
}

// The tangent of a quarter of the angle is the bulge of an arc of that angle, which is what chords
// compares with: 30 degrees give about 0.132.
void CZorvExplodText::SetArcResAngle(double angle) { m_arcRes = std::tan(angle / 4); }

std::vector<CZorvPolyData>* CZorvExplodText::Explode(const wchar_t* text, double height, double widthFactor,
                                                     double rotation, double oblique)
{
    m_output.clear();
    m_strokesMade = 0;
    m_textLength = 0.0;
    if (m_normalPath.empty() && m_bigPath.empty()) {
        ShowOnce(L"File name is not defined.");
        return nullptr;
    }
    // Code page 949 turns a Korean character into two bytes, which ExplodeBytes joins again into
    // one big font code.
    std::unique_ptr<char[]> mb(_ConvertUnicodeToAnsi(text ? text : L"", 949));
    // (A font that is missing or cannot be read is an empty one.)
    static const CZorvShxFont kNoFont;
    // These two pointers keep the fonts alive while ExplodeBytes works with raw ones.
    const std::shared_ptr<const CZorvShxFont> normal = m_normalPath.empty() ? nullptr : LoadFont(m_normalPath, false);
    const std::shared_ptr<const CZorvShxFont> big = m_bigPath.empty() ? nullptr : LoadFont(m_bigPath, true);
    return ExplodeBytes(mb ? std::string(mb.get()) : std::string(), normal ? normal.get() : &kNoFont,
                        big ? big.get() : &kNoFont, height, widthFactor, rotation, oblique);
}

std::vector<CZorvPolyData>* CZorvExplodText::ExplodeBytes(const std::string& text, const CZorvShxFont* normal,
                                                          const CZorvShxFont* big, double height,
                                                          double widthFactor, double rotation, double oblique)
{
    m_output.clear();
    m_strokesMade = 0;
    m_boxed = 0;
    m_textVertices = m_textSteps = 0;
    m_overrun = false;
    m_height = height;
    m_widthFactor = widthFactor;
    m_rotation = rotation;
    m_oblique = oblique;
    m_shapeScale = 1.0;
    m_penX = m_savedX = m_baseX;
    m_penY = m_savedY = m_baseY;
    m_strokeOpen = false;
    m_stroke.Clear();
    m_normal = normal && normal->isValid() ? normal : nullptr;
    m_big = big && big->isValid() ? big : nullptr;
    // A height or an angle beyond the numbers draws nothing.
    if (!std::isfinite(height) || !std::isfinite(widthFactor) || !std::isfinite(rotation) || !std::isfinite(oblique) ||
        !std::isfinite(m_baseX) || !std::isfinite(m_baseY)) {
        m_normal = m_big = nullptr;
        m_textLength = 0.0;
        return &m_output;
    }

    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        unsigned code = static_cast<unsigned char>(text[i]);
        // %%d, %%p and %%c become codes 0x7F, 0x80 and 0x81. Any other character but a digit stays
        // in the string and the pair gives code 0, so "%%%" draws a single percent sign.
        if (code == '%' && i + 1 < n && text[i + 1] == '%') {
            ++i; // on the second '%'
            code = 0;
            if (i + 1 < n) {
                const char c = text[i + 1];
                if (c == 'd' || c == 'D') code = 0x7F, ++i;
                else if (c == 'p' || c == 'P') code = 0x80, ++i;
                else if (c == 'c' || c == 'C') code = 0x81, ++i;
                else {
                    // Up to three digits form a decimal code, taken modulo 256: %%065 gives 65,
                    // and %%300 gives 44.
                    unsigned v = 0;
                    for (int k = 0; k < 3 && i + 1 < n && text[i + 1] >= '0' && text[i + 1] <= '9'; ++k)
                        v = v * 10 + static_cast<unsigned>(text[++i] - '0');
                    code = v % 256;
                }
            }
        }
        // The big font is asked first, since its lead byte also takes the following byte: 0xB0 and
        // 0xA1 make 0xB0A1. A byte that is no lead byte goes to the normal font, or is dropped
        // without one.
        if (m_big && m_big->isLeadByte(code)) {
            if (i + 1 >= n) break; // a lead byte without its second byte
            code = code * 256 + static_cast<unsigned char>(text[++i]);
            // Set for each character because the two fonts can have different cell heights: a text
            // height of 3 over a cell of 6 gives 0.5.
            m_fontScale = m_height / m_big->cellHeight();
            drawBounded(*m_big, code);
        } else if (m_normal) {
            // Code 0 is the font's description, never a character.
            if (code == 0) continue;
            if (m_normal->kind() == CZorvShxFont::kUnifont) {
                if (code == 0x7F) code = 0x00B0;
                else if (code == 0x80) code = 0x00B1;
                else if (code == 0x81) code = 0x2205;
            }
            m_fontScale = m_height / m_normal->cellHeight();
            drawBounded(*m_normal, code);
        }
    }
    // A stroke still open at the end belongs to the text too.
    closeStroke();
    finish();
    m_normal = m_big = nullptr;
    return &m_output;
}

void CZorvExplodText::drawCharacter(const CZorvShxFont& font, unsigned code, int depth)
{
    CZorvShxFont::Shape shape;
    if (!font.Find(code, shape)) return;
    // m_shapePath lists the shapes being drawn, from the character down to the current subshape;
    // interpret searches it for rings, so each push needs its pop.
    m_shapePath.push_back(code);
    interpret(font, shape.offset, shape.count, depth);
    m_shapePath.pop_back();
}

// Draws one character as a whole or not at all. The state it changes is noted first; when spend, a
// ring or a non-finite pen sets m_overrun, that state is put back and a box takes the character's
// place. The steps and vertices it used stay counted in the text's totals.
void CZorvExplodText::drawBounded(const CZorvShxFont& font, unsigned code)
{
    // What the character may have to take back.
    const std::size_t outputSize = m_output.size();
    const bool openAtStart = m_strokeOpen;
    const std::size_t pointsAtStart = m_stroke.m_points.size();
    const double penX = m_penX, penY = m_penY, savedX = m_savedX, savedY = m_savedY;
    const double shapeScale = m_shapeScale;
    const bool penDown = m_penDown;

    m_charVertices = m_charSteps = 0;
    m_ring = false;
    m_shapePath.clear();
    m_overrun = m_textSteps >= kMaxTextSteps || m_textVertices >= kMaxTextVertices;
    if (!m_overrun) drawCharacter(font, code, 0);
    if (!m_overrun) return;

    // The character ran over: nothing of it stays. A stroke that was open when it began keeps
    // the vertices it had then.
    if (openAtStart && m_output.size() > outputSize) {
        // The stroke open at the start is the first one closed, so it sits at outputSize. It is
        // cut back to its old vertices and ended at the old pen position; with 3 strokes before
        // and 6 now, 4 remain.
        CZorvPolyData& before = m_output[outputSize];
        before.m_points.resize(pointsAtStart);
        before.m_bulges.resize(pointsAtStart);
        before.Add(CZorvGePoint2d(penX, penY), 0.0);
        m_output.resize(outputSize + 1);
        m_strokeOpen = false;
        m_stroke.Clear();
    } else if (openAtStart && m_strokeOpen) {
        m_stroke.m_points.resize(pointsAtStart);
        m_stroke.m_bulges.resize(pointsAtStart);
    } else {
        m_output.resize(outputSize);
        m_strokeOpen = false;
        m_stroke.Clear();
    }
    m_penX = penX;
    m_penY = penY;
    m_savedX = savedX;
    m_savedY = savedY;
    m_shapeScale = shapeScale;
    m_penDown = penDown;
    m_overrun = false;
    drawMissingBox();
    m_strokesMade = static_cast<int>(m_output.size());
    ++m_boxed;
    const std::wstring name = font.name().empty() ? std::wstring(L"(in memory)")
                                                  : std::wstring(CStringW(font.name().c_str()).GetString());
    wchar_t text[600];
    std::swprintf(text, sizeof(text) / sizeof(text[0]),
                  m_ring ? L"The stroke font \"%ls\" holds characters whose shapes call each other in a ring; they "
                           L"are shown as boxes."
                         : L"The stroke font \"%ls\" holds characters too complex to draw; they are shown as boxes.",
                  name.c_str());
    m_ring = false;
    ShowOnce(text);
}

void CZorvExplodText::drawMissingBox()
{
    // The box fills the character cell (the text height) and leaves a little room on both
    // sides; the pen moves on by one cell, across or, in a vertical column, down.
    const double h = m_height;
    const double w = h * m_widthFactor;
    if (!std::isfinite(h) || !std::isfinite(w)) return;
    // With height 10, width factor 1 and the pen at (0, 0), the box spans x 1 to 7 and y 0 to 10
    // and the pen goes to x = 8. In a vertical column it spans x -3 to 3 and y -10 to 0 and the
    // pen goes to y = -12.
    double x0 = m_penX + 0.1 * w, x1 = m_penX + 0.7 * w, y0 = m_penY, y1 = m_penY + h;
    if (m_vertical) x0 = m_penX - 0.3 * w, x1 = m_penX + 0.3 * w, y0 = m_penY - h, y1 = m_penY;
    CZorvPolyData box;
    box.Add(CZorvGePoint2d(x0, y0), 0.0);
    box.Add(CZorvGePoint2d(x1, y0), 0.0);
    box.Add(CZorvGePoint2d(x1, y1), 0.0);
    box.Add(CZorvGePoint2d(x0, y1), 0.0);
    box.Add(CZorvGePoint2d(x0, y0), 0.0);
    m_output.push_back(std::move(box));
    if (m_vertical) m_penY -= 1.2 * h;
    else m_penX += 0.8 * w;
}

// Counts first and compares after, so a use that reaches a bound exactly still passes. Once it has
// answered false it keeps doing so until drawBounded clears m_overrun.
bool CZorvExplodText::spend(std::size_t vertices, std::size_t steps)
{
    if (m_overrun) return false;
    m_charSteps += steps;
    m_textSteps += steps;
    m_charVertices += vertices;
    m_textVertices += vertices;
    if (m_charSteps > kMaxCharacterSteps || m_charVertices > kMaxCharacterVertices || m_textSteps > kMaxTextSteps ||
        m_textVertices > kMaxTextVertices)
        m_overrun = true;
    return !m_overrun;
}

void CZorvExplodText::scaleShape(double factor)
{
    const double s = m_shapeScale * factor;
    // s == s is false for not-a-number, which gets the upper bound. Zero is kept, so a code 4 with
    // byte 0 shrinks the moves after it to a point.
    if (!(s == s) || s > kMaxShapeScale) m_shapeScale = kMaxShapeScale;
    else if (s > 0.0 && s < kMinShapeScale) m_shapeScale = kMinShapeScale;
    else m_shapeScale = s;
}

// Runs the bytes of one shape. Bytes 0 to 14 are commands with their own operands; the others are
// moves. A command whose operands are cut off ends the shape, and an overrun ends every level of
// subshapes.
void CZorvExplodText::interpret(const CZorvShxFont& font, std::size_t offset, std::size_t count, int depth)
{
    ShapeReader in{font, offset, offset + count};
    unsigned char op = 0;
    int dx = 0, dy = 0, b = 0;
    while (!m_overrun && in.next(op)) {
        if (!spend(0)) return;
        switch (op) {
        case 0: closeStroke(); break;
        case 1: {
            m_penDown = true;
            unsigned char next = 0;
            // A pen-up right after this pen-down means nothing is drawn, so no stroke is opened
            // that would hold a single point.
            const bool has = in.peek(next);
            if ((!has || next != 2) && !m_strokeOpen) {
                m_strokeOpen = true;
                m_stroke.Clear();
            }
            break;
        }
        case 2:
            m_penDown = false;
            closeStroke();
            break;
        case 3: {
            unsigned char s = 0;
            if (!in.next(s)) return;
            if (s != 0) scaleShape(1.0 / s);
            break;
        }
        case 4: {
            unsigned char s = 0;
            if (!in.next(s)) return;
            scaleShape(s);
            break;
        }
        case 5:
            m_savedX = m_penX;
            m_savedY = m_penY;
            break;
        case 6:
            // Must come before the jump, since closeStroke takes the pen position as the stroke's
            // last vertex.
            closeStroke();
            m_penX = m_savedX;
            m_penY = m_savedY;
            break;
        case 7: {
            // A subshape: in a big font the seven-byte form (one byte skipped, code high and low
            // byte, origin and size skipped); in a unifont a 16-bit code; in a shape file one
            // byte. The subshape comes from the same font.
            unsigned code = 0;
            unsigned char c1 = 0, c2 = 0, skip = 0;
            if (font.kind() == CZorvShxFont::kBigFont) {
                if (!in.next(skip) || !in.next(c1) || !in.next(c2)) return;
                for (int k = 0; k < 4; ++k)
                    if (!in.next(skip)) return;
                code = c1 * 256u + c2;
            } else if (font.kind() == CZorvShxFont::kUnifont) {
                if (!in.next(c1) || !in.next(c2)) return;
                code = c1 * 256u + c2;
            } else {
                if (!in.next(c1)) return;
                code = c1;
            }
            // A subshape that calls a shape it is part of has no end: the character is a box
            // (stopped at the nesting bound, each level drew a stroke of it and no word was said).
            if (std::find(m_shapePath.begin(), m_shapePath.end(), code) != m_shapePath.end()) {
                m_ring = true;
                m_overrun = true;
                return;
            }
            // Only the call is skipped; the rest of this shape is still drawn. With the character
            // at level 0, the deepest shape drawn is level 7.
            if (depth + 1 >= kMaxSubshapeDepth) break;
            // The subshape hands back its pen position and pen state, but its saved position and
            // scales end with it.
            const double savedX = m_savedX, savedY = m_savedY, fontScale = m_fontScale, shapeScale = m_shapeScale;
            drawCharacter(font, code, depth + 1);
            if (m_overrun) return;
            m_savedX = savedX;
            m_savedY = savedY;
            m_fontScale = fontScale;
            m_shapeScale = shapeScale;
            break;
        }
        case 8:
            if (!in.nextSigned(dx) || !in.nextSigned(dy)) return;
            emitMove(dx, dy, 0.0);
            break;
        case 9:
            for (;;) {
                if (!in.nextSigned(dx) || !in.nextSigned(dy)) return;
                if (dx == 0 && dy == 0) break;
                emitMove(dx, dy, 0.0);
            }
            break;
        case 10: {
            unsigned char r = 0, o = 0;
            if (!in.next(r) || !in.next(o)) return;
            double sign = 1.0;
            if (o >= 0x80) {
                sign = -1.0;
                o = static_cast<unsigned char>(o - 0x80);
            }
            // The byte 0x12 starts at 1 * 45 degrees and runs over 2 octants, to 135 degrees; 0x92
            // has the top bit set and runs the other way, to -45 degrees.
            const double s = (o / 16) * kPi / 4;
            const int k = o % 16;
            const double e = s + sign * k * kPi / 4;
            auto arc = [&](double a, double bb) {
                // The chord from start to end, and a bulge of twice the sagitta over its length: a
                // quarter of a circle of radius 1 has chord 1.414 and sagitta 0.293, which gives
                // 0.414.
                const double cdx = r * std::cos(bb) - r * std::cos(a);
                const double cdy = r * std::sin(bb) - r * std::sin(a);
                const double h = std::sqrt(cdx * cdx + cdy * cdy);
                if (h <= 0.0) return;
                const double sagitta = r - r * std::cos((bb - a) / 2);
                bulgeArc(cdx, cdy, 2 * sagitta / h * sign);
            };
            if (static_cast<int>(s * 1000) == static_cast<int>(e * 1000)) {
                // With 0 octants start and end agree, which means a full circle. Its chord would
                // be 0 and arc would draw nothing, so it is made of two halves with bulge 1 or -1.
                const double m = s + kPi;
                arc(s, m);
                arc(m, e);
            } else {
                arc(s, e);
            }
            break;
        }
        case 11:
            for (int k = 0; k < 5; ++k)
                if (!in.next(op)) return;
            break;
        case 12:
            if (!in.nextSigned(dx) || !in.nextSigned(dy) || !in.nextSigned(b)) return;
            // 127 is a half circle, and a negative byte bends the arc the other way.
            bulgeArc(dx, dy, b / 127.0);
            break;
        case 13:
            for (;;) {
                if (!in.nextSigned(dx) || !in.nextSigned(dy)) return;
                // Tested before the bulge is read because the closing pair has no bulge byte after
                // it.
                if (dx == 0 && dy == 0) break;
                if (!in.nextSigned(b)) return;
                bulgeArc(dx, dy, b / 127.0);
            }
            break;
        case 14: {
            unsigned char c = 0;
            if (!in.next(c)) return;
            // Code 14 makes the next command count only in vertical text. Otherwise the command is
            // read past together with its operands, or they would be taken for commands.
            if (m_vertical) {
                if (c == 3 || c == 4) {
                    unsigned char s = 0;
                    if (!in.next(s)) return;
                    if (c == 4) scaleShape(s);
                    else if (s != 0) scaleShape(1.0 / s);
                } else if (c == 5) {
                    m_savedX = m_penX;
                    m_savedY = m_penY;
                } else if (c == 6) {
                    m_penX = m_savedX;
                    m_penY = m_savedY;
                } else if (c == 8) {
                    if (!in.nextSigned(dx) || !in.nextSigned(dy)) return;
                    emitMove(dx, dy, 0.0);
                } else if (c == 9) {
                    for (;;) {
                        if (!in.nextSigned(dx) || !in.nextSigned(dy)) return;
                        if (dx == 0 && dy == 0) break;
                        emitMove(dx, dy, 0.0);
                    }
                } else if (c >= 15) {
                    double ux = 0, uy = 0;
                    VectorDirection(c & 15, ux, uy);
                    emitMove((c >> 4) * ux, (c >> 4) * uy, 0.0);
                } else {
                    ShowOnce(L"UnKnown Code exist in Code 14");
                }
            } else {
                if (c >= 15 || c == 5 || c == 6) break;
                if (c == 3 || c == 4) {
                    if (!in.next(c)) return;
                } else if (c == 8) {
                    if (!in.next(c) || !in.next(c)) return;
                } else if (c == 9) {
                    for (;;) {
                        if (!in.nextSigned(dx) || !in.nextSigned(dy)) return;
                        if (dx == 0 && dy == 0) break;
                    }
                } else {
                    ShowOnce(L"UnKnown Code exist in Code 14");
                }
            }
            break;
        }
        default: {
            double ux = 0, uy = 0;
            // The high four bits are the length and the low four the direction: 0x34 moves 3 units
            // in direction 4, straight up.
            VectorDirection(op & 15, ux, uy);
            emitMove((op >> 4) * ux, (op >> 4) * uy, 0.0);
            break;
        }
        }
    }
}

// Moves the pen by an offset in font units, drawing when it is down. The offset is slanted by the
// oblique angle, stretched by the width factor and scaled: with factor 0.8, no slant and scale
// 0.5, (10, 4) becomes (4, 2).
void CZorvExplodText::emitMove(double dx, double dy, double bulge)
{
    if (!spend(m_penDown ? 1 : 0)) return;
    const double s = m_fontScale * m_shapeScale;
    const double mx = (std::tan(m_oblique) * dy + dx * m_widthFactor) * s;
    const double my = dy * s;
    const double nx = m_penX + mx, ny = m_penY + my;
    // A pen that leaves the finite numbers ends the character like any other overrun.
    if (!std::isfinite(nx) || !std::isfinite(ny)) {
        m_overrun = true;
        return;
    }
    if (!std::isfinite(bulge)) bulge = 0.0;
    if (m_penDown) {
        if (!m_strokeOpen) {
            m_strokeOpen = true;
            m_stroke.Clear();
        }
        // The vertex is the start of the segment and carries its bulge; the end comes from the
        // next move or from closeStroke.
        m_stroke.Add(CZorvGePoint2d(m_penX, m_penY), bulge);
    }
    m_penX = nx;
    m_penY = ny;
}

void CZorvExplodText::bulgeArc(double dx, double dy, double bulge)
{
    // A bulge of 0 is a straight move.
    if (std::fabs(bulge) < 1e-9) {
        emitMove(dx, dy, 0.0);
        return;
    }
    // A circular arc stays circular only without slant and stretching, so only then is it kept as
    // one bulge; in other cases, or with m_segment set, it is cut into pieces.
    if (std::fabs(m_widthFactor - 1) <= 0.001 && std::fabs(m_oblique) <= 0.001 && !m_segment) {
        emitMove(dx, dy, bulge);
        return;
    }
    const double h = std::sqrt(dx * dx + dy * dy);
    if (h <= 0.0) return;
    // The sagitta and from it the radius: a chord of 2 with bulge 0.5 gives 0.5 and 1.25. fmin
    // below keeps rounding from pushing the acos argument above 1.
    const double s = std::fabs(bulge * h / 2);
    const double r = (h * h / 4 + s * s) / (2 * s);
    const double theta = std::acos(std::fmin(1.0, h / (2 * r))) * (bulge > 0 ? 1 : -1);
    const double phi = Direction(dx, dy);
    const double cx = r * std::cos(phi + theta), cy = r * std::sin(phi + theta);
    double a0 = Direction(-cx, -cy);
    double a1 = Direction(dx - cx, dy - cy);
    // Direction jumps by a full turn at straight down; this brings the angles back to the short
    // way round in the sense of the bulge.
    if (std::fabs(a0 - a1) > kPi) a0 += bulge > 0 ? -2 * kPi : 2 * kPi;
    // At a half circle the short way no longer tells the sense, so the sign decides. A chord (2,
    // 0) with bulge 1 gives a0 = pi and a1 = 0; a1 becomes 2 pi and the arc passes below the
    // chord.
    if (std::fabs(bulge) >= 1) {
        if (bulge > 0 && a1 < a0) a1 += 2 * kPi;
        if (bulge < 0 && a1 > a0) a0 += 2 * kPi;
    }
    chords(cx, cy, r, a0, a1, 0);
}

// Halves the arc until a piece is flat enough, then draws it as one move. A quarter circle of
// bulge 0.414 against an m_arcRes of 0.132 is halved twice, into four pieces of 0.098 at width
// factor 1.
void CZorvExplodText::chords(double cx, double cy, double r, double a, double b, int depth)
{
    if (m_overrun) return;
    const double m = (a + b) / 2;
    const double sx = cx + r * std::cos(a), sy = cy + r * std::sin(a);
    const double ex = cx + r * std::cos(b), ey = cy + r * std::sin(b);
    const double mx = cx + r * std::cos(m), my = cy + r * std::sin(m);
    // The flatness of the piece as the width factor stretches it.
    const double wf = m_widthFactor;
    const double s1x = cx + (sx - cx) * wf, e1x = cx + (ex - cx) * wf, m1x = cx + (mx - cx) * wf;
    const double smx = m1x - s1x, smy = my - sy, sex = e1x - s1x, sey = ey - sy;
    const double lse = std::sqrt(sex * sex + sey * sey);
    // Twice the distance of the arc's middle from the chord over the chord's length, with its
    // sign: the bulge of the stretched piece.
    const double f = lse > 0 ? 2 * std::sin(Direction(sex, sey) - Direction(smx, smy)) *
                                   std::sqrt(smx * smx + smy * smy) / lse
                             : 0.0;
    if (std::fabs(f) <= m_arcRes || depth >= kMaxArcDepth || !std::isfinite(f)) {
        // The unstretched difference is passed on, because emitMove applies width factor, slant
        // and scale itself.
        emitMove(ex - sx, ey - sy, m_segment ? 0.0 : f);
        return;
    }
    // The first half must go first, since each move starts where the pen stands.
    chords(cx, cy, r, a, m, depth + 1);
    chords(cx, cy, r, m, b, depth + 1);
}

void CZorvExplodText::closeStroke()
{
    if (!m_strokeOpen) return;
    // The closing vertex counts like any other (a character past its bound stops at its next step).
    spend(1, 0);
    m_stroke.Add(CZorvGePoint2d(m_penX, m_penY), 0.0);
    m_output.push_back(m_stroke);
    m_stroke.Clear();
    m_strokeOpen = false;
    ++m_strokesMade;
}

void CZorvExplodText::finish()
{
    const double w = m_penX - m_baseX;
    m_textLength = w;
    const double h = m_height;
    // A vertical column runs down from the base point: its extent is the pen's travel.
    const double column = m_baseY - m_penY;
    const double cr = std::cos(m_rotation), sr = std::sin(m_rotation);
    for (CZorvPolyData& stroke : m_output) {
        for (CZorvGePoint2d& p : stroke.m_points) {
            if (!m_vertical) {
                // The remainder of the mode by 3 picks left, middle or right, the quotient bottom,
                // middle or top: mode 5 shifts by the full width and half the height.
                switch (m_baseMode) {
                case 1: p.x -= w / 2; break;
                case 2: p.x -= w; break;
                case 3: p.y -= h / 2; break;
                case 4: p.y -= h / 2, p.x -= w / 2; break;
                case 5: p.y -= h / 2, p.x -= w; break;
                case 6: p.y -= h; break;
                case 7: p.y -= h, p.x -= w / 2; break;
                case 8: p.y -= h, p.x -= w; break;
                default: break;
                }
            } else if (m_baseMode == 1 || m_baseMode == 4 || m_baseMode == 7) {
                // Only the remainder by 3 matters here: a column 24 long moves up by 12 for modes
                // 1, 4 and 7 and by 24 for 2, 5 and 8, where it ends at the base point.
                p.y += column / 2;
            } else if (m_baseMode == 2 || m_baseMode == 5 || m_baseMode == 8) {
                p.y += column;
            }
            // Mirroring comes after the alignment and before the rotation, so that it works along
            // the text's own axes. With the base at x = 10, 13 becomes 7.
            if (m_backwards) p.x = 2 * m_baseX - p.x;
            if (m_upsideDown) p.y = 2 * m_baseY - p.y;
            if (m_rotation != 0.0) {
                const double x = p.x - m_baseX, y = p.y - m_baseY;
                p.x = cr * x - sr * y + m_baseX;
                p.y = sr * x + cr * y + m_baseY;
            }
        }
    }
    // A base point, height or angle beyond the numbers leaves nothing that could be drawn.
    const auto unusable = [](const CZorvPolyData& stroke) {
        return std::any_of(stroke.m_points.begin(), stroke.m_points.end(),
                           [](const CZorvGePoint2d& p) { return !std::isfinite(p.x) || !std::isfinite(p.y); });
    };
    // A stroke with one bad point goes as a whole, so the count is taken again below.
    m_output.erase(std::remove_if(m_output.begin(), m_output.end(), unusable), m_output.end());
    m_strokesMade = static_cast<int>(m_output.size());
    if (!std::isfinite(m_textLength)) m_textLength = 0.0;
}
