/*
 * Parses the text of a pattern file into lists of numbers and hands them out as rotated, scaled
 * line definitions. LoadPattern reads the file and passes its text to FindPattern, which cuts it
 * into lines and turns each line of the matching block into numbers. A caller then sets scale,
 * rotation and start with GetPatternDefInfo and calls GetNextPatternInfo repeatedly; the cursor
 * carries the position between calls. The configured default path is shared by the whole process,
 * while definitions and cursor belong to one pattern.
 */
#include "zorvdb/dbobject/dbentity/zorvdbhatchpattern.h"

#include "mfc/zorvregularfile.h"
#include "zorvdb/dbobject/zorvdbtable.h"
#include "zorvdb/zorvdbhelpers.h"
#include "zorvdb/zorvdbhost.h"

#include <charconv>
#include <cmath>
#include <iterator>
#include <numbers>

namespace {
// A static inside the function is built on first use, so a path can be set even while other static
// objects are still being constructed. Empty means no path is configured.
CStringW& ConfiguredFile()
{
    static CStringW file;
    return file;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r'; }

// Calls `visit` with every line of the text, its leading white space and a final CR removed.
template <typename Visit>
void ForEachLine(std::string_view text, Visit visit)
{
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        // Stepping past the newline means that text ending in '\n' yields no extra empty line.
        pos = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        std::size_t first = 0;
        while (first < line.size() && IsBlank(line[first])) ++first;
        // The view points into `text`, so a visitor must copy what it keeps; answering false ends
        // the scan.
        if (!visit(line.substr(first))) return;
    }
}

// The name of a header line ("*NAME,description"), as wide text.
std::wstring HeaderName(std::string_view header)
{
    std::string_view rest = header.substr(1);
    const std::size_t comma = rest.find(',');
    if (comma != std::string_view::npos && comma > 0) rest = rest.substr(0, comma);
    return std::wstring(CStringW(rest.data(), static_cast<int>(rest.size())).GetString());
}

// One field as the runtime's decimal conversion reads it: leading blanks, an optional sign, the
// longest prefix that makes a number; 0 when there is none.
double FieldValue(std::string_view field)
{
    std::size_t i = 0;
    while (i < field.size() && IsBlank(field[i])) ++i;
    bool negative = false;
    if (i < field.size() && (field[i] == '+' || field[i] == '-')) {
        negative = field[i] == '-';
        ++i;
    }
    // A second sign is refused here because from_chars takes a '-' itself: "+-5" would otherwise
    // read as -5 and not 0.
    if (i >= field.size() || field[i] == '+' || field[i] == '-') return 0.0;
    double value = 0.0;
    const auto [ptr, ec] = std::from_chars(field.data() + i, field.data() + field.size(), value);
    (void)ptr;
    if (ec == std::errc::invalid_argument) return 0.0;
    if (ec == std::errc::result_out_of_range) {
        // Too large keeps its sign as an infinity; too small is 0.
        std::string copy(field.substr(i));
        // from_chars leaves `value` unchanged when out of range, so strtod decides; it needs the
        // terminated copy.
        value = std::strtod(copy.c_str(), nullptr);
    }
    return negative ? -value : value;
}
} // namespace

CHatchPattern::CHatchPattern() = default;

// The answer of LoadPattern is dropped: when the name is not found the count stays 0 and
// GetPatternDefInfo refuses every index.
CHatchPattern::CHatchPattern(const wchar_t* name, const CStringW& file) { LoadPattern(name, file); }

CHatchPattern::CHatchPattern(const CHatchPattern& other) { *this = other; }

CHatchPattern& CHatchPattern::operator=(const CHatchPattern& other)
{
    if (&other == this) return *this;
    ClearDefinitions();
    m_definitions = other.m_definitions;
    m_count = static_cast<int>(m_definitions.size());
    m_cursor = other.m_cursor;
    m_scaledDashes = other.m_scaledDashes;
    return *this;
}

CHatchPattern::~CHatchPattern() { ClearDefinitions(); }

void CHatchPattern::ClearDefinitions() { m_definitions.clear(); }

std::vector<double> CHatchPattern::ParseDefinition(std::string_view line)
{
    std::vector<double> numbers;
    std::size_t pos = 0;
    // With `<=`, the last pass may start at the very end, where substr still gives an empty field.
    // Empty fields are dropped and later numbers move up: "45,,0" gives two numbers, while a field
    // of blanks counts as 0.
    while (pos <= line.size()) {
        std::size_t comma = line.find(',', pos);
        if (comma == std::string_view::npos) comma = line.size();
        const std::string_view field = line.substr(pos, comma - pos);
        if (!field.empty()) numbers.push_back(FieldValue(field));
        pos = comma + 1;
    }
    return numbers;
}

// A header without definitions still counts as found and leaves `out` empty; without a match `out`
// is not touched.
bool CHatchPattern::FindPattern(std::string_view text, const std::wstring& name, std::vector<std::vector<double>>& out)
{
    bool inside = false;
    bool found = false;
    ForEachLine(text, [&](std::string_view line) {
        if (line.empty() || line.front() == ';') return true;
        if (line.front() == '*') {
            if (inside) return false; // the matched block ends here
            if (ZorvDbEqualNoCase(HeaderName(line).c_str(), name.c_str())) {
                inside = found = true;
                out.clear();
            }
            return true;
        }
        if (inside) {
            std::vector<double> numbers = ParseDefinition(line);
            // Only the first number is an angle; 45 is stored as about 0.785.
            if (!numbers.empty()) numbers[0] *= std::numbers::pi / 180.0;
            out.push_back(std::move(numbers));
        }
        return true;
    });
    return found;
}

std::vector<std::wstring> CHatchPattern::PatternNames(std::string_view text)
{
    std::vector<std::wstring> names;
    ForEachLine(text, [&](std::string_view line) {
        if (!line.empty() && line.front() == '*') names.push_back(HeaderName(line));
        return true;
    });
    return names;
}

CStringW CHatchPattern::DefaultFile()
{
    if (!ConfiguredFile().IsEmpty()) return ConfiguredFile();
    CStringW module;
    _GetModulePath(module);
    std::wstring path = module.GetString();
    // The slash is kept so that the file name can be appended; without one the name stands alone,
    // relative to the current directory.
    const std::size_t slash = path.find_last_of(L'/');
    path = slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
    return CStringW((path + L"ZorvLib.hpt").c_str());
}

void CHatchPattern::SetDefaultFile(const CStringW& path) { ConfiguredFile() = path; }

bool CHatchPattern::LoadPattern(const wchar_t* name, const CStringW& file)
{
    const CStringW path = file.IsEmpty() ? DefaultFile() : file;
    // A file that cannot be opened reads as an empty one.
    // Only a regular file is read (a pipe of that name would make every hatch wait).
    std::string text;
    ZorvReadRegularFile(CStringA(path).GetString(), text);
    std::vector<std::vector<double>> found;
    if (!FindPattern(text, name ? name : L"", found)) {
        ZorvDbHost::MessageBox(L"Pattern not found.");
        return false;
    }
    // The cursor is not reset here, so GetPatternDefInfo must be called before definitions are
    // read.
    m_count = 0;
    ClearDefinitions();
    m_definitions = std::move(found);
    m_count = static_cast<int>(m_definitions.size());
    return true;
}

bool CHatchPattern::GetPatternDefInfo(double scale, double rotation, int index)
{
    if (index < 0 || index >= m_count) return false;
    m_cursor = index;
    m_scale = scale;
    m_rotation = rotation;
    return true;
}

// The last definition also answers false, though `out` is filled; callers tell it from a refusal
// by the cursor having moved, as MakeHatch does.
bool CHatchPattern::GetNextPatternInfo(PatDefinition_tag& out)
{
    // Taken from the list itself, since ClearDefinitions leaves m_count as it was.
    const int n = static_cast<int>(m_definitions.size());
    if (m_cursor < 0 || m_cursor >= n) return false;
    const std::vector<double>& d = m_definitions[static_cast<std::size_t>(m_cursor)];
    if (d.size() < 5) return false;
    out.angle = d[0] + m_rotation;
    out.origin = CZorvGeVector2d(d[1], d[2]).rotateBy(out.angle) * m_scale;
    // The offset turns with the line: (0, 1) at 90 degrees and scale 2 becomes (-2, 0).
    out.offset = CZorvGeVector2d(d[3], d[4]).rotateBy(out.angle) * m_scale;
    m_scaledDashes.clear();
    out.patternLength = 0.0;
    out.dashCount = 0;
    for (std::size_t i = 5; i < d.size(); ++i) {
        const double s = d[i] * m_scale;
        m_scaledDashes.push_back(s);
        // Gaps count towards the period as well: 0.5, -0.25 at scale 2 gives dashes 1, -0.5 and
        // length 1.5.
        out.patternLength += std::fabs(s);
        ++out.dashCount;
    }
    out.dashes = &m_scaledDashes;
    ++m_cursor;
    return m_cursor < n;
}
