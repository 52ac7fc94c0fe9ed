/*
 * Parses a big-endian 'name' table: a 6-byte header of format, record count and storage offset,
 * then 12-byte records of platform, encoding, language, name ID, length and offset into storage.
 * copyEntryForID scans the records in order, skips those with another name ID or an unread
 * encoding, checks the matching string's bounds and decodes it to UTF-8 as UTF-16BE or Mac OS
 * Roman.
 */
#include "external/zfont/ZNameTable.h"

#include "platform/foundation/Strings.h"

namespace {

uint16_t read16(const uint8_t* p) {
    // The high byte comes first; both bytes are promoted to int before the shift, so no bits are
    // lost.
    return static_cast<uint16_t>(p[0] << 8 | p[1]);
}

// Code points of the Mac OS Roman bytes 0x80 to 0xFF; the lower half is ASCII.
constexpr char16_t kMacRomanHigh[128] = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1, 0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5,
    0x00E7, 0x00E9, 0x00E8, 0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3, 0x00F2, 0x00F4,
    0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC, 0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6,
    0x00DF, 0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8, 0x221E, 0x00B1, 0x2264, 0x2265,
    0x00A5, 0x00B5, 0x2202, 0x2211, 0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8, 0x00BF,
    0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB, 0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5,
    0x0152, 0x0153, 0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA, 0x00FF, 0x0178, 0x2044,
    0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02, 0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1,
    0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4, 0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9,
    0x0131, 0x02C6, 0x02DC, 0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7,
};

enum class Encoding { none, utf16, macRoman };

Encoding encodingOf(uint16_t platformID, uint16_t encodingID) {
    if (platformID == 0) return Encoding::utf16;
    if (platformID == 1 && encodingID == 0) return Encoding::macRoman;
    if ((platformID == 1 || platformID == 3) && encodingID == 1) return Encoding::utf16;
    return Encoding::none;
}

constexpr size_t kHeaderSize = 6;
constexpr size_t kRecordSize = 12;

} // namespace

std::string ZNameTable::decodeUTF16BE(const uint8_t* bytes, size_t length) {
    // Half the byte count in units: with length 5, two units are read and the fifth byte is
    // ignored.
    std::u16string units(length / 2, u'\0');
    for (size_t i = 0; i < units.size(); ++i)
        units[i] = read16(bytes + 2 * i);
    return platform::utf8FromUtf16(units);
}

std::string ZNameTable::decodeMacRoman(const uint8_t* bytes, size_t length) {
    std::string out;
    for (size_t i = 0; i < length; ++i)
        platform::appendUtf8(out,
                             bytes[i] < 0x80 ? char32_t(bytes[i]) : char32_t(kMacRomanHigh[bytes[i] - 0x80]));
    return out;
}

ZNameTable::Result ZNameTable::copyEntryForID(const uint8_t* table, size_t length, uint16_t nameID) {
    Result result;
    if (!table || length < kHeaderSize) {
        result.status = Status::malformed;
        return result;
    }
    if (read16(table) != 0) {
        result.status = Status::badVersion;
        return result;
    }
    size_t count = read16(table + 2);
    size_t storage = read16(table + 4);
    // Example: 3 records need 6 + 3 * 12 = 42 bytes. All inputs are 16-bit, so these sums stay far
    // below overflow.
    if (kHeaderSize + count * kRecordSize > length || storage > length) {
        result.status = Status::malformed;
        return result;
    }
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* record = table + kHeaderSize + i * kRecordSize;
        // The language ID at offset 4 is not read: the first matching record of any language wins.
        if (read16(record + 6) != nameID) continue;
        Encoding encoding = encodingOf(read16(record), read16(record + 2));
        if (encoding == Encoding::none) continue;
        size_t size = read16(record + 8);
        // The record's offset counts from the storage start, not from the table start.
        size_t start = storage + read16(record + 10);
        if (start + size > length) {
            result.status = Status::malformed;
            return result;
        }
        result.status = Status::found;
        result.value = encoding == Encoding::macRoman ? decodeMacRoman(table + start, size)
                                                      : decodeUTF16BE(table + start, size);
        return result;
    }
    // No readable record with the ID: the default notFound status.
    return result;
}
