/*
 * Parses and prints the brace notation of GeometryStrings.h. Parsing uses a small cursor, Scanner,
 * that consumes tokens separated by optional whitespace from a string_view. The parsers chain
 * expect, number and pair calls and answer the zero record as soon as any step fails. The printers
 * format each float with to_chars and join two parts with braced, nesting the calls for
 * rectangles.
 */
#include "platform/foundation/GeometryStrings.h"

#include <charconv>

namespace platform {

namespace {

class Scanner {
public:
    explicit Scanner(std::string_view s) : s_(s) {}

    bool expect(char c) {
        skipSpace();
        if (s_.empty() || s_.front() != c) return false;
        s_.remove_prefix(1);
        return true;
    }

    // Handles the sign here because from_chars rejects a leading '+'. A second sign, as in "+-5",
    // is refused, because from_chars would otherwise read the rest as negative.
    bool number(float& out) {
        skipSpace();
        std::size_t pos = 0;
        bool negative = false;
        if (pos < s_.size() && (s_[pos] == '+' || s_[pos] == '-')) negative = s_[pos++] == '-';
        std::string_view rest = s_.substr(pos);
        if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) return false;
        // from_chars needs a digit first: ".5" is read as "0.5".
        std::string buffer;
        std::size_t added = 0;
        if (!rest.empty() && rest.front() == '.') {
            buffer = "0";
            buffer.append(rest);
            rest = buffer;
            added = 1;
        }
        float v = 0;
        auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), v);
        if (ec == std::errc::invalid_argument) return false;
        // The count comes from the parsed text, minus the '0' added to the buffer. For "-.5}", pos
        // is 1 and from_chars reads 3 characters of "0.5}", so 1 + 3 - 1 = 3 characters are
        // removed, leaving "}".
        s_.remove_prefix(pos + static_cast<std::size_t>(end - rest.data()) - added);
        out = negative ? -v : v;
        return true;
    }

    bool pair(float& a, float& b) {
        return expect('{') && number(a) && expect(',') && number(b) && expect('}');
    }

private:
    void skipSpace() {
        while (!s_.empty() &&
               (s_.front() == ' ' || s_.front() == '\t' || s_.front() == '\n' || s_.front() == '\r'))
            s_.remove_prefix(1);
    }
    std::string_view s_;
};

// to_chars without a format writes the shortest text that reads back to the same float, such as
// "0.5" or "2".
std::string formatFloat(float f) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, f);
    if (ec != std::errc()) return "0";
    return std::string(buffer, end);
}

} // namespace

Point pointFromString(std::string_view s) {
    Point p;
    Scanner scanner(s);
    // A failed parse discards any coordinate already read.
    if (!scanner.pair(p.x, p.y)) return PointZero;
    return p;
}

Size sizeFromString(std::string_view s) {
    Size size;
    Scanner scanner(s);
    if (!scanner.pair(size.width, size.height)) return SizeZero;
    return size;
}

Rect rectFromString(std::string_view s) {
    Rect r;
    Scanner scanner(s);
    // The outer braces must enclose two pairs. Characters after the final brace are never
    // examined.
    if (!(scanner.expect('{') && scanner.pair(r.origin.x, r.origin.y) && scanner.expect(',') &&
          scanner.pair(r.size.width, r.size.height) && scanner.expect('}')))
        return RectZero;
    return r;
}

namespace {

// Appended in order: GCC 12 at -O3 warns falsely about `"{" + text` (an insert at the front).
std::string braced(const std::string& a, const std::string& b) {
    std::string out;
    // The four extra characters are the two braces, the comma and the space.
    out.reserve(a.size() + b.size() + 4);
    out += '{';
    out += a;
    out += ", ";
    out += b;
    out += '}';
    return out;
}

} // namespace

std::string stringFromPoint(Point p) {
    return braced(formatFloat(p.x), formatFloat(p.y));
}
std::string stringFromSize(Size s) {
    return braced(formatFloat(s.width), formatFloat(s.height));
}
std::string stringFromRect(const Rect& r) {
    return braced(stringFromPoint(r.origin), stringFromSize(r.size));
}

} // namespace platform
