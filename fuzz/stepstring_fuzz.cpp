// Any bytes as a string value: the decoder gives UTF-8 without reading outside the text.
#include "ifc/stepstring.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// The lead byte gives the number n of continuation bytes, each of which must have the form
// 10xxxxxx. An empty string passes.
bool ValidUtf8(const std::string& s)
{
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t n = 0;
        if (c < 0x80)
            n = 0;
        else if (c >= 0xC2 && c <= 0xDF)
            n = 1;
        else if (c >= 0xE0 && c <= 0xEF)
            n = 2;
        else if (c >= 0xF0 && c <= 0xF4)
            n = 3;
        else
            return false;
        // The last byte needed is at i + n: a lone E2 at the end of the text needs two more and is
        // refused before the loop would index past the end.
        if (i + n >= s.size() && n > 0)
            return false;
        for (std::size_t k = 1; k <= n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
                return false;
        i += n + 1;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The view covers zero bytes inside the input too, while the second call below, given a plain
    // pointer, ends at the first zero.
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string out = DecodeStepString(text);
    if (!ValidUtf8(out))
        std::abort(); // the result must always be UTF-8
    (void)DecodeStepString(std::string(text).c_str());
    return 0;
}
