/*
 * Builds, once per shared instance, the map from HTML entity name to UTF-8 bytes that
 * TTMarkupStripper consults. The shared instance lives in a platform slot: sharedInstance reads
 * it, and releaseSharedInstance purges it so the next read gets a fresh, unbuilt table. iso88591
 * fills its map on the first call and hands back that same map afterwards.
 */
#include "uitoolkit/network/TTEntityTables.h"

#include <mutex>

#include "platform/foundation/SharedInstance.h"
#include "platform/foundation/Strings.h"

namespace {

platform::SharedInstance<TTEntityTables>& slot() {
    return platform::SharedInstance<TTEntityTables>::lasting();
}

// Names of U+00A1 to U+00FF in order; U+00AD (soft hyphen) has none here.
const char* const kLatin1Names[] = {
    "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",    "copy",   "ordf",
    "laquo",  "not",    nullptr,  "reg",    "macr",   "deg",    "plusmn", "sup2",   "sup3",   "acute",
    "micro",  "para",   "middot", "cedil",  "sup1",   "ordm",   "raquo",  "frac14", "frac12", "frac34",
    "iquest", "Agrave", "Aacute", "Acirc",  "Atilde", "Auml",   "Aring",  "AElig",  "Ccedil", "Egrave",
    "Eacute", "Ecirc",  "Euml",   "Igrave", "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde", "Ograve",
    "Oacute", "Ocirc",  "Otilde", "Ouml",   "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",
    "Yacute", "THORN",  "szlig",  "agrave", "aacute", "acirc",  "atilde", "auml",   "aring",  "aelig",
    "ccedil", "egrave", "eacute", "ecirc",  "euml",   "igrave", "iacute", "icirc",  "iuml",   "eth",
    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide", "oslash", "ugrave", "uacute",
    "ucirc",  "uuml",   "yacute", "thorn",  "yuml",
};

platform::Bytes bytesOf(const std::string& text) {
    return platform::Bytes(text.begin(), text.end());
}

} // namespace

TTEntityTables* TTEntityTables::sharedInstance() {
    return slot().get();
}

void TTEntityTables::releaseSharedInstance() {
    slot().purge();
}

const std::map<std::string, platform::Bytes>& TTEntityTables::iso88591() {
    // A built map is never empty, because it starts with six fixed entries, so emptiness marks the
    // not-yet-built state.
    if (!iso88591_.empty()) return iso88591_;
    iso88591_ = {{"quot", bytesOf("\"")}, {"apos", bytesOf("'")}, {"amp", bytesOf("&")},
                 {"lt", bytesOf("<")},    {"gt", bytesOf(">")},   {"nbsp", bytesOf(" ")}};
    // Every array slot advances the code point, the null one included, so the names stay aligned:
    // slot 0 is 0xA1, and the null at slot 12 only skips 0xAD.
    char32_t code = 0xA1;
    for (const char* name : kLatin1Names) {
        if (name) {
            std::string text;
            // For example, 0xA1 encodes as two UTF-8 bytes, and so does every code point here up
            // to 0xFF.
            platform::appendUtf8(text, code);
            iso88591_[name] = bytesOf(text);
        }
        ++code;
    }
    return iso88591_;
}
