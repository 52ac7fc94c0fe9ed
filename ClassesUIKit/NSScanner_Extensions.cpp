/*
 * Helpers on the platform Scanner that work in UTF-16 unit positions. The comment scanners consume
 * the opening marker, the body and the closing marker or line breaks, and then hand back the body,
 * answer false, or raise.
 */
#include "ClassesUIKit/NSScanner_Extensions.h"

#include "ClassesUIKit/CJSONDataSerializer.h"
#include "ClassesUIKit/NSCharacterSet_Extensions.h"
#include "platform/foundation/Exception.h"

using platform::Scanner;

void backtrack(Scanner* scanner, std::size_t count) {
    // Without this check the unsigned subtraction would wrap: at location 2, a backtrack of 3
    // raises instead and the location is unchanged.
    if (count > scanner->scanLocation()) throw platform::Exception(kGenericException, "Backtracked too far.");
    scanner->setScanLocation(scanner->scanLocation() - count);
}

bool scanCharacter(Scanner* scanner, char16_t c) {
    if (scanner->isAtEnd() || scanner->currentUnit() != c) return false;
    scanner->setScanLocation(scanner->scanLocation() + 1);
    return true;
}

char16_t scanCharacter(Scanner* scanner) {
    char16_t c = scanner->currentUnit();
    // The location advances only when not at the end, so it never passes the text's length.
    if (!scanner->isAtEnd()) scanner->setScanLocation(scanner->scanLocation() + 1);
    return c;
}

char16_t currentCharacter(const Scanner* scanner) {
    return scanner->currentUnit();
}

std::string remainingString(const Scanner* scanner) {
    return scanner->substring(scanner->scanLocation(), std::u16string::npos);
}

bool scanCPlusPlusStyleComment(Scanner* scanner, std::string* into) {
    if (!scanner->scanString("//", nullptr)) return false;
    std::string comment;
    // The comment text excludes "//" and the line break. All consecutive breaks are consumed, so
    // "// a\n\nx" gives " a" and leaves the scanner at "x".
    scanner->scanUpToCharactersFromSet(linebreaksCharacterSet(), &comment);
    scanner->scanCharactersFromSet(linebreaksCharacterSet(), nullptr);
    if (into) *into = std::move(comment);
    return true;
}

bool scanCStyleComment(Scanner* scanner, std::string* into) {
    if (!scanner->scanString("/*", nullptr)) return false;
    std::size_t from = scanner->scanLocation();
    // The platform scanner runs to the end when the text is missing; a comment needs its "*/".
    std::string comment;
    scanner->scanUpToString("*/", &comment);
    if (scanner->isAtEnd()) {
        scanner->setScanLocation(from);
        throw platform::Exception(kGenericException,
                                  "Started to scan a C style comment but it wasn't terminated.");
    }
    if (comment.find("/*") != std::string::npos) {
        scanner->setScanLocation(from);
        throw platform::Exception(kGenericException, "C style comments should not be nested.");
    }
    if (!scanner->scanString("*/", nullptr))
        throw platform::Exception(kGenericException, "C style comment did not end correctly.");
    // The body excludes both markers.
    if (into) *into = std::move(comment);
    return true;
}
