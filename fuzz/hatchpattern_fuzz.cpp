// The hatch pattern file reader on any text, and a hatch generated from the first pattern the
// text defines over a 10 x 10 square: both must end, never crash, and stay within the hatch's
// limits whatever numbers the pattern holds.
#include "zorvdb/dbobject/dbentity/zorvdbhatch.h"
#include "zorvdb/dbobject/dbentity/zorvdbpolyline.h"
#include "zorvdb/zorvdbdatabase.h"
#include "zorvdb/zorvdbhost.h"
#include "zorvdb/zorvdblog.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {
void Quiet(const wchar_t*) {}

// The pattern file of this process: a private temporary file, rewritten for every input.
const std::string& PatternFile()
{
    static const std::string path = [] {
        char name[] = "/tmp/zorv-hatch-fuzz-XXXXXX";
        const int fd = mkstemp(name);
        if (fd >= 0) close(fd);
        return std::string(name);
    }();
    return path;
}

struct Cleanup {
    ~Cleanup() { std::remove(PatternFile().c_str()); }
} g_cleanup;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static CZorvDbDatabase* db = [] {
        ZorvDbHost::SetMessageSink(&Quiet);
        ZorvDbSetLogSink(&Quiet);
        auto* d = new CZorvDbDatabase();
        _gpDatabase = d;
        CHatchPattern::SetDefaultFile(CStringW(PatternFile().c_str()));
        return d;
    }();
    (void)db;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const std::vector<std::wstring> names = CHatchPattern::PatternNames(text);
    std::vector<std::vector<double>> defs;
    for (std::size_t i = 0; i < names.size() && i < 8; ++i)
        if (!CHatchPattern::FindPattern(text, names[i], defs)) std::abort(); // every listed name is found
    CHatchPattern::ParseDefinition(text.substr(0, text.find('\n')));
    if (names.empty() || names[0].size() > CZorvDbHatch::kMaxPatternName) return 0;

    if (FILE* f = std::fopen(PatternFile().c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    CZorvDbHatch hatch(CStringW(names[0].c_str()), 1.0, 0.0);
    auto* square = new CZorvDbPolyline(0, nullptr);
    square->AppendVertex(CZorvGePoint2d(0, 0));
    square->AppendVertex(CZorvGePoint2d(10, 0));
    square->AppendVertex(CZorvGePoint2d(10, 10));
    square->AppendVertex(CZorvGePoint2d(0, 10));
    square->SetClosed(true);
    hatch.AddBoundary(square);
    hatch.MakeHatch();
    if (hatch.Lines().size() > CZorvDbHatch::kMaxHatchLines) std::abort();
    return 0;
}
