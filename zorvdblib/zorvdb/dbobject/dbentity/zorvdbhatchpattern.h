#pragma once
// CHatchPattern: one named pattern of the hatch pattern file "ZorvLib.hpt", its line
// definitions in file order, handed out one at a time as PatDefinition_tag records already
// rotated and scaled for the hatch that asks.
//
// The file is plain text. After its leading white space, a line that starts with ';' is a
// comment, one that starts with '*' is a pattern header ("*NAME,description": the name runs to
// the first comma and is not trimmed; without a comma, or with the comma right after the '*',
// the whole rest of the line is the name), and any other line inside a pattern is one line
// definition: angle in degrees, origin x and y, offset x and y (in the line's own frame), then
// the dash lengths (positive dash, negative gap, 0 dot). Names match without regard to case;
// the first matching header wins. Empty lines are skipped.
#include "mfc/cstring.h"
#include "zorvdb/zorvexport.h"
#include "zorvge/gemath/zorvgevector2d.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct ZORVDB_EXPORT PatDefinition_tag {
    // Number of dashes (0: continuous lines).
    int dashCount = 0;
    // The definition's angle plus the hatch's rotation (radians).
    double angle = 0.0;
    // Origin and offset, rotated by `angle` and scaled.
    CZorvGeVector2d origin;
    CZorvGeVector2d offset;
    // The sum of the absolute scaled dashes.
    double patternLength = 0.0;
    // The scaled dashes; valid until the next GetNextPatternInfo on the same pattern.
    const std::vector<double>* dashes = nullptr;
};

class ZORVDB_EXPORT CHatchPattern {
public:
    CHatchPattern();
    CHatchPattern(const wchar_t* name, const CStringW& file);
    // Copies the definitions, the cursor and the scaled dashes (not rotation and scale, which
    // GetPatternDefInfo sets before any use).
    CHatchPattern(const CHatchPattern& other);
    CHatchPattern& operator=(const CHatchPattern& other);
    virtual ~CHatchPattern();

    // Frees the definitions; the count is left as it was.
    void ClearDefinitions();
    // Loads the pattern called `name` from `file` (empty: the default pattern file). When no
    // header carries the name, the message "Pattern not found." is shown and the definitions
    // stay as they were; answers whether the pattern was found.
    bool LoadPattern(const wchar_t* name, const CStringW& file);
    // False when index is not below the count; otherwise the cursor moves to index and the
    // scale and rotation are kept for the definitions handed out next.
    bool GetPatternDefInfo(double scale, double rotation, int index);
    // Fills `out` from the definition at the cursor and moves on; answers whether further
    // definitions follow. A definition of fewer than five numbers is refused (false, `out`
    // untouched, the cursor stays).
    bool GetNextPatternInfo(PatDefinition_tag& out);

    int count() const { return m_count; }
    int cursor() const { return m_cursor; }
    const std::vector<std::vector<double>>& definitions() const { return m_definitions; }

    // The parser, for the text of a whole pattern file. FindPattern answers whether a header
    // carries `name`, and the definitions of the first one that does (angles in radians).
    static bool FindPattern(std::string_view text, const std::wstring& name, std::vector<std::vector<double>>& out);
    // The names of the headers, in file order.
    static std::vector<std::wstring> PatternNames(std::string_view text);
    // The numbers of one definition line (angle as written, in degrees).
    static std::vector<double> ParseDefinition(std::string_view line);

    // The default pattern file: "ZorvLib.hpt" in the folder of the host program, unless the
    // host named another file (empty: back to the default).
    static CStringW DefaultFile();
    static void SetDefaultFile(const CStringW& path);

private:
    int m_cursor = 0;
    int m_count = 0;
    std::vector<std::vector<double>> m_definitions;
    std::vector<double> m_scaledDashes;
    double m_rotation = 0.0;
    double m_scale = 1.0;
};
