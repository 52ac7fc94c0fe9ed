// Reader of a TrueType 'name' table (all fields big-endian).
//
// The table comes from a font file and is not trusted: every count, offset and length is checked against
// the table's length before it is read. A malformed table answers no string instead of failing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

class ZNameTable {
public:
    enum class Status {
        found,      // the string is in `value`
        notFound,   // no record of the name ID on a platform and encoding we read
        badVersion, // a format other than 0
        malformed,  // too short for its header, records or the matching string
    };
    struct Result {
        Status status = Status::notFound;
        std::string value; // UTF-8
    };

    // Name IDs the font library reads.
    static constexpr uint16_t kFamilyName = 1;
    static constexpr uint16_t kFullName = 4;
    static constexpr uint16_t kPostScriptName = 6;

    // The first record with `nameID` on platform 0 (any encoding, UTF-16BE), platform 1 encoding 0
    // (Mac OS Roman), or platform 1 or 3 with encoding 1 (UTF-16BE); other records are passed over.
    static Result copyEntryForID(const uint8_t* table, size_t length, uint16_t nameID);

    // Decoders, exposed for their own tests. Unpaired surrogates become U+FFFD; an odd trailing byte is
    // dropped.
    static std::string decodeUTF16BE(const uint8_t* bytes, size_t length);
    static std::string decodeMacRoman(const uint8_t* bytes, size_t length);
};
