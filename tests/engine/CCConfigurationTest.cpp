/*
 * Tests CCConfiguration: how it packs a system version string, how it matches GL extension names,
 * and the singleton's view of the current GL context and device. It also checks that a second
 * instance is refused and how the loading bundle falls back to the main bundle. The fixture is
 * TextureTest, whose sandbox supplies the main bundle path. The singleton reads GL limits from
 * whatever context is current; when none is current the limits read 0, and they are filled in once
 * a context is current.
 */
#include "engine/CCConfiguration.h"

#include <gtest/gtest.h>

#include "platform/foundation/Exception.h"
#include "tests/engine/TextureTestSupport.h"

namespace cc_configuration_test {

using ConfigurationTest = TextureTest;

TEST(CCConfigurationVersion, PacksOneBytePerComponent) {
    struct Case {
        const char* version;
        uint32_t encoded;
    } cases[] = {
        {"4.3", 0x04030000},   {"3.1.3", 0x03010300},   {"4.2.1", 0x04020100},     {"4.1", 0x04010000},
        {"5", 0x05000000},     {"1.2.3.4", 0x01020304}, {"1.2.3.4.5", 0x01020304}, {"", 0},
        {"4.2b1", 0x04020000}, {"4.300", 0x04FF0000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CCConfiguration::encodeSystemVersion(c.version), c.encoded) << c.version;
}

TEST(CCConfigurationExtensions, MatchWholeBlankSeparatedWords) {
    const char* list = "GL_OES_framebuffer_object GL_EXT_discard_framebuffer GL_OES_rgb8_rgba8";
    EXPECT_TRUE(CCConfiguration::extensionListContains(list, "GL_OES_framebuffer_object"));
    EXPECT_TRUE(CCConfiguration::extensionListContains(list, "GL_EXT_discard_framebuffer"));
    EXPECT_TRUE(CCConfiguration::extensionListContains(list, "GL_OES_rgb8_rgba8"));
    // Matching needs a whole blank-separated word: a prefix or a suffix of a listed name does not
    // count, nor does an empty name or an empty list.
    EXPECT_FALSE(CCConfiguration::extensionListContains(list, "GL_OES_framebuffer"));
    EXPECT_FALSE(CCConfiguration::extensionListContains(list, "OES_rgb8_rgba8"));
    EXPECT_FALSE(CCConfiguration::extensionListContains(list, ""));
    EXPECT_FALSE(CCConfiguration::extensionListContains("", "GL_OES_rgb8_rgba8"));
}

TEST_F(ConfigurationTest, ReadsTheCurrentContextAndTheDevice) {
    platform::Device::currentDevice()->setSystemVersion("3.1.3");
    CCConfiguration* configuration = CCConfiguration::sharedConfiguration();
    // sharedConfiguration returns the same object every time.
    EXPECT_EQ(configuration, CCConfiguration::sharedConfiguration());
    // The 3.1.3 set on the device just before shows up packed as in the table above.
    EXPECT_EQ(configuration->iOSVersion(), 0x03010300u);

    GLint maxSize = 0, depth = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    glGetIntegerv(GL_MAX_MODELVIEW_STACK_DEPTH, &depth);
    EXPECT_GT(maxSize, 0);
    EXPECT_EQ(configuration->maxTextureSize(), maxSize);
    EXPECT_EQ(configuration->maxModelviewStackDepth(), depth);

    // A present extension counts; a prefix of it does not.
    std::string extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    // The first word of the live extension string, so the test holds on any GL driver.
    std::string first = extensions.substr(0, extensions.find(' '));
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(configuration->checkForGLExtension(first));
    // The same name minus its last character is a prefix and must not match.
    EXPECT_FALSE(configuration->checkForGLExtension(first.substr(0, first.size() - 1)));
    // Mesa has no PVRTC.
    EXPECT_FALSE(configuration->supportsPVRTC());
}

TEST_F(ConfigurationTest, MadeWithoutAContextReadsGLOnceOneIsCurrent) {
    // With no current context, the configuration reads a maximum texture size of 0.
    ASSERT_TRUE(platform::GLContext::setCurrentContext(nullptr));
    EXPECT_EQ(CCConfiguration::sharedConfiguration()->maxTextureSize(), 0);
    ASSERT_NE(test::headlessGL(), nullptr);
    // Once headlessGL makes a context current, the same singleton reports a real size.
    EXPECT_GT(CCConfiguration::sharedConfiguration()->maxTextureSize(), 0);
}

TEST_F(ConfigurationTest, RefusesASecondInstance) {
    CCConfiguration::sharedConfiguration();
    try {
        (void)new CCConfiguration();
        FAIL() << "a second configuration was made";
    } catch (const platform::AssertionFailure& failure) {
        EXPECT_EQ(failure.message(), "Attempted to allocate a second instance of a singleton.");
        EXPECT_EQ(failure.unit(), "engine/CCConfiguration");
    }
}

TEST_F(ConfigurationTest, LoadingBundleIsTheMainBundleUntilSet) {
    CCConfiguration* configuration = CCConfiguration::sharedConfiguration();
    EXPECT_EQ(configuration->loadingBundle()->bundlePath(), sandbox_.bundle());
    auto other = platform::make<platform::Bundle>("/somewhere/else");
    configuration->setLoadingBundle(other.get());
    EXPECT_EQ(configuration->loadingBundle().get(), other.get());
    // Setting null falls back to the main bundle.
    configuration->setLoadingBundle(nullptr);
    EXPECT_EQ(configuration->loadingBundle()->bundlePath(), sandbox_.bundle());
}

} // namespace cc_configuration_test
