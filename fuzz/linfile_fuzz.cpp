// The linetype file reader and the dash reading of its patterns, on any bytes as a file.
#include "zorvdb/dbdialog/zorvdblinfile.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    for (const ZorvDbLinDefinition& def : ZorvDbReadLinFile(in)) {
        (void)def.name.GetLength();
        (void)def.description.GetLength();
        for (double dash : ZorvDbLinDashes(def.hasPattern ? def.pattern : CStringW()))
            if (!std::isfinite(dash)) std::abort(); // a dash is always a finite length
    }
    return 0;
}
