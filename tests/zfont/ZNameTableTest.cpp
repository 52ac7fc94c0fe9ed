/*
 * Builds small 'name' tables by hand and checks what ZNameTable::copyEntryForID returns for the
 * full-name ID: a status and a decoded value. It covers readable and unreadable platform and
 * encoding pairs, record order, a bad format, and tables that are cut short or point outside
 * themselves. It also checks the Mac Roman decoding of the upper half of the byte range.
 */
#include "external/zfont/ZNameTable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace z_name_table_test {

struct Record {
    uint16_t platform, encoding, nameID;
    std::string bytes;
};

void put16(std::vector<uint8_t>& out, size_t at, unsigned v) {
    out[at] = uint8_t(v >> 8);
    out[at + 1] = uint8_t(v);
}

// A 'name' table: header, records, then the strings in order in the storage.
std::vector<uint8_t> nameTable(const std::vector<Record>& records, uint16_t format = 0) {
    // The strings start right after the 6-byte header and the 12-byte records.
    size_t storage = 6 + 12 * records.size();
    std::vector<uint8_t> out(storage);
    put16(out, 0, format);
    put16(out, 2, unsigned(records.size()));
    put16(out, 4, unsigned(storage));
    size_t offset = 0;
    for (size_t i = 0; i < records.size(); ++i) {
        size_t at = 6 + 12 * i;
        put16(out, at, records[i].platform);
        put16(out, at + 2, records[i].encoding);
        // The language ID is left 0 in every record.
        put16(out, at + 4, 0);
        put16(out, at + 6, records[i].nameID);
        put16(out, at + 8, unsigned(records[i].bytes.size()));
        // String offsets are relative to the start of the storage, so the first string sits at 0.
        put16(out, at + 10, unsigned(offset));
        out.insert(out.end(), records[i].bytes.begin(), records[i].bytes.end());
        offset += records[i].bytes.size();
    }
    return out;
}

// Writes each UTF-16 unit high byte first, as big-endian tables store it. Surrogate halves are
// written as they are.
std::string utf16be(std::u16string s) {
    std::string out;
    for (char16_t c : s) {
        out += char(c >> 8);
        out += char(c & 0xFF);
    }
    return out;
}

using Status = ZNameTable::Status;

struct Case {
    const char* what;
    std::vector<uint8_t> table;
    Status status;
    std::string value;
};

std::vector<Case> cases() {
    std::vector<Case> all;
    // Mac platform with encoding 0 is decoded as Mac Roman. The expected value shows 0x8E as "é"
    // and 0xA5 as "•".
    all.push_back({"mac roman", nameTable({{1, 0, 4, "Caf\x8E \xA5"}}), Status::found, "Café •"});
    all.push_back({"windows unicode", nameTable({{3, 1, 4, utf16be(u"Zo\u00EB")}}), Status::found, "Zoë"});
    all.push_back(
        {"unicode platform, any encoding", nameTable({{0, 3, 4, utf16be(u"Uni")}}), Status::found, "Uni"});
    all.push_back(
        {"mac platform, unicode encoding", nameTable({{1, 1, 4, utf16be(u"Mac")}}), Status::found, "Mac"});
    // A valid pair becomes one code point, while the lone high surrogate at the end becomes
    // U+FFFD.
    all.push_back({"surrogates", nameTable({{3, 1, 4, utf16be(u"a\U0001F600b\xD800")}}), Status::found,
                   "a\U0001F600b\uFFFD"});
    all.push_back({"only record on an unread encoding", nameTable({{3, 10, 4, utf16be(u"Full")}}),
                   Status::notFound, ""});
    all.push_back(
        {"other name ids passed over", nameTable({{3, 1, 1, utf16be(u"Family")}}), Status::notFound, ""});
    // The first record with a readable encoding wins, even though a Windows Unicode record follows
    // it.
    all.push_back(
        {"first readable record wins",
         nameTable({{3, 10, 4, utf16be(u"skip")}, {1, 0, 4, "first"}, {3, 1, 4, utf16be(u"second")}}),
         Status::found, "first"});
    all.push_back({"bad version", nameTable({{1, 0, 4, "x"}}, 1), Status::badVersion, ""});
    all.push_back({"empty", {}, Status::malformed, ""});
    all.push_back({"shorter than the header", {0, 0, 0, 1}, Status::malformed, ""});

    auto tooManyRecords = nameTable({{1, 0, 4, "x"}});
    // Claims 3 records while only one is present.
    put16(tooManyRecords, 2, 3);
    all.push_back({"record count beyond the table", tooManyRecords, Status::malformed, ""});

    auto cutRecords = nameTable({{1, 0, 1, "a"}, {1, 0, 4, "b"}});
    // Keeps the header, the first record and 5 bytes of the second.
    cutRecords.resize(6 + 12 + 5);
    all.push_back({"truncated inside the records", cutRecords, Status::malformed, ""});

    auto cutString = nameTable({{1, 0, 4, "Truncated"}});
    cutString.resize(cutString.size() - 1);
    all.push_back({"string runs past the end", cutString, Status::malformed, ""});

    auto farOffset = nameTable({{1, 0, 4, "abc"}});
    // Byte 16 is the first record's string offset field.
    put16(farOffset, 6 + 10, 0xFFF0);
    all.push_back({"string offset past the end", farOffset, Status::malformed, ""});

    auto farStorage = nameTable({{1, 0, 4, "abc"}});
    // Byte 4 is the header's storage offset.
    put16(farStorage, 4, 0xFFFF);
    all.push_back({"storage offset past the end", farStorage, Status::malformed, ""});

    // Offset 0 is the first string of the storage, a valid place.
    all.push_back({"string at offset 0", nameTable({{1, 0, 4, "Zero"}}), Status::found, "Zero"});
    return all;
}

TEST(ZNameTableTest, ReadsTheFirstUsableRecordAndRejectsMalformedTables) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.what);
        ZNameTable::Result r =
            ZNameTable::copyEntryForID(c.table.data(), c.table.size(), ZNameTable::kFullName);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.value, c.value);
    }
}

TEST(ZNameTableTest, MacRomanUpperHalf) {
    const uint8_t bytes[] = {0x80, 0xA0, 0xDB, 0xF0, 0xFF, 'A'};
    // Each of the first five bytes maps to one character in order. 0xF0 gives the private-use
    // U+F8FF, and ASCII 'A' passes through unchanged.
    EXPECT_EQ(ZNameTable::decodeMacRoman(bytes, sizeof bytes), "Ä†€\uF8FFˇA");
}

} // namespace z_name_table_test
