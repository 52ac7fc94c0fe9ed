/*
 * Tests for the Base64 encoder. Output is padded with '=' and broken with CRLF after each 72
 * characters. The encoder writes nothing when the caller's buffer is too small.
 */
#include "social/Base64Transcoder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace base64_transcoder_test {

// The buffer is sized by the estimate and prefilled with '#', so the length check proves the
// encoder filled exactly the estimated size.
std::string encode(const std::string& input) {
    std::string out(EstimateBas64EncodedDataSize(input.size()), '#');
    std::size_t length = out.size();
    EXPECT_TRUE(Base64EncodeData(input.data(), input.size(), out.data(), &length));
    EXPECT_EQ(length, out.size());
    return out;
}

TEST(Base64TranscoderTest, EncodesWithPaddingAndBreaksLinesAfter72) {
    EXPECT_EQ(encode(""), "");
    EXPECT_EQ(encode("f"), "Zg==");
    EXPECT_EQ(encode("fo"), "Zm8=");
    EXPECT_EQ(encode("foo"), "Zm9v");
    // 20 bytes make 7 groups of 4, which is 28 characters; the last group holds only two bytes, so
    // it ends in '='.
    const std::string twenty = encode(std::string(20, '\xff'));
    EXPECT_EQ(twenty.size(), 28u);
    EXPECT_EQ(twenty.back(), '=');
    // 54 bytes encode to exactly 72 characters, so a full line still gets its CRLF.
    const std::string fiftyFour = encode(std::string(54, '\0'));
    EXPECT_EQ(fiftyFour, std::string(72, 'A') + "\r\n");
    // 57 bytes give 76 characters: one full line with CRLF, then 4 more.
    const std::string longer = encode(std::string(57, '\0'));
    EXPECT_EQ(longer, std::string(72, 'A') + "\r\nAAAA");
    // 108 bytes give 144 characters, which is two full lines plus two CRLFs: 148.
    EXPECT_EQ(EstimateBas64EncodedDataSize(108), 148u);
}

// The buffer needs 28 characters but reports 27, so the encoder refuses and leaves both the length
// and the buffer unchanged.
TEST(Base64TranscoderTest, AShortBufferIsRefusedUntouched) {
    char out[28];
    std::memset(out, '#', sizeof out);
    std::size_t length = 27;
    EXPECT_FALSE(Base64EncodeData("01234567890123456789", 20, out, &length));
    EXPECT_EQ(length, 27u);
    EXPECT_EQ(std::string(out, 28), std::string(28, '#'));
}

} // namespace base64_transcoder_test
