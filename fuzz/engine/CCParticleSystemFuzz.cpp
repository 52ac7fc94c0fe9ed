// libFuzzer entry for the particle description reader: the input is one property-list file (XML or
// binary), read into an emitter that then takes a few frame steps. The emitter is the base class (no
// vertex buffers); embedded textures are made on a headless GL context.
//
// Seeds: descriptions written with fixtures::writePropertyListFixture from the keys the tests use, in both
// formats; gravity and radius mode; with "textureImageData" as base64 of gzip and of zlib PNG bytes.
#include <cstddef>
#include <cstdint>

#include "engine/CCParticleSystem.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"
#include "platform/gl/GLContext.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static platform::Ref<platform::GLContext> context = [] {
        auto made = platform::GLContext::make();
        if (made) platform::GLContext::setCurrentContext(made.get());
        return made;
    }();
    platform::LogCapture quiet;
    platform::Value description = platform::readPropertyList(data, size);
    if (!description.isDictionary()) return 0;
    auto emitter = platform::make<CCParticleSystem>();
    if (!emitter->initWithDictionary(description)) return 0;
    for (int i = 0; i < 4; ++i)
        emitter->update(1.0f / 60);
    // The scheduler holds a scheduled emitter.
    emitter->unscheduleUpdate();
    return 0;
}
