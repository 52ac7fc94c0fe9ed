/*
 * Cuts a text to a UTF-16 unit budget without ever splitting a surrogate pair.
 */
#include "social/TwitterText.h"

#include "platform/foundation/Strings.h"

std::string twitterTextCutToUnits(std::string_view text, std::size_t units) {
    if (platform::utf16Length(text) <= units) {
        return std::string(text);
    }
    std::u16string utf16 = platform::utf16FromUtf8(text);
    std::size_t n = units;
    // With units 3 over a, b, high surrogate, low surrogate, the cut would end on a lone high
    // surrogate, so only "ab" is kept.
    if (n > 0 && utf16[n - 1] >= 0xD800 && utf16[n - 1] <= 0xDBFF) {
        --n;
    }
    return platform::utf8FromUtf16(std::u16string_view(utf16).substr(0, n));
}
