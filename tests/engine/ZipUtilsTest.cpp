/*
 * Tests inflateMemory on gzip and zlib streams. Both kinds decode to the same 300 KiB. Damaged,
 * truncated, plain and empty input give no buffer and a length of zero. A truncated zlib stream
 * reports Z_DATA_ERROR through inflateMemory_, and output beyond 67108864 bytes (64 × 1024 × 1024)
 * is refused.
 */
#include "engine/Support/ZipUtils.h"

#include <cstdlib>
#include <optional>
#include <vector>

#include <gtest/gtest.h>
#include <zlib.h>

#include "platform/foundation/Log.h"
#include "tests/support/TMXFixtures.h"

namespace zip_utils_test {

// Returns the inflated bytes, or nullopt when no buffer came back, so tests can compare a failure
// straight against std::nullopt; the buffer is released with free.
std::optional<std::vector<uint8_t>> inflated(const std::vector<uint8_t>& bytes) {
    unsigned char* buffer = nullptr;
    unsigned int length = inflateMemory(bytes.data(), unsigned(bytes.size()), &buffer);
    if (!buffer) {
        EXPECT_EQ(length, 0u);
        return std::nullopt;
    }
    std::vector<uint8_t> out(buffer, buffer + length);
    std::free(buffer);
    return out;
}

// 300 KiB that do not repeat in a short period: the output buffer has to grow once.
std::vector<uint8_t> block() {
    // Bits 24 to 31 of a linear congruential state, masked to the low four, give values 0 to 15,
    // so the block compresses well.
    std::vector<uint8_t> bytes(300 * 1024);
    uint32_t state = 1;
    for (uint8_t& b : bytes) {
        state = state * 1103515245u + 12345u;
        b = uint8_t(state >> 24) & 0x0f;
    }
    return bytes;
}

TEST(ZipUtilsTest, GzipAndZlibStreamsInflateToTheSameBytes) {
    std::vector<uint8_t> original = block();
    EXPECT_EQ(inflated(fixtures::gzipBytes(original)), original);
    EXPECT_EQ(inflated(fixtures::zlibBytes(original)), original);
}

TEST(ZipUtilsTest, RefusesCorruptCutAndEmptyStreams) {
    std::vector<uint8_t> gzip = fixtures::gzipBytes(block());
    std::vector<uint8_t> corrupt = gzip;
    for (size_t i = 20; i < 60; ++i)
        corrupt[i] ^= 0x5a;
    std::vector<uint8_t> cut(gzip.begin(), gzip.begin() + long(gzip.size() / 2));
    // Ten bytes is the fixed gzip header alone, with no compressed data after it.
    std::vector<uint8_t> headerOnly(gzip.begin(), gzip.begin() + 10);
    std::vector<uint8_t> plain = {'n', 'o', 't', ' ', 'z', 'i', 'p'};
    std::vector<uint8_t> emptyStream = fixtures::gzipBytes({});

    for (const auto* input : {&corrupt, &cut, &headerOnly, &plain, &emptyStream}) {
        platform::LogCapture log;
        EXPECT_EQ(inflated(*input), std::nullopt) << input->size();
        // The empty stream is held only to giving no buffer; each of the other four must log
        // exactly one line.
        if (input != &emptyStream) {
            EXPECT_EQ(log.lines().size(), 1u) << input->size();
        }
    }
}

TEST(ZipUtilsTest, ACutStreamAnswersADataError) {
    std::vector<uint8_t> zlib = fixtures::zlibBytes(block());
    // A zlib trailer is the 4-byte Adler-32, so dropping 8 bytes also removes the last 4 bytes of
    // deflate data and the stream ends early.
    zlib.resize(zlib.size() - 8);
    unsigned char* buffer = nullptr;
    unsigned int length = 0;
    platform::LogCapture log;
    EXPECT_EQ(inflateMemory_(zlib.data(), unsigned(zlib.size()), &buffer, &length), Z_DATA_ERROR);
    // Freed even on failure, since the output buffer may already have been allocated when the data
    // error is found.
    std::free(buffer);
    EXPECT_TRUE(log.contains("ends before the end of the stream"));
}

TEST(ZipUtilsTest, StopsAtTheOutputLimit) {
    // 200 MiB of zeros as a gzip stream of a few hundred KiB.
    z_stream stream{};
    // Adding 16 to windowBits 15 makes zlib write a gzip wrapper instead of a zlib one.
    ASSERT_EQ(deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY), Z_OK);
    std::vector<uint8_t> zeros(1024 * 1024), gzip, chunk(64 * 1024);
    for (int i = 0; i < 200; ++i) {
        stream.next_in = zeros.data();
        stream.avail_in = uInt(zeros.size());
        int flush = i == 199 ? Z_FINISH : Z_NO_FLUSH;
        // Deflate is called again while it fills the whole chunk, so all output for each megabyte
        // is collected; Z_FINISH on the 200th pass writes the stream's end.
        do {
            stream.next_out = chunk.data();
            stream.avail_out = uInt(chunk.size());
            deflate(&stream, flush);
            gzip.insert(gzip.end(), chunk.data(), chunk.data() + (chunk.size() - stream.avail_out));
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);

    platform::LogCapture log;
    EXPECT_EQ(inflated(gzip), std::nullopt);
    // 200 MiB of zeros is past the 64 MiB limit, so inflation stops and logs instead of returning
    // the data.
    EXPECT_TRUE(log.contains("inflates to more than 67108864 bytes"));
}

} // namespace zip_utils_test
