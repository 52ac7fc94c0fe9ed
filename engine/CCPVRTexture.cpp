/*
 * Loads a PVR texture file into a GL texture in two stages. unpackPVRData checks the header and
 * copies each mipmap level out of the file bytes into imageData_. createGLTexture then uploads
 * those levels to a new GL name and drops them. The file and URL initialisers chain reading,
 * unpacking and uploading, and the static makers answer null when any stage answers false. Level
 * sizes come from the format table row matching the header's pixel type, with the PVRTC types
 * counted in blocks rather than pixels.
 */
#include "engine/CCPVRTexture.h"

#include <algorithm>

#include "engine/CCConfiguration.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PercentEncoding.h"

namespace {

// The two PVRTC pixel types; levelBytes sizes their levels by blocks, not by pixels.
constexpr uint32_t kPVRTC2 = 0x18;
constexpr uint32_t kPVRTC4 = 0x19;
constexpr uint8_t kTag[4] = {'P', 'V', 'R', '!'};

// Header fields are little-endian; assembling the value byte by byte gives the same result on any
// host and needs no alignment.
uint32_t readLE32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Byte offsets of the header fields the reader uses.
enum : size_t { kHeight = 4, kWidth = 8, kFlags = 16, kDataLength = 20, kAlphaMask = 40, kTagOffset = 44 };

// The bytes of one level; UINT64_MAX when the sides are too large to count (no file holds that much).
uint64_t levelBytes(const CCPVRTexturePixelFormatInfo& row, uint32_t width, uint32_t height) {
    // Uncompressed rows count one block per pixel, so bytes = width * height * bpp / 8; a 64 x 32
    // level at 16 bpp is 64 * 32 * 2 = 4096 bytes.
    uint64_t across = width, down = height, bytesPerBlock = row.bpp / 8;
    if (row.pixelType == kPVRTC4 || row.pixelType == kPVRTC2) {
        uint32_t blockWidth = row.pixelType == kPVRTC4 ? 4 : 8;
        // PVRTC blocks are 4 x 4 (PVRTC4) or 8 x 4 (PVRTC2) pixels of 8 bytes each, with at least
        // 2 blocks per side. An 8 x 8 PVRTC4 level is therefore 2 * 2 blocks * 8 = 32 bytes, and
        // so is a 1 x 1 level.
        across = std::max<uint32_t>(width / blockWidth, 2);
        down = std::max<uint32_t>(height / 4, 2);
        bytesPerBlock = blockWidth * 4 * row.bpp / 8;
    }
    uint64_t blocks = 0, bytes = 0;
    // On overflow the UINT64_MAX result exceeds any remaining data length, so the caller refuses
    // the level.
    if (__builtin_mul_overflow(across, down, &blocks) ||
        __builtin_mul_overflow(blocks, bytesPerBlock, &bytes))
        return UINT64_MAX;
    return bytes;
}

// The path of a "file://" URL, or "" for any other.
std::string pathOfFileURL(const std::string& url) {
    static const std::string scheme = "file://";
    if (url.compare(0, scheme.size(), scheme) != 0) return {};
    std::string rest = url.substr(scheme.size());
    if (rest.compare(0, 9, "localhost") == 0) rest.erase(0, 9);
    if (rest.empty() || rest.front() != '/') return {};
    // A "%" that starts no escape is part of the name.
    return *platform::percentDecode(rest, platform::MalformedEscapes::Keep);
}

} // namespace

// Searched in order by unpackPVRData for the header's pixel type. Compressed rows leave format and
// type 0 because the compressed upload takes only the internal format; levelBytes uses bpp.
const CCPVRTexturePixelFormatInfo CCPVRTexture::kFormatTable[10] = {
    {0x10, GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, 16, false},
    {0x11, GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, 16, false},
    {0x12, GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE, 32, false},
    {0x13, GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 16, false},
    {0x16, GL_LUMINANCE, GL_LUMINANCE, GL_UNSIGNED_BYTE, 8, false},
    {0x17, GL_LUMINANCE_ALPHA, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, 16, false},
    {kPVRTC2, 0x8C03, 0, 0, 2, true},
    {kPVRTC4, 0x8C02, 0, 0, 4, true},
    {0x1A, GL_RGBA, 0x80E1, GL_UNSIGNED_BYTE, 32, false},
    {0x1B, GL_ALPHA, GL_ALPHA, GL_UNSIGNED_BYTE, 8, false},
};

platform::Ref<CCPVRTexture> CCPVRTexture::pvrTextureWithContentsOfFile(const std::string& path) {
    auto texture = platform::make<CCPVRTexture>();
    return texture->initWithContentsOfFile(path) ? texture : nullptr;
}

platform::Ref<CCPVRTexture> CCPVRTexture::pvrTextureWithContentsOfURL(const std::string& url) {
    auto texture = platform::make<CCPVRTexture>();
    return texture->initWithContentsOfURL(url) ? texture : nullptr;
}

CCPVRTexture::CCPVRTexture() {
    imageData_.reserve(10);
}

CCPVRTexture::~CCPVRTexture() {
    // A name handed over through setRetainName stays alive; 0 means no name was made.
    if (name_ && !retainName_) glDeleteTextures(1, &name_);
}

bool CCPVRTexture::initWithContentsOfFile(const std::string& path) {
    std::optional<platform::Bytes> data = platform::readFile(path);
    if (!data) {
        platform::log("CCPVRTexture: cannot read %s (missing, unreadable or not a regular file)",
                      path.c_str());
        return false;
    }
    // The upload runs only after a successful unpack; a failed unpack leaves earlier levels and
    // the GL name as they were.
    return unpackPVRData(data->data(), data->size()) && createGLTexture();
}

bool CCPVRTexture::initWithContentsOfURL(const std::string& url) {
    std::string path = pathOfFileURL(url);
    if (path.empty()) {
        platform::log("CCPVRTexture: %s is not a file URL", url.c_str());
        return false;
    }
    return initWithContentsOfFile(path);
}

bool CCPVRTexture::unpackPVRData(const uint8_t* data, size_t length) {
    // The length check covers every header read below, since all fields, the tag included, end
    // within the 52 bytes.
    if (!data || length < kHeaderLength || !std::equal(kTag, kTag + 4, data + kTagOffset)) {
        platform::log("CCPVRTexture: %zu bytes are not a PVR file (no header)", data ? length : 0);
        return false;
    }
    // Only the low byte of the flags selects the table row; the upper bits are ignored.
    uint32_t pixelType = readLE32(data + kFlags) & 0xFF;
    int row = -1;
    for (int i = 0; i < 10; ++i) {
        if (kFormatTable[i].pixelType == pixelType) {
            row = i;
            break;
        }
    }
    if (row < 0) {
        platform::log("CCPVRTexture: unsupported pixel type 0x%02X", unsigned(pixelType));
        return false;
    }

    uint32_t width = readLE32(data + kWidth), height = readLE32(data + kHeight);
    // Held in 64 bits so that sums and comparisons with level sizes cannot wrap.
    uint64_t dataLength = readLE32(data + kDataLength);
    // The subtraction cannot underflow after the length check. Bytes beyond the announced length
    // are ignored.
    if (dataLength > length - kHeaderLength) {
        platform::log("CCPVRTexture: the header announces %llu bytes of levels; the file holds %zu",
                      static_cast<unsigned long long>(dataLength), length - kHeaderLength);
        return false;
    }
    // A zero data length is accepted with any sides and yields no levels, so createGLTexture makes
    // no name.
    if (dataLength > 0 && (width == 0 || height == 0)) {
        platform::log("CCPVRTexture: levels of %u x %u pixels", width, height);
        return false;
    }

    std::vector<platform::Bytes> levels;
    const uint8_t* levelData = data + kHeaderLength;
    uint64_t offset = 0;
    uint32_t w = width, h = height;
    bool reachedOnePixel = false;
    // Each level's size comes from the current sides, which halve (floored, at least 1) after it.
    // An 8 x 2 level at 32 bpp gives 64, then 4 x 1 = 16, 2 x 1 = 8 and 1 x 1 = 4 bytes; any data
    // after that is refused.
    while (offset < dataLength) {
        uint64_t size = levelBytes(kFormatTable[row], w, h);
        // A level past the 1 x 1 one, or one that runs past the data, is not a mipmap chain.
        if (reachedOnePixel || size > dataLength - offset) {
            platform::log("CCPVRTexture: level %zu (%u x %u) does not fit the %llu bytes of level data",
                          levels.size(), w, h, static_cast<unsigned long long>(dataLength));
            return false;
        }
        levels.emplace_back(levelData + offset, levelData + offset + size);
        offset += size;
        // Set after the level is taken, so the 1 x 1 level itself is accepted and only data after
        // it fails.
        reachedOnePixel = w == 1 && h == 1;
        w = std::max<uint32_t>(w / 2, 1);
        h = std::max<uint32_t>(h / 2, 1);
    }

    // The fields change only once the whole chain fits, so a refused file leaves the earlier state
    // intact.
    imageData_ = std::move(levels);
    tableFormatIndex_ = row;
    width_ = width;
    height_ = height;
    hasAlpha_ = readLE32(data + kAlphaMask) != 0;
    return true;
}

bool CCPVRTexture::createGLTexture() {
    // With no levels, it answers true without creating a name.
    if (imageData_.empty()) return true;
    const CCPVRTexturePixelFormatInfo& row = kFormatTable[tableFormatIndex_];
    if (row.compressed && !CCConfiguration::sharedConfiguration()->supportsPVRTC()) {
        platform::log("CCPVRTexture: this GPU does not draw PVRTC-compressed textures");
        return false;
    }

    // Any earlier name is deleted before a new one is generated.
    if (name_) glDeleteTextures(1, &name_);
    name_ = 0;
    glGenTextures(1, &name_);
    glBindTexture(GL_TEXTURE_2D, name_);
    // Errors left by earlier calls are not this upload's.
    while (glGetError() != GL_NO_ERROR) {
    }
    // The default of 4 remains if the query writes nothing.
    GLint savedAlignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &savedAlignment);
    // Level rows are packed without padding. A 3-pixel-wide 5_6_5 row is 6 bytes, which alignment
    // 4 would read as 8.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);

    bool uploaded = true;
    // The sides halve per level exactly as in unpackPVRData, so each upload's sides match the
    // bytes counted there.
    uint32_t w = width_, h = height_;
    for (size_t level = 0; level < imageData_.size(); ++level) {
        const platform::Bytes& bytes = imageData_[level];
        if (row.compressed)
            glCompressedTexImage2D(GL_TEXTURE_2D, GLint(level), row.internalFormat, GLsizei(w), GLsizei(h), 0,
                                   GLsizei(bytes.size()), bytes.data());
        else
            glTexImage2D(GL_TEXTURE_2D, GLint(level), GLint(row.internalFormat), GLsizei(w), GLsizei(h), 0,
                         row.format, row.type, bytes.data());
        GLenum error = glGetError();
        if (error != GL_NO_ERROR) {
            platform::log("Error uploading compressed texture level: %d. glError: 0x%04X", int(level),
                          unsigned(error));
            uploaded = false;
            // Stops at the first failing level.
            break;
        }
        w = std::max<uint32_t>(w / 2, 1);
        h = std::max<uint32_t>(h / 2, 1);
    }
    // Restored on both the success and failure paths; a non-positive saved value falls back to 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, savedAlignment > 0 ? savedAlignment : 4);
    // The levels are kept on failure, so the upload can be tried again.
    if (uploaded) imageData_.clear();
    return uploaded;
}
