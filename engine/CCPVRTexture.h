// A texture from a PVR version 2 file: a 52-byte little-endian header, then the level data, one mipmap
// level after another. Uncompressed types upload as they are; PVRTC (compressed) needs device support,
// which Mesa does not have, so such files give no texture there.
//
// Ownership: the object owns its level data (only between unpacking and upload) and its GL name, unless
// `retainName` is set because a CCTexture2D took the name over.
// Errors: the file is untrusted. A short file, a wrong tag, an unknown pixel type, sizes that do not fit
// the data, PVRTC without support or a GL error during upload make the initialiser answer false (GL
// errors with a log line). Threads: as CCTexture2D.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"
#include "platform/gl/GLES.h"

// A row of the PVR format table.
struct CCPVRTexturePixelFormatInfo {
    uint32_t pixelType; // the header's flags & 0xFF
    GLenum internalFormat;
    GLenum format; // 0 for compressed rows
    GLenum type;   // 0 for compressed rows
    uint32_t bpp;
    bool compressed;
};

class CCPVRTexture : public platform::Object {
public:
    static constexpr size_t kHeaderLength = 52;
    static const CCPVRTexturePixelFormatInfo kFormatTable[10];

    static platform::Ref<CCPVRTexture> pvrTextureWithContentsOfFile(const std::string& path);
    static platform::Ref<CCPVRTexture> pvrTextureWithContentsOfURL(const std::string& url);

    CCPVRTexture();
    ~CCPVRTexture() override;
    CCPVRTexture(const CCPVRTexture&) = delete;
    CCPVRTexture& operator=(const CCPVRTexture&) = delete;

    // Reads the file, unpacks it and uploads every level to a new GL name.
    bool initWithContentsOfFile(const std::string& path);
    // "file://" URLs only (percent escapes decoded); others answer false.
    bool initWithContentsOfURL(const std::string& url);

    // Checks the header and splits the level data into levels (replacing any held). Every level lies within
    // the header's data length, and that within `length`.
    bool unpackPVRData(const uint8_t* data, size_t length);
    // Uploads the levels, then drops them. With no levels there is nothing to upload: true, GL name 0.
    bool createGLTexture();

    GLuint name() const { return name_; }
    // Level 0's pixels.
    uint32_t width() const { return width_; }
    uint32_t height() const { return height_; }
    bool hasAlpha() const { return hasAlpha_; }
    bool retainName() const { return retainName_; }
    void setRetainName(bool retainName) { retainName_ = retainName; }
    // The row of the format table, or -1 before a successful unpack.
    int tableFormatIndex() const { return tableFormatIndex_; }
    // The unpacked levels, largest first, until `createGLTexture` has uploaded them.
    const std::vector<platform::Bytes>& imageData() const { return imageData_; }

private:
    std::vector<platform::Bytes> imageData_;
    int tableFormatIndex_ = -1;
    uint32_t width_ = 0;
    uint32_t height_ = 0;
    GLuint name_ = 0;
    bool hasAlpha_ = false;
    bool retainName_ = false;
};
