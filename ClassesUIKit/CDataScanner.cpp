/*
 * Walks a byte buffer with one position, current_, which setScanLocation keeps within [0,
 * length_]. Each boolean scan either consumes what it matched and answers true, or leaves the
 * position where it was and answers false; scanNumber puts the position back itself. length_ is
 * cached from the data, so every bound check compares against it. Every scan that fills `into`
 * goes through text(), so all produced texts are decoded the same way. Subclasses reach data_,
 * current_ and text() directly.
 */
#include "ClassesUIKit/CDataScanner.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "platform/foundation/Strings.h"

using platform::Bytes;
using platform::Ref;

// The number characters start as kDoubleCharacters; setDoubleCharacters changes which bytes
// scanNumber gathers into a run.
CDataScanner::CDataScanner() : doubleCharacters_(kDoubleCharacters) {}

Ref<CDataScanner> CDataScanner::scannerWithData(const Bytes& data) {
    Ref<CDataScanner> scanner = platform::make<CDataScanner>();
    scanner->setData(data);
    return scanner;
}

void CDataScanner::setData(const Bytes& data) {
    data_ = data;
    length_ = data_.size();
    current_ = 0;
}

std::string CDataScanner::text(std::size_t from, std::size_t to) const {
    // Callers pass offsets with from <= to <= length_, and the view borrows data_ without copying
    // it.
    std::string_view raw(reinterpret_cast<const char*>(data_.data()) + from, to - from);
    // Pure ASCII needs no check; anything else is made valid UTF-8.
    if (std::all_of(raw.begin(), raw.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return std::string(raw);
    return platform::utf8FromUtf16(platform::utf16FromUtf8(raw));
}

int CDataScanner::currentCharacter() const {
    // The byte is widened from its unsigned value, so a real character is 0 to 255 and -1 cannot
    // be mistaken for one.
    return current_ < length_ ? data_[current_] : -1;
}

int CDataScanner::scanCharacter() {
    return current_ < length_ ? data_[current_++] : -1;
}

bool CDataScanner::scanCharacter(char c) {
    // The cast makes a char such as '\xE9' compare as 233, the value currentCharacter gives,
    // rather than as a negative number.
    if (currentCharacter() != static_cast<unsigned char>(c)) return false;
    ++current_;
    return true;
}

bool CDataScanner::scanUTF8String(const char* text, std::string* into) {
    return text && scanString(std::string_view(text), into);
}

bool CDataScanner::scanString(std::string_view s, std::string* into) {
    // current_ never passes length_, so the subtraction cannot wrap; an empty `s` is refused
    // rather than matching without consuming anything.
    if (s.empty() || length_ - current_ < s.size() ||
        std::memcmp(data_.data() + current_, s.data(), s.size()) != 0)
        return false;
    if (into) *into = text(current_, current_ + s.size());
    current_ += s.size();
    return true;
}

bool CDataScanner::scanCharactersFromSet(std::string_view set, std::string* into) {
    std::size_t from = current_;
    while (current_ < length_ && set.find(static_cast<char>(data_[current_])) != std::string_view::npos)
        ++current_;
    if (current_ == from) return false;
    if (into) *into = text(from, current_);
    return true;
}

bool CDataScanner::scanUpToCharactersFromSet(std::string_view set, std::string* into) {
    std::size_t from = current_;
    while (current_ < length_ && set.find(static_cast<char>(data_[current_])) == std::string_view::npos)
        ++current_;
    if (current_ == from) return false;
    if (into) *into = text(from, current_);
    return true;
}

bool CDataScanner::scanUpToString(std::string_view s, std::string* into) {
    if (s.empty()) return false;
    auto begin = data_.begin() + static_cast<std::ptrdiff_t>(current_);
    auto found = std::search(begin, data_.end(), s.begin(), s.end());
    if (found == data_.end()) return false;
    std::size_t to = static_cast<std::size_t>(found - data_.begin());
    if (into) *into = text(current_, to);
    current_ = to;
    return true;
}

bool CDataScanner::scanNumber(double* value, bool signedExponent) {
    std::size_t from = current_;
    auto inRun = [&](std::size_t at) {
        char c = static_cast<char>(data_[at]);
        if (doubleCharacters_.find(c) != std::string::npos) return true;
        // Example: in "1e+5", at the "+" the byte before is "e" and the byte after is "5", so the
        // run is all four bytes and reads 100000; at > from keeps a leading "+" out of the run.
        return signedExponent && c == '+' && at > from && (data_[at - 1] == 'e' || data_[at - 1] == 'E') &&
               at + 1 < length_ && data_[at + 1] >= '0' && data_[at + 1] <= '9';
    };
    while (current_ < length_ && inRun(current_))
        ++current_;
    if (current_ == from) return false;
    std::string run = text(from, current_);
    double number = 0;
    auto [end, ec] = std::from_chars(run.data(), run.data() + run.size(), number);
    // An out-of-range prefix still reads (as the nearest infinity or zero would be wrong: keep the sign).
    if (ec == std::errc::result_out_of_range) {
        bool negative = run[0] == '-';
        std::size_t e = run.find_first_of("eE");
        bool tiny = e != std::string::npos && e + 1 < run.size() && run[e + 1] == '-';
        number = tiny ? (negative ? -0.0 : 0.0) : (negative ? -HUGE_VAL : HUGE_VAL);
    } else if (ec != std::errc()) {
        // Any other failure, such as a run of only "e" or ".", puts the position back before the
        // run.
        current_ = from;
        return false;
    }
    if (value) *value = number;
    return true;
}

void CDataScanner::skipWhitespace() {
    // strchr also matches the terminating NUL of its set, so without the zero test a 0 byte would
    // be skipped as white space.
    while (current_ < length_ && std::strchr(" \t\n\v\f\r", data_[current_]) && data_[current_] != 0)
        ++current_;
}

std::string CDataScanner::remainingString() const {
    return text(current_, length_);
}
