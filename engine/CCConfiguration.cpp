/*
 * The process-wide configuration is kept in a lasting shared slot and made on the first
 * sharedConfiguration call. init reads the system version, and it reads the GL limits and
 * extension flags through readGL when a context is current. Otherwise each later
 * sharedConfiguration tries again under gReadGLMutex until it finds a context current. Extension
 * lookups split the stored extension string at blanks, and the version string is packed one byte
 * per component.
 */
#include "engine/CCConfiguration.h"

#include <algorithm>

#include "platform/foundation/Exception.h"
#include "platform/foundation/SharedInstance.h"
#include "platform/gl/GLContext.h"
#include "platform/gl/GLES.h"
#include "platform/ui/Device.h"

namespace {
platform::SharedInstance<CCConfiguration>& sharedSlot() {
    return platform::SharedInstance<CCConfiguration>::lasting();
}
// Guards the late reading of the GL limits.
std::mutex gReadGLMutex;
} // namespace

CCConfiguration* CCConfiguration::sharedConfiguration() {
    CCConfiguration* configuration = sharedSlot().get([] {
        platform::Ref<CCConfiguration> made = platform::adopt(new CCConfiguration());
        made->init();
        return made;
    });
    // Made before any GL context: the limits are read once one is current.
    std::lock_guard<std::mutex> lock(gReadGLMutex);
    // readGL sets glRead_ first, so the limits are read at most once, and the lock keeps two
    // threads from both reading them.
    if (!configuration->glRead_ && platform::GLContext::currentContext()) configuration->readGL();
    return configuration;
}

void CCConfiguration::purgeSharedConfiguration() {
    sharedSlot().purge();
}

CCConfiguration::CCConfiguration() {
    PLATFORM_ASSERT(sharedSlot().existing() == nullptr,
                    "Attempted to allocate a second instance of a singleton.");
}

CCConfiguration::~CCConfiguration() = default;

bool CCConfiguration::init() {
    iOSVersion_ = encodeSystemVersion(platform::Device::currentDevice()->systemVersion());
    if (platform::GLContext::currentContext()) readGL();
    return true;
}

void CCConfiguration::readGL() {
    glRead_ = true;
    const auto* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    // glGetString returns null on a GL error; the empty string it becomes makes every extension
    // check false.
    glExtensions_ = extensions ? extensions : "";
    GLint value = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &value);
    maxTextureSize_ = value;
    // Reset before each query: glGetIntegerv leaves its output untouched on error, so a failed
    // query reads 0 rather than the previous limit.
    value = 0;
    glGetIntegerv(GL_MAX_MODELVIEW_STACK_DEPTH, &value);
    maxModelviewStackDepth_ = value;

    supportsPVRTC_ = checkForGLExtension("GL_IMG_texture_compression_pvrtc");
    supportsNPOT_ = checkForGLExtension("GL_APPLE_texture_2D_limited_npot");
    supportsBGRA8888_ = checkForGLExtension("GL_IMG_texture_format_BGRA8888");
    supportsDiscardFramebuffer_ = checkForGLExtension("GL_EXT_discard_framebuffer");
}

platform::Ref<platform::Bundle> CCConfiguration::loadingBundle() const {
    {
        std::lock_guard<std::mutex> lock(bundleMutex_);
        // The lock is released before falling back, and the main bundle is fetched at each call
        // rather than stored.
        if (loadingBundle_) return loadingBundle_;
    }
    return platform::Bundle::main();
}

void CCConfiguration::setLoadingBundle(platform::Bundle* bundle) {
    std::lock_guard<std::mutex> lock(bundleMutex_);
    loadingBundle_.reset(bundle);
}

bool CCConfiguration::checkForGLExtension(std::string_view name) const {
    return extensionListContains(glExtensions_, name);
}

bool CCConfiguration::extensionListContains(std::string_view extensions, std::string_view name) {
    // Without this test, an empty name would match the empty word that two blanks in a row
    // produce.
    if (name.empty()) return false;
    while (!extensions.empty()) {
        size_t blank = extensions.find(' ');
        std::string_view word = extensions.substr(0, blank);
        // Only whole words match: "GL_EXT_a" does not match inside "GL_EXT_ab".
        if (word == name) return true;
        if (blank == std::string_view::npos) break;
        extensions.remove_prefix(blank + 1);
    }
    return false;
}

uint32_t CCConfiguration::encodeSystemVersion(std::string_view version) {
    uint32_t result = 0;
    // The weight starts at the top byte and drops 8 bits per component, reaching 0 after four.
    // "4.2.1" gives 4*0x1000000 + 2*0x10000 + 1*0x100 = 0x04020100.
    uint32_t weight = 0x1000000;
    while (weight != 0) {
        size_t dot = version.find('.');
        // Leading digits count ("3b2" is 3); a component is one byte, so larger ones stop at 255.
        uint32_t value = 0;
        for (char c : version.substr(0, dot)) {
            if (c < '0' || c > '9') break;
            value = std::min<uint32_t>(value * 10 + uint32_t(c - '0'), 255);
        }
        result += value * weight;
        weight >>= 8;
        // With no dot left, this was the last component, and the lower bytes stay 0.
        if (dot == std::string_view::npos) break;
        version.remove_prefix(dot + 1);
    }
    return result;
}
