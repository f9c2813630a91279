#pragma once
// CZorvExplodText: turns a line of text into strokes by interpreting SHX stroke fonts: a
// normal font (shape file or unifont) for single-byte characters and, optionally, a big font
// for double-byte characters. Each character's shape bytes are executed as pen commands; the
// result is scaled to the text height, stretched, slanted, aligned to the base point by one of
// nine modes and rotated about it. Arcs become chords when segmenting is on.
//
// Messages go to the library's message sink, each cause once (a font file that is there but
// cannot be read is one); a draw is never blocked. Font
// files are outside input: bad counts or offsets make the font (or the glyph) missing, nested
// subshapes, arc subdivision and the shape scale are bounded, so no font makes the explosion
// crash or hang. The work of one character and of one text is bounded too: a character that
// runs past its limit (or would leave the finite numbers), or whose subshapes call each other
// in a ring, is drawn as the missing-character box instead, and its font is reported once, with
// the cause. No stroke ever holds a point that is not finite.
#include "mfc/cstring.h"
#include "zorvdb/dbobject/dbentity/zorvpolydata.h"
#include "zorvdb/zorvexport.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class CZorvShxFont;

class ZORVDB_EXPORT CZorvExplodText {
public:
    // Empty folder and paths, pen down, arc segmenting `segment`, arc resolution 0.09.
    explicit CZorvExplodText(int segment = 1);
    CZorvExplodText(const wchar_t* folder, int segment);
    // An explosion owns its output; it is not copied.
    CZorvExplodText(const CZorvExplodText&) = delete;
    CZorvExplodText& operator=(const CZorvExplodText&) = delete;
    virtual ~CZorvExplodText();

    // The folder of the font files; an empty text keeps the previous folder.
    void SetPath(const wchar_t* folder);
    // Forms the font's path (a name holding a path separator is taken as the path; otherwise
    // folder/name, with ".shx" added when the name has no '.'); 1 when the file exists.
    int SetNormalFont(const wchar_t* name);
    int SetBigFont(const wchar_t* name);
    // The normal font, then the big font; an empty big-font name means no big font.
    int SetFonts(const wchar_t* normal, const wchar_t* big);
    // Both as full paths, taken unchanged.
    void SetFontPaths(const CStringW& normal, const CStringW& big);
    const std::wstring& NormalFontPath() const { return m_normalPath; }
    const std::wstring& BigFontPath() const { return m_bigPath; }

    // Base point and alignment mode 0 to 8 (rows baseline, half height, top; columns left,
    // centre, right), and the mirror options.
    void SetBase(double x, double y, int mode, int backwards, int upsideDown);
    void SetVertical(int vertical) { m_vertical = vertical; }
    // Arc resolution = tan(angle / 4).
    void SetArcResAngle(double angle);

    // The strokes of the text; null (after the message "File name is not defined.") when
    // neither font path is set. The list is owned by the explosion and refilled by each call.
    std::vector<CZorvPolyData>* Explode(const wchar_t* text, double height, double widthFactor, double rotation,
                                        double oblique);
    // The same with fonts already in memory and the text already in multibyte characters.
    std::vector<CZorvPolyData>* ExplodeBytes(const std::string& text, const CZorvShxFont* normal,
                                             const CZorvShxFont* big, double height, double widthFactor,
                                             double rotation, double oblique);
    // Takes `strokes` as the output of an explosion whose pen travelled `textLength` (the
    // strokes of the same text exploded elsewhere, moved).
    void SetStrokes(std::vector<CZorvPolyData> strokes, double textLength);
    std::vector<CZorvPolyData>* Strokes() { return &m_output; }
    // The pen's horizontal travel from the base point after the last character.
    double getTextLength() const { return m_textLength; }
    int strokeCount() const { return m_strokesMade; }
    // Characters of the last explosion drawn as the missing-character box.
    int boxedCharacters() const { return m_boxed; }

    // Bounds of one explosion: vertices a character may make, steps (commands and moves) it may
    // take, and the same for the whole text; beyond them characters are drawn as boxes.
    static constexpr std::size_t kMaxCharacterVertices = 20000;
    static constexpr std::size_t kMaxCharacterSteps = 200000;
    static constexpr std::size_t kMaxTextVertices = 200000;
    static constexpr std::size_t kMaxTextSteps = 2000000;

    // Messages already shown are not shown again; this forgets them (for hosts and tests).
    static void ForgetShownMessages();

private:
    int formPath(const wchar_t* name, std::wstring& path);
    // The font file at `path`, read once for as long as the file stays the same (null when it
    // is missing or cannot be read); a file that is there but cannot be read (empty, no font, a
    // pipe...) is named in a message, once for each font and reason.
    static std::shared_ptr<const CZorvShxFont> LoadFont(const std::wstring& path, bool big);
    void drawCharacter(const CZorvShxFont& font, unsigned code, int depth);
    // One character of the text: drawn by its shape, or as the box when it runs past a bound.
    void drawBounded(const CZorvShxFont& font, unsigned code);
    void drawMissingBox();
    // Counts steps and vertices; false once a bound of the character or the text is passed.
    bool spend(std::size_t vertices, std::size_t steps = 1);
    void scaleShape(double factor);
    void interpret(const CZorvShxFont& font, std::size_t offset, std::size_t count, int depth);
    void emitMove(double dx, double dy, double bulge);
    void bulgeArc(double dx, double dy, double bulge);
    void chords(double cx, double cy, double r, double a, double b, int depth);
    void closeStroke();
    void finish();

    std::wstring m_folder;
    std::wstring m_bigPath;
    std::wstring m_normalPath;
    double m_baseX = 0.0, m_baseY = 0.0;
    int m_baseMode = 0;
    int m_backwards = 0, m_upsideDown = 0;
    int m_vertical = 0;
    int m_segment = 1;
    double m_arcRes = 0.09;

    double m_height = 0.0, m_widthFactor = 1.0, m_rotation = 0.0, m_oblique = 0.0;
    double m_textLength = 0.0;
    std::vector<CZorvPolyData> m_output;
    int m_strokesMade = 0;

    // Interpreter state.
    const CZorvShxFont* m_normal = nullptr;
    const CZorvShxFont* m_big = nullptr;
    double m_penX = 0.0, m_penY = 0.0;
    double m_savedX = 0.0, m_savedY = 0.0;
    double m_fontScale = 1.0, m_shapeScale = 1.0;
    bool m_penDown = true;
    bool m_strokeOpen = false;
    CZorvPolyData m_stroke;

    // Work of the current character and of the text, and whether the character ran over.
    std::size_t m_charVertices = 0, m_charSteps = 0;
    std::size_t m_textVertices = 0, m_textSteps = 0;
    bool m_overrun = false;
    // The codes of the shapes being interpreted, outermost first, and whether a subshape called
    // one of them (a ring).
    std::vector<unsigned> m_shapePath;
    bool m_ring = false;
    int m_boxed = 0;
};
