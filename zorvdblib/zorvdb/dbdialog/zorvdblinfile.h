#pragma once
// The linetype definition file (".lin"): an 8-bit text file. A line that holds "*" is a header
// ("*NAME,description"; its first character is dropped, the name runs to the first comma). The
// line right after a header is that definition's pattern line whatever it holds: when it holds
// "A," its first two characters are dropped and the rest is the pattern text ("1.0,-0.5,0");
// otherwise the definition has no pattern. Every other line is ignored.
#include "mfc/cstring.h"
#include "zorvdb/zorvexport.h"

#include <istream>
#include <string>
#include <vector>

struct ZorvDbLinDefinition {
    CStringW name;
    CStringW description;
    bool hasPattern = false;
    CStringW pattern;
};

// Reads every definition of the stream, in file order (each byte one character).
ZORVDB_EXPORT std::vector<ZorvDbLinDefinition> ZorvDbReadLinFile(std::istream& in);
// The dash lengths of a pattern text, split at each ",": positive a dash, negative a gap, 0 a dot.
// A piece that is no number (or no finite number) reads as 0; an empty text gives one dash of 0.
ZORVDB_EXPORT std::vector<double> ZorvDbLinDashes(const CStringW& pattern);
