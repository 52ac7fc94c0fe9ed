// What the GL ES implementation and the operating system offer, read once: the texture size limit, the
// model-view stack depth, four extension flags, the OS version as one number, and the bundle resources are
// loaded from.
//
// Threads: the shared configuration is made on first use, under a lock, and reads the GL context that is
// current on the calling thread (the main context, once the GL view has made it current). When no context
// is current then (the path rules can be asked first), the GL values stay 0 until a later
// `sharedConfiguration` finds one current. Afterwards the values are only read, from any thread (the
// texture loader reads `iOSVersion` and `loadingBundle`).
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Object.h"

class CCConfiguration : public platform::Object {
public:
    // Made on first use; a GL context must be current then. The answer is borrowed: the configuration
    // lives until it is purged.
    static CCConfiguration* sharedConfiguration();
    // Releases the shared configuration; the next `sharedConfiguration` reads GL and the device again
    // (tests, or after the GL view changed its context).
    static void purgeSharedConfiguration();

    // Asserts when the shared configuration exists: there is one.
    CCConfiguration();
    CCConfiguration(const CCConfiguration&) = delete;
    CCConfiguration& operator=(const CCConfiguration&) = delete;
    ~CCConfiguration() override;

    // Reads the device's system version and the current context's limits and extensions.
    bool init();

    // The bundle resources are searched in. Until one is set, the main bundle as it is at the moment of
    // asking (tests point the main bundle at a fresh folder).
    platform::Ref<platform::Bundle> loadingBundle() const;
    // Null returns to the main bundle.
    void setLoadingBundle(platform::Bundle* bundle);

    int32_t maxTextureSize() const { return maxTextureSize_; }
    int32_t maxModelviewStackDepth() const { return maxModelviewStackDepth_; }
    bool supportsPVRTC() const { return supportsPVRTC_; }
    bool supportsNPOT() const { return supportsNPOT_; }
    bool supportsBGRA8888() const { return supportsBGRA8888_; }
    bool supportsDiscardFramebuffer() const { return supportsDiscardFramebuffer_; }
    // One byte per version component: 4.2.1 is 0x04020100.
    uint32_t iOSVersion() const { return iOSVersion_; }

    // True when the extension string read at creation holds `name` as a whole blank-separated word.
    bool checkForGLExtension(std::string_view name) const;
    // The same test on any extension list.
    static bool extensionListContains(std::string_view extensions, std::string_view name);
    // "4.2.1" -> 0x04020100; components beyond the fourth do not count.
    static uint32_t encodeSystemVersion(std::string_view version);

private:
    void readGL();

    bool glRead_ = false;
    mutable std::mutex bundleMutex_;
    platform::Ref<platform::Bundle> loadingBundle_;
    int32_t maxTextureSize_ = 0;
    int32_t maxModelviewStackDepth_ = 0;
    bool supportsPVRTC_ = false;
    bool supportsNPOT_ = false;
    bool supportsBGRA8888_ = false;
    bool supportsDiscardFramebuffer_ = false;
    uint32_t iOSVersion_ = 0;
    std::string glExtensions_;
};
