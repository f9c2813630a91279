/*
 * Reads linetype definitions from a text stream and turns their pattern text into numbers.
 * ZorvDbReadLinFile pairs a header line with the line after it and keeps the pattern as text;
 * ZorvDbLinDashes splits such a text at its commas.
 */
#include "zorvdb/dbdialog/zorvdblinfile.h"

#include <cmath>
#include <cwchar>

namespace {

CStringW FromBytes(const std::string& bytes)
{
    std::wstring wide;
    wide.reserve(bytes.size());
    // Each byte becomes the character of the same value, so 0xE9 gives U+00E9. The unsigned type
    // keeps bytes above 0x7F from turning negative.
    for (unsigned char c : bytes) wide.push_back(static_cast<wchar_t>(c));
    return CStringW(wide.c_str());
}

bool ReadLine(std::istream& in, std::string& line)
{
    if (!std::getline(in, line)) return false;
    // Lines ending in CR LF still carry the CR after getline.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

double ReadNumber(const std::wstring& piece)
{
    const wchar_t* text = piece.c_str();
    while (*text == L' ' || *text == L'\t') ++text;
    wchar_t* end = nullptr;
    const double value = std::wcstod(text, &end);
    // Text that does not start with a number, or a value that is not finite, counts as 0.
    if (end == text || !std::isfinite(value)) return 0.0;
    return value;
}

} // namespace

std::vector<ZorvDbLinDefinition> ZorvDbReadLinFile(std::istream& in)
{
    std::vector<ZorvDbLinDefinition> definitions;
    std::string line;
    while (ReadLine(in, line)) {
        if (line.find('*') == std::string::npos) continue;
        ZorvDbLinDefinition def;
        const std::string header = line.substr(1);
        const std::size_t comma = header.find(',');
        if (comma == std::string::npos) {
            // Without a comma the whole header is the description and the name stays empty.
            def.description = FromBytes(header);
        } else {
            def.name = FromBytes(header.substr(0, comma));
            def.description = FromBytes(header.substr(comma + 1));
        }
        std::string pattern;
        if (ReadLine(in, pattern) && pattern.find("A,") != std::string::npos) {
            def.hasPattern = true;
            def.pattern = FromBytes(pattern.substr(2));
        }
        definitions.push_back(std::move(def));
    }
    return definitions;
}

std::vector<double> ZorvDbLinDashes(const CStringW& pattern)
{
    std::vector<double> dashes;
    const std::wstring text(pattern.GetString());
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(L',', start);
        // Empty pieces count too: "1,,2" gives 1, 0, 2, and an empty pattern gives a single 0.
        dashes.push_back(ReadNumber(text.substr(start, comma == std::wstring::npos ? std::wstring::npos : comma - start)));
        if (comma == std::wstring::npos) break;
        start = comma + 1;
    }
    return dashes;
}
