/*
 * Helpers for strings and bytes. A file is hashed to lower-case hexadecimal MD5, and version
 * strings are ordered by splitting them at "a". A query string is parsed into a dictionary, or a
 * dictionary is appended to a URL as a percent-escaped query. Markup is stripped through
 * TTMarkupStripper. Two tests check whether text is only blanks. The helpers in the anonymous
 * namespace are used only by the exported functions below them.
 */
#include "uitoolkit/network/TTStringAdditions.h"

#include <cstdlib>
#include <optional>
#include <vector>

#include "platform/crypto/MD5.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/PercentEncoding.h"
#include "platform/foundation/Strings.h"
#include "uitoolkit/network/TTMarkupStripper.h"

namespace {

// Always returns at least one piece, and separators at the ends give empty pieces: "1.0a2" split
// at 'a' gives ["1.0","2"], "a" gives ["",""] and "" gives [""].
std::vector<std::string_view> splitAt(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (;;) {
        std::size_t at = text.find(separator, start);
        pieces.push_back(
            text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return pieces;
        start = at + 1;
    }
}

// The leading integer, as the platform's integer reading does it: digits after optional spaces and a
// sign, saturating, 0 when there are none.
long long leadingInteger(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    // Digits stop at the first non-digit, so "12b" reads as 12 and "b" as 0.
    long long value = 0;
    constexpr long long limit = 922337203685477580LL;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // Checking before the multiply keeps value * 10 + digit inside long long; once the check
        // trips, every later digit leaves value at 9223372036854775807.
        if (value >= limit) {
            value = 9223372036854775807LL;
            continue;
        }
        value = value * 10 + (text[i] - '0');
    }
    return negative ? -value : value;
}

// Every byte outside kURLUnreservedCharacters is escaped, including "&" and "=", so a key or value
// cannot split a field.
std::string escapeQueryText(std::string_view text) {
    return platform::percentEncode(text, platform::kURLUnreservedCharacters);
}

} // namespace

std::string md5Hash(const platform::Bytes& data) {
    return platform::hexString(platform::md5(data.data(), data.size()));
}

std::string md5Hash(std::string_view text) {
    return platform::hexString(platform::md5(text));
}

int versionStringCompare(std::string_view a, std::string_view b) {
    // left[0] and right[0] always exist because splitAt returns at least one piece.
    std::vector<std::string_view> left = splitAt(a, 'a'), right = splitAt(b, 'a');
    if (int c = left[0].compare(right[0])) return c < 0 ? -1 : 1;
    // More pieces means b has an alpha part and a does not, so "1.0" orders after "1.0a1".
    if (left.size() < right.size()) return 1;
    if (left.size() > right.size()) return -1;
    if (left.size() == 1) return 0;
    // Only the piece after the first "a" is compared: "1.0a2" against "1.0a10" reads 2 and 10 and
    // gives -1, which plain text order would reverse.
    long long x = leadingInteger(left[1]), y = leadingInteger(right[1]);
    return x < y ? -1 : (x > y ? 1 : 0);
}

platform::Value::Dictionary queryDictionaryUsingEncoding(std::string_view query,
                                                         platform::StringEncoding encoding) {
    platform::Value::Dictionary pairs;
    std::size_t i = 0;
    while (i < query.size()) {
        std::size_t end = query.find_first_of("&;", i);
        if (end == std::string_view::npos) end = query.size();
        // "a=1" splits into ["a","1"], while "c" (one piece) and "a=b=c" (three pieces) are
        // skipped below. "a=" gives an empty value that is kept.
        std::vector<std::string_view> field = splitAt(query.substr(i, end - i), '=');
        // Skipping the whole run of "&" and ";" means "a=1&&;b=2" yields two fields and no empty
        // ones; a leading separator yields one empty field, which is skipped.
        i = query.find_first_not_of("&;", end);
        if (i == std::string_view::npos) i = query.size();
        if (field.size() != 2) continue;
        std::optional<std::string> key = platform::removePercentEscapes(field[0], encoding);
        std::optional<std::string> value = platform::removePercentEscapes(field[1], encoding);
        if (!key || !value) continue;
        pairs.set(std::move(*key), platform::Value(std::move(*value)));
    }
    return pairs;
}

// The separator is appended even when the dictionary is empty: "/p" gives "/p?" and "/p?a=1" gives
// "/p?a=1&".
std::string stringByAddingQueryDictionary(std::string_view url, const platform::Value::Dictionary& query) {
    std::string fields;
    for (const auto& [key, value] : query) {
        PLATFORM_ASSERT(value.isString(), "A query value must be a string.");
        if (!fields.empty()) fields += '&';
        fields += escapeQueryText(key) + "=" + escapeQueryText(value.asString());
    }
    std::string out(url);
    out += url.find('?') == std::string_view::npos ? '?' : '&';
    return out + fields;
}

std::string stringByRemovingHTMLTags(std::string_view markup) {
    // A new stripper is made for each call, so no parse state is carried between calls.
    return platform::make<TTMarkupStripper>()->parse(markup);
}

bool isEmptyOrWhitespace(std::string_view text) {
    // A newline counts as non-blank here, so "\n" gives false; the empty string gives true.
    return text.find_first_not_of(" \t") == std::string_view::npos;
}

bool isWhitespaceAndNewlines(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        // decodeUtf8 must move i past the character it reads, or this loop never ends.
        char32_t c = platform::decodeUtf8(text, i);
        // Beyond ASCII space, tab and the controls from line feed to carriage return, the set
        // accepts the Unicode space and line-separator code points listed.
        bool blank = c == ' ' || c == '\t' || (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0xA0 ||
                     c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 ||
                     c == 0x202F || c == 0x205F || c == 0x3000;
        if (!blank) return false;
    }
    return true;
}
