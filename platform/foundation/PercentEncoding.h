// The one percent-encoding codec ("%XX", upper-case hexadecimal, byte by byte) for URLs, queries, OAuth
// signatures, form data and file names. Each caller says which characters it keeps and what a broken
// escape means to it. Any thread; nothing here keeps state.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The bytes an encoder writes as they are; every other byte becomes "%XX".
class PercentEncodingSet {
public:
    constexpr explicit PercentEncodingSet(std::string_view kept, bool spaceAsPlus = false)
        : spaceAsPlus_(spaceAsPlus) {
        for (char c : kept)
            kept_[static_cast<unsigned char>(c)] = true;
    }
    constexpr PercentEncodingSet with(std::string_view more) const {
        PercentEncodingSet out = *this;
        for (char c : more)
            out.kept_[static_cast<unsigned char>(c)] = true;
        return out;
    }
    constexpr PercentEncodingSet without(std::string_view fewer) const {
        PercentEncodingSet out = *this;
        for (char c : fewer)
            out.kept_[static_cast<unsigned char>(c)] = false;
        return out;
    }
    constexpr bool keeps(unsigned char c) const { return kept_[c]; }
    // Form encoding writes a space as "+".
    constexpr bool spaceAsPlus() const { return spaceAsPlus_; }

private:
    std::array<bool, 256> kept_{};
    bool spaceAsPlus_;
};

// A-Z a-z 0-9 - . _ ~: what OAuth signatures, query texts and store links keep.
inline constexpr PercentEncodingSet kURLUnreservedCharacters{
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~"};
// The unreserved characters and the reserved ones: everything a URL may hold as written.
inline constexpr PercentEncodingSet kURLCharacters = kURLUnreservedCharacters.with(":/?#[]@!$&'()*+,;=");
// application/x-www-form-urlencoded, as browsers submit forms: A-Z a-z 0-9 * - . _ kept, a space as "+".
inline constexpr PercentEncodingSet kFormCharacters{
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789*-._", true};

std::string percentEncode(std::string_view text, const PercentEncodingSet& kept);

// What a "%" without two hexadecimal digits after it does: fail the whole text, or stay as written.
enum class MalformedEscapes { Refuse, Keep };
// Every "%XX" replaced by its byte; the bytes are not checked as text (the caller reads them in its
// encoding). With `asciiOnly`, an escape of a byte past 0x7F counts as malformed too.
std::optional<std::string> percentDecode(std::string_view text, MalformedEscapes malformed,
                                         bool asciiOnly = false);

} // namespace platform
