#include "platform/foundation/StringEncodings.h"

#include <cerrno>
#include <iconv.h>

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
    default:
        return nullptr;
    }
}

std::optional<std::string> convert(const char* from, const char* to, const char* bytes, std::size_t length) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    std::string out;
    char buffer[4096];
    char* in = const_cast<char*>(bytes);
    std::size_t left = length;
    bool ok = true;
    for (bool flushing = false;;) {
        char* at = buffer;
        std::size_t room = sizeof buffer;
        std::size_t r =
            flushing ? iconv(cd, nullptr, nullptr, &at, &room) : iconv(cd, &in, &left, &at, &room);
        out.append(buffer, static_cast<std::size_t>(at - buffer));
        if (r == static_cast<std::size_t>(-1)) {
            if (errno == E2BIG) continue;
            ok = false; // an invalid or cut sequence
            break;
        }
        if (flushing) break;
        flushing = true;
    }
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
    if (!isSupportedStringEncoding(encoding)) return std::nullopt;
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            bytes += text[i];
            continue;
        }
        if (i + 2 >= text.size()) return std::nullopt;
        int high = hex(text[i + 1]), low = hex(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        bytes += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return stringFromBytes(bytes.data(), bytes.size(), encoding);
}

} // namespace platform
