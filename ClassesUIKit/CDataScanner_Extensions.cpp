/*
 * Two free functions that skip a comment at the scanner's position and hand back its body. The
 * line form stops at the first line break the helper recognises and then swallows the breaks that
 * follow. The block form relies on scanUpToString and throws on malformed input.
 */
#include "ClassesUIKit/CDataScanner_Extensions.h"

#include "ClassesUIKit/CJSONDataSerializer.h"
#include "platform/foundation/Exception.h"

namespace {

// Length of the line break at the scan position (U+000A, U+000C, U+000D, and U+0085, U+2028, U+2029 in
// UTF-8), or 0.
std::size_t linebreakAt(const CDataScanner& s) {
    const platform::Bytes& d = s.data();
    std::size_t i = s.scanLocation();
    if (i >= d.size()) return 0;
    if (d[i] == '\n' || d[i] == '\f' || d[i] == '\r') return 1;
    if (d[i] == 0xC2 && i + 1 < d.size() && d[i + 1] == 0x85) return 2;
    if (d[i] == 0xE2 && i + 2 < d.size() && d[i + 1] == 0x80 && (d[i + 2] == 0xA8 || d[i + 2] == 0xA9))
        return 3;
    return 0;
}

} // namespace

bool scanCPlusPlusStyleComment(CDataScanner* scanner, std::string* into) {
    if (!scanner->scanString("//", nullptr)) return false;
    std::size_t from = scanner->scanLocation();
    // Stepping one byte at a time is enough, since each recognised break is tested at its first
    // byte.
    while (!scanner->isAtEnd() && linebreakAt(*scanner) == 0)
        scanner->setScanLocation(scanner->scanLocation() + 1);
    std::size_t to = scanner->scanLocation();
    if (into) {
        const platform::Bytes& d = scanner->data();
        platform::Bytes comment(d.begin() + static_cast<std::ptrdiff_t>(from),
                                d.begin() + static_cast<std::ptrdiff_t>(to));
        // Decoded like every other text the scanner produces.
        *into = CDataScanner::scannerWithData(comment)->remainingString();
    }
    // Every break that follows is consumed too, so "\r\n\n" advances three bytes; a space between
    // breaks ends the loop.
    while (std::size_t n = linebreakAt(*scanner))
        scanner->setScanLocation(scanner->scanLocation() + n);
    return true;
}

bool scanCStyleComment(CDataScanner* scanner, std::string* into) {
    if (!scanner->scanString("/*", nullptr)) return false;
    std::string comment;
    if (!scanner->scanUpToString("*/", &comment))
        throw platform::Exception(kGenericException,
                                  "Started to scan a C style comment but it wasn't terminated.");
    if (comment.find("/*") != std::string::npos)
        throw platform::Exception(kGenericException, "C style comments should not be nested.");
    if (!scanner->scanString("*/", nullptr))
        throw platform::Exception(kGenericException, "C style comment did not end correctly.");
    if (into) *into = std::move(comment);
    return true;
}
