// A scanner over a byte buffer: the base of the JSON scanner. Positions are byte offsets; texts it
// produces are read as UTF-8 (an invalid sequence becomes U+FFFD). At the end of the data there is no
// current character (-1), so every character test fails there. One thread at a time.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

class CDataScanner : public platform::Object {
public:
    // The characters of a number.
    static constexpr std::string_view kDoubleCharacters = "0123456789eE-.";

    CDataScanner();
    static platform::Ref<CDataScanner> scannerWithData(const platform::Bytes& data);

    const platform::Bytes& data() const { return data_; }
    // Keeps the data and starts at its first byte.
    virtual void setData(const platform::Bytes& data);
    std::size_t scanLocation() const { return current_; }
    void setScanLocation(std::size_t location) { current_ = location < length_ ? location : length_; }
    bool isAtEnd() const { return current_ >= length_; }
    const std::string& doubleCharacters() const { return doubleCharacters_; }
    void setDoubleCharacters(std::string characters) { doubleCharacters_ = std::move(characters); }

    // The byte at the scan position (0-255), or -1 at the end; not consumed.
    int currentCharacter() const;
    // The same, consumed.
    int scanCharacter();
    // Consumes `c` when it is the current byte.
    bool scanCharacter(char c);
    // Consume `text` when the remaining bytes begin with it.
    bool scanUTF8String(const char* text, std::string* into);
    bool scanString(std::string_view text, std::string* into);
    // The longest run of bytes in `set` (false when empty).
    bool scanCharactersFromSet(std::string_view set, std::string* into);
    // Bytes up to the first one in `set` or the end (false when none).
    bool scanUpToCharactersFromSet(std::string_view set, std::string* into);
    // Bytes up to the first occurrence of `text`; false, consuming nothing, when it does not occur.
    bool scanUpToString(std::string_view text, std::string* into);
    // A run of `doubleCharacters`, read as a double from its longest valid decimal prefix ("1-2" is 1,
    // "1e+5" stops at the "+"). False, consuming nothing, when the run is empty or has no such prefix.
    bool scanNumber(double* value) { return scanNumber(value, false); }
    // Space, tab, line feed, vertical tab, form feed and carriage return.
    void skipWhitespace();
    std::string remainingString() const;

protected:
    // scanNumber, where with `signedExponent` a "+" right after an "e" or "E" of the run and before a digit
    // continues it ("1e+5" is 100000; "1e+" still stops at the "+").
    bool scanNumber(double* value, bool signedExponent);
    // Bytes [from, to) as UTF-8 text.
    std::string text(std::size_t from, std::size_t to) const;

    platform::Bytes data_;
    std::size_t current_ = 0, length_ = 0;
    std::string doubleCharacters_;
};
