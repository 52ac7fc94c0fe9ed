/*
 * Maps each supported encoding number to an iconv name and runs every conversion through one
 * helper, convert, which produces either the whole output or nothing. stringFromBytes and
 * bytesFromString convert to and from UTF-8. removePercentEscapes percent-decodes first and then
 * reads the bytes through stringFromBytes.
 */
#include "platform/foundation/StringEncodings.h"

#include <cerrno>
#include <iconv.h>

#include "platform/foundation/PercentEncoding.h"
#include "platform/foundation/Strings.h"

namespace platform {

namespace {

const char* iconvName(StringEncoding encoding) {
    switch (encoding) {
    case kASCIIStringEncoding:
        return "ASCII";
    case kUTF8StringEncoding:
        return "UTF-8";
    case kISOLatin1StringEncoding:
        return "ISO-8859-1";
    case kUnicodeStringEncoding:
        return "UTF-16";
    case kWindowsCP1252StringEncoding:
        return "CP1252";
    case kMacOSRomanStringEncoding:
        return "MACINTOSH";
    case kUTF16BigEndianStringEncoding:
        return "UTF-16BE";
    case kUTF16LittleEndianStringEncoding:
        return "UTF-16LE";
    // Unlisted numbers have no name, so every public function answers nullopt for them.
    default:
        return nullptr;
    }
}

std::optional<std::string> convert(const char* from, const char* to, const char* bytes, std::size_t length) {
    iconv_t cd = iconv_open(to, from);
    // iconv_open signals a pair of names it cannot convert with (iconv_t)-1.
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    std::string out;
    char buffer[4096];
    char* in = const_cast<char*>(bytes);
    std::size_t left = length;
    bool ok = true;
    // The first passes feed the input. Once iconv returns without error, one flushing call with
    // null input writes any closing bytes the target needs, and then the loop ends.
    for (bool flushing = false;;) {
        char* at = buffer;
        std::size_t room = sizeof buffer;
        std::size_t r =
            flushing ? iconv(cd, nullptr, nullptr, &at, &room) : iconv(cd, &in, &left, &at, &room);
        // Written output is kept even when iconv fails, because E2BIG only means the buffer filled
        // up: the loop then continues with a fresh 4096-byte buffer from where the input stopped.
        out.append(buffer, static_cast<std::size_t>(at - buffer));
        if (r == static_cast<std::size_t>(-1)) {
            if (errno == E2BIG) continue;
            ok = false; // an invalid or cut sequence
            break;
        }
        if (flushing) break;
        flushing = true;
    }
    // Closed on both the success and the failure path.
    iconv_close(cd);
    if (!ok) return std::nullopt;
    return out;
}

} // namespace

bool isSupportedStringEncoding(StringEncoding encoding) {
    return iconvName(encoding) != nullptr;
}

std::optional<std::string> stringFromBytes(const void* bytes, std::size_t length, StringEncoding encoding) {
    const char* name = iconvName(encoding);
    if (!name) return std::nullopt;
    return convert(name, "UTF-8", static_cast<const char*>(bytes), length);
}

std::optional<Bytes> bytesFromString(std::string_view utf8, StringEncoding encoding) {
    const char* name = iconvName(encoding);
    if (!name) return std::nullopt;
    std::optional<std::string> out = convert("UTF-8", name, utf8.data(), utf8.size());
    if (!out) return std::nullopt;
    return Bytes(out->begin(), out->end());
}

std::optional<std::string> removePercentEscapes(std::string_view text, StringEncoding encoding) {
    // Checked before decoding, so an unsupported encoding fails even for text with no escapes.
    if (!isSupportedStringEncoding(encoding)) return std::nullopt;
    std::optional<std::string> bytes = percentDecode(text, MalformedEscapes::Refuse);
    if (!bytes) return std::nullopt;
    return stringFromBytes(bytes->data(), bytes->size(), encoding);
}

} // namespace platform
