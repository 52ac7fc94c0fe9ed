/*
 * Tests base64Decode and its bounded form _base64Decode. It covers whole and padded groups and an
 * early "=" ending the data. Incomplete last groups must log two lines and give no buffer. It also
 * covers skipped whitespace, round trips for every length from 0 to 39, and output kept within a
 * given capacity.
 */
#include "engine/Support/base64.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/foundation/Log.h"
#include "tests/support/TMXFixtures.h"

namespace base64_test {

// The decoded bytes, or nothing when no buffer came back.
std::optional<std::vector<uint8_t>> decode(const std::string& text) {
    unsigned char* buffer = nullptr;
    unsigned int length =
        base64Decode(reinterpret_cast<const unsigned char*>(text.data()), unsigned(text.size()), &buffer);
    if (!buffer) {
        EXPECT_EQ(length, 0u);
        return std::nullopt;
    }
    std::vector<uint8_t> bytes(buffer, buffer + length);
    std::free(buffer);
    return bytes;
}

TEST(Base64Test, DecodesGroupsAndPaddedEnds) {
    struct Case {
        const char* text;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"AAAA", {0, 0, 0}},
        {"QQ==", {0x41}},
        {"QUI=", {0x41, 0x42}},
        {"QUJD", {0x41, 0x42, 0x43}},
        {"////", {0xff, 0xff, 0xff}},
        {"QQ==QUJD", {0x41}}, // "=" ends the data
        {"", {}},
    };
    // One capture spans all cases, so no valid input may log; the empty string must still return a
    // buffer, because an empty vector is expected, not nullopt.
    platform::LogCapture log;
    for (const Case& c : cases)
        EXPECT_EQ(decode(c.text), c.bytes) << c.text;
    EXPECT_TRUE(log.lines().empty());
}

TEST(Base64Test, AnIncompleteLastGroupGivesNoBuffer) {
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"Q===", "base64Decode: encoding incomplete: at least 2 bits missing"},
        {"QUJ", "base64 encoding incomplete: at least 6 bits truncated"},
        {"QU", "base64 encoding incomplete: at least 12 bits truncated"},
        {"AAAAQ", "base64 encoding incomplete: at least 18 bits truncated"},
    };
    // Each message counts bits short of a full 24-bit group: "QU" holds 2 × 6 = 12 bits, so 12 are
    // truncated, "QUJ" holds 18, so 6, "AAAAQ" ends with one character of 6 bits, so 18, and
    // "Q===" gives 6 bits where a byte needs 8, so 2 are missing.
    for (const Case& c : cases) {
        platform::LogCapture log;
        EXPECT_EQ(decode(c.text), std::nullopt) << c.text;
        EXPECT_EQ(log.lines(), (std::vector<std::string>{c.message, "Base64Utils: error decoding"}))
            << c.text;
    }
}

TEST(Base64Test, SkipsLineBreaksAndIndentation) {
    std::vector<uint8_t> bytes(200);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = uint8_t(i * 7 + 3);
    std::string oneLine = fixtures::base64Encode(bytes), broken;
    // Chunks of 17 characters do not line up with 4-character groups, so breaks and indentation
    // fall inside groups; the text also begins with whitespace and ends with CR LF.
    for (size_t i = 0; i < oneLine.size(); i += 17)
        broken += "\n\t    " + oneLine.substr(i, 17);
    broken += "\r\n  ";
    EXPECT_EQ(decode(oneLine), bytes);
    EXPECT_EQ(decode(broken), bytes);
}

TEST(Base64Test, RoundTripsEveryTailLength) {
    std::mt19937 random(7);
    // Lengths 0 to 39 cover every remainder modulo 3, so encodings end with no padding, "==" and
    // "=" many times over.
    for (size_t length = 0; length < 40; ++length) {
        std::vector<uint8_t> bytes(length);
        for (uint8_t& b : bytes)
            b = uint8_t(random());
        EXPECT_EQ(decode(fixtures::base64Encode(bytes)), bytes) << length;
    }
}

TEST(Base64Test, NeverWritesPastTheGivenCapacity) {
    // An exact-size heap block, so AddressSanitizer sees any write past it.
    const std::string text = "QUJDREVGR0hJ";
    // The 12 characters decode to 9 bytes, and every capacity tried is smaller, so output must
    // stop at the capacity, report that many bytes, return 0 and leave the 0xee guard byte
    // untouched.
    for (unsigned capacity : {0u, 1u, 4u, 8u}) {
        auto out = std::make_unique<unsigned char[]>(capacity + 1);
        out[capacity] = 0xee;
        unsigned int length = 99;
        EXPECT_EQ(_base64Decode(reinterpret_cast<const unsigned char*>(text.data()), unsigned(text.size()),
                                out.get(), capacity, &length),
                  0);
        EXPECT_EQ(length, capacity);
        EXPECT_EQ(out[capacity], 0xee);
        EXPECT_EQ(std::memcmp(out.get(), "ABCDEFGHI", capacity), 0);
    }
}

} // namespace base64_test
