/*
 * Converts the text to UTF-16 once, on construction, and keeps one position, location_, into those
 * units. Each scan method starts at location_, moves it past what it consumed and copies that span
 * into `into` when given, back in UTF-8 through substring. When a scan consumes nothing it answers
 * false and leaves location_ and `into` as they were. Sets and positions are counted in UTF-16
 * units, while callers read and write UTF-8.
 */
#include "platform/foundation/Scanner.h"

#include "platform/foundation/Strings.h"

namespace platform {

Scanner::Scanner(std::string_view text) : units_(utf16FromUtf8(text)) {}

Ref<Scanner> Scanner::scannerWithString(std::string_view text) {
    return make<Scanner>(text);
}

std::string Scanner::string() const {
    return utf8FromUtf16(units_);
}

std::string Scanner::substring(std::size_t from, std::size_t to) const {
    return utf8FromUtf16(std::u16string_view(units_).substr(from, to - from));
}

bool Scanner::scanString(std::string_view text, std::string* into) {
    std::u16string wanted = utf16FromUtf8(text);
    // An empty `text` never matches. compare stops at the end of the units, so a rest shorter than
    // `text` fails.
    if (wanted.empty() || units_.compare(location_, wanted.size(), wanted) != 0) return false;
    if (into) *into = substring(location_, location_ + wanted.size());
    location_ += wanted.size();
    return true;
}

bool Scanner::scanCharactersFromSet(std::u16string_view set, std::string* into) {
    std::size_t from = location_;
    while (location_ < units_.size() && set.find(units_[location_]) != std::u16string_view::npos)
        ++location_;
    if (location_ == from) return false;
    if (into) *into = substring(from, location_);
    return true;
}

bool Scanner::scanUpToCharactersFromSet(std::u16string_view set, std::string* into) {
    std::size_t from = location_;
    while (location_ < units_.size() && set.find(units_[location_]) == std::u16string_view::npos)
        ++location_;
    if (location_ == from) return false;
    if (into) *into = substring(from, location_);
    return true;
}

bool Scanner::scanUpToString(std::string_view text, std::string* into) {
    std::u16string wanted = utf16FromUtf8(text);
    std::size_t from = location_;
    std::size_t found = wanted.empty() ? std::u16string::npos : units_.find(wanted, location_);
    // Moves to the end when `text` is not found. With "ab=cd", scanning up to "=" yields "ab" and
    // stops at 2; a second call finds "=" at 2 and answers false.
    location_ = found == std::u16string::npos ? units_.size() : found;
    if (location_ == from) return false;
    if (into) *into = substring(from, location_);
    return true;
}

} // namespace platform
