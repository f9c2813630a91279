#pragma once
// Numbers read from texts as the C library's atof/strtod and atoi read them (leading blanks
// skipped, optional sign, the longest number that follows; 0 when there is none), always with
// the "C" decimal point, whatever locale the process runs in.
#include <string>

class CNumberText {
public:
    static double ToDouble(const std::string& text);
    static double ToDouble(const char* text);
    static int ToInt(const std::string& text);
    // True when the whole text is one finite number (no blanks around it, no exponent).
    static bool IsNumber(const std::string& text);
};
