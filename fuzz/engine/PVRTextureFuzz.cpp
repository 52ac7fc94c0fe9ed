// PVR texture files from untrusted bytes: unpacked into levels and uploaded, or refused with a log line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/CCPVRTexture.h"
#include "fuzz/engine/FuzzGL.h"
#include "platform/foundation/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    bool gl = fuzzing::haveGL();
    platform::LogCapture quiet;
    auto texture = platform::make<CCPVRTexture>();
    if (!texture->unpackPVRData(data, size)) {
        if (quiet.lines().empty()) std::abort(); // every refusal says why
        return 0;
    }
    if (gl) texture->createGLTexture();
    return 0;
}
