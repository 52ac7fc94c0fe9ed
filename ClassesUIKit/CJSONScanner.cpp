/*
 * Reads JSON text into platform::Value by recursive descent over the CDataScanner position.
 * setData first turns UTF-16 or UTF-32 input into UTF-8, so every scan method works on UTF-8
 * bytes. scanJSONObject picks the kind of value from its first byte and calls the string, number,
 * array or dictionary scanner. Arrays and dictionaries call scanJSONObject again for each member,
 * with depth_ counting the open levels. Inner scans get no error pointer, so a failure carries
 * only the code of the outermost failing array, object or string, and current_ goes back to where
 * that construct began.
 */
#include "ClassesUIKit/CJSONScanner.h"

#include "platform/foundation/Strings.h"

using platform::Bytes;
using platform::Error;
using platform::Ref;
using platform::Value;

namespace {

// Maps each scanner error code to its text; code 0, used for nesting that is too deep, and any
// other unlisted code fall to the default text.
const char* errorText(int code) {
    switch (code) {
    case -1:
        return "Could not scan dictionary. Dictionary that does not start with '{' character.";
    case -2:
        return "Could not scan dictionary. Failed to scan a key.";
    case -3:
        return "Could not scan dictionary. Key was not terminated with a ':' character.";
    case -4:
        return "Could not scan dictionary. Failed to scan a value.";
    case -5:
        return "Could not scan dictionary. Key value pairs not delimited with a ',' character.";
    case -6:
        return "Could not scan dictionary. Dictionary not terminated by a '}' character.";
    case -7:
        return "Could not scan array. Array not started by a '[' character.";
    case -8:
        return "Could not scan array. Could not scan a value.";
    case -9:
    case -10:
        return "Could not scan array. Array not terminated by a ']' character.";
    case -11:
        return "Could not scan string constant. String not started by a '\"' character.";
    case -12:
        return "Could not scan string constant. Unicode character could not be decoded.";
    case -13:
        return "Could not scan string constant. Unknown escape code.";
    case -14:
        return "Could not scan number constant.";
    default:
        return "Could not scan value. Nested too deeply.";
    }
}

// Stores the error only when the caller asked for one and always answers false, so callers can
// return its result directly.
bool fail(Ref<Error>* error, int code) {
    if (error) *error = Error::make(kJSONScannerErrorDomain, code, errorText(code));
    return false;
}

// Pairs bytes into UTF-16 units in the given order; a last odd byte belongs to no unit and becomes
// one U+FFFD at the end.
Bytes utf8FromUTF16(const Bytes& in, bool bigEndian) {
    std::u16string units;
    units.reserve(in.size() / 2);
    for (std::size_t i = 0; i + 1 < in.size(); i += 2)
        units.push_back(bigEndian ? static_cast<char16_t>(in[i] << 8 | in[i + 1])
                                  : static_cast<char16_t>(in[i + 1] << 8 | in[i]));
    std::string text = platform::utf8FromUtf16(units);
    if (in.size() % 2) text += "\xEF\xBF\xBD"; // a dangling byte
    return Bytes(text.begin(), text.end());
}

// Reads four bytes per character; a cut group at the end, with fewer than four bytes left, becomes
// U+FFFD instead of reading past the data.
Bytes utf8FromUTF32(const Bytes& in, bool bigEndian) {
    std::string text;
    for (std::size_t i = 0; i < in.size(); i += 4) {
        char32_t c = 0xFFFD;
        if (i + 3 < in.size()) {
            c = bigEndian
                    ? char32_t(in[i]) << 24 | char32_t(in[i + 1]) << 16 | char32_t(in[i + 2]) << 8 | in[i + 3]
                    : char32_t(in[i + 3]) << 24 | char32_t(in[i + 2]) << 16 | char32_t(in[i + 1]) << 8 |
                          in[i];
        }
        platform::appendUtf8(text, c);
    }
    return Bytes(text.begin(), text.end());
}

int hexValue(int c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

Ref<CJSONScanner> CJSONScanner::scannerWithData(const Bytes& data) {
    Ref<CJSONScanner> scanner = platform::make<CJSONScanner>();
    scanner->setData(data);
    return scanner;
}

// JSON text starts with ASCII, so the zero bytes among the first four tell the encoding: "{" and a
// quote in UTF-16LE are 7B 00 22 00, which matches the first pattern. Data of four bytes or fewer
// is taken as UTF-8.
void CJSONScanner::setData(const Bytes& data) {
    if (data.size() > 3) {
        bool z0 = data[0] == 0, z1 = data[1] == 0, z2 = data[2] == 0, z3 = data[3] == 0;
        if (!z0 && z1 && !z2 && z3) return CDataScanner::setData(utf8FromUTF16(data, false));
        if (!z0 && z1 && z2 && z3) return CDataScanner::setData(utf8FromUTF32(data, false));
        if (z0 && !z1 && z2 && !z3) return CDataScanner::setData(utf8FromUTF16(data, true));
        if (z0 && z1 && z2 && !z3) return CDataScanner::setData(utf8FromUTF32(data, true));
    }
    CDataScanner::setData(data);
}

bool CJSONScanner::scanJSONObject(std::optional<Value>* value, Ref<Error>* error) {
    // The value is cleared first, so a success with nothing to read leaves it empty, which callers
    // read as "no value".
    if (value) value->reset();
    skipWhitespace();
    int c = currentCharacter();
    switch (c) {
    case '"':
    case '\'': {
        std::string s;
        if (!scanJSONStringConstant(&s, error)) return false;
        if (value) *value = Value(std::move(s));
        return true;
    }
    case '[':
    case '{': {
        // Deeper nesting fails here; the enclosing array or object reports its own error.
        if (depth_ >= kJSONMaximumDepth) return fail(error, 0);
        ++depth_;
        Value v;
        bool ok = c == '[' ? scanJSONArray(&v, error) : scanJSONDictionary(&v, error);
        // Decremented on failure too, so depth_ stays balanced when the scanner is used again.
        --depth_;
        if (ok && value) *value = std::move(v);
        return ok;
    }
    case 't':
        // A keyword that does not match still answers true with no value. The enclosing array then
        // fails on it, or the enclosing object drops the key.
        if (scanUTF8String("true", nullptr) && value) *value = Value(true);
        return true;
    case 'f':
        if (scanUTF8String("false", nullptr) && value) *value = Value(false);
        return true;
    case 'n':
        if (scanUTF8String("null", nullptr) && value) *value = Value();
        return true;
    default:
        // Any other byte, such as "}" or the end of the data, answers true with no value and does
        // not move the position.
        if (c == '-' || (c >= '0' && c <= '9')) {
            double number = 0;
            if (!scanJSONNumberConstant(&number, error)) return false;
            if (value) *value = Value(number);
        }
        return true;
    }
}

bool CJSONScanner::scanJSONDictionary(Value* value, Ref<Error>* error) {
    std::size_t start = current_;
    if (!scanCharacter('{')) return fail(error, -1);
    // Every later failure puts the position back on the "{", so the caller resumes or reports from
    // where the object began.
    auto failAt = [&](int code) {
        current_ = start;
        return fail(error, code);
    };
    Value::Dictionary dictionary;
    while (currentCharacter() != '}') {
        skipWhitespace();
        if (currentCharacter() == '}') break;
        std::string key;
        // The key's own error is discarded, so the caller sees only the object's code -2.
        if (!scanJSONStringConstant(&key, nullptr)) return failAt(-2);
        skipWhitespace();
        if (!scanCharacter(':')) return failAt(-3);
        std::optional<Value> member;
        if (!scanJSONObject(&member, nullptr)) return failAt(-4);
        // A member that starts no value removes its key, so {"a":} gives an empty object.
        if (member)
            dictionary.set(std::move(key), std::move(*member));
        else
            dictionary.remove(key);
        skipWhitespace();
        // A comma followed by "}" ends the object, so a trailing comma is accepted: {"a":1,} gives
        // one member.
        if (scanCharacter(',')) {
            skipWhitespace();
            if (currentCharacter() == '}') break;
        } else if (currentCharacter() != '}') {
            return failAt(-5);
        }
    }
    if (!scanCharacter('}')) return failAt(-6);
    if (value) *value = Value(std::move(dictionary));
    return true;
}

bool CJSONScanner::scanJSONArray(Value* value, Ref<Error>* error) {
    std::size_t start = current_;
    if (!scanCharacter('[')) return fail(error, -7);
    auto failAt = [&](int code) {
        current_ = start;
        return fail(error, code);
    };
    skipWhitespace();
    Value::Array array;
    while (currentCharacter() != ']') {
        // A slot that starts no value (",", the end of the data) is a failed value.
        std::optional<Value> element;
        if (!scanJSONObject(&element, nullptr) || !element) return failAt(-8);
        array.push_back(std::move(*element));
        skipWhitespace();
        // As in objects, a comma before "]" ends the array, so [1,] gives one element; an element
        // followed by neither a comma nor "]" fails with -9.
        if (scanCharacter(','))
            skipWhitespace();
        else if (currentCharacter() != ']')
            return failAt(-9);
    }
    skipWhitespace();
    if (!scanCharacter(']')) return failAt(-10);
    if (value) *value = Value(std::move(array));
    return true;
}

bool CJSONScanner::scanJSONStringConstant(std::string* value, Ref<Error>* error) {
    std::size_t start = current_;
    // White space is skipped before the quote, but start is taken before the skip, so a failure
    // rewinds over that white space too.
    skipWhitespace();
    auto failAt = [&](int code) {
        current_ = start;
        return fail(error, code);
    };
    if (!scanCharacter('"')) return failAt(-11);
    std::string out;
    char16_t high = 0; // a high surrogate waiting for its low half
    // A high surrogate that is not followed by a low one is written as one U+FFFD, so no lone
    // surrogate reaches the UTF-8 output.
    auto flushHigh = [&] {
        if (high) platform::appendUtf8(out, 0xFFFD);
        high = 0;
    };
    for (;;) {
        int c = currentCharacter();
        if (c < 0) return failAt(-11); // ran to the end of the data
        if (c == '"') {
            ++current_;
            break;
        }
        if (c != '\\') {
            std::string run;
            // The run is never empty here, since the current byte is neither a quote, nor a
            // backslash, nor the end of the data.
            scanNotQuoteCharactersIntoString(&run);
            flushHigh();
            out += run;
            continue;
        }
        // Steps over the backslash so the next read is the escape letter.
        ++current_;
        int escape = scanCharacter();
        if (escape < 0) return failAt(-11);
        if (escape != 'u') flushHigh();
        switch (escape) {
        case '"':
        case '\\':
        case '/':
            out += static_cast<char>(escape);
            break;
        case 'b':
            out += '\b';
            break;
        case 'f':
            out += '\f';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        case 't':
            out += '\t';
            break;
        case 'u': {
            char16_t unit = 0;
            for (int k = 0; k < 4; ++k) {
                int digit = scanCharacter();
                if (digit < 0) return failAt(-11);
                int h = hexValue(digit);
                if (h < 0) return failAt(-12);
                unit = static_cast<char16_t>(unit << 4 | h);
            }
            if (unit >= 0xD800 && unit < 0xDC00) {
                flushHigh();
                high = unit;
            } else if (unit >= 0xDC00 && unit < 0xE000) {
                // A low half with no high half before it becomes U+FFFD.
                if (high)
                    platform::appendUtf8(out, 0x10000 + ((char32_t(high) - 0xD800) << 10) + (unit - 0xDC00));
                else
                    platform::appendUtf8(out, 0xFFFD);
                high = 0;
            } else {
                flushHigh();
                platform::appendUtf8(out, unit);
            }
            break;
        }
        default:
            return failAt(-13);
        }
    }
    // A high surrogate right before the closing quote is written as U+FFFD.
    flushHigh();
    if (value) *value = std::move(out);
    return true;
}

bool CJSONScanner::scanJSONNumberConstant(double* value, Ref<Error>* error) {
    // Every JSON writer signs its exponents ("1.5e+300").
    if (!scanNumber(value, true)) return fail(error, -14);
    return true;
}

bool CJSONScanner::scanNotQuoteCharactersIntoString(std::string* value) {
    std::size_t from = current_;
    // Also stops at the end of the data, so an unterminated string gives a run up to the end, and
    // the string scan then fails with -11.
    while (current_ < length_ && data_[current_] != '"' && data_[current_] != '\\')
        ++current_;
    // An empty run moves nothing and leaves *value untouched.
    if (current_ == from) return false;
    if (value) *value = text(from, current_);
    return true;
}
