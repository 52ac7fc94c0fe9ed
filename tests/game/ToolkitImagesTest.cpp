// The toolkit's pictures in the generated bundle, as the default style sheet reaches them.
#include "tools/assetgen/images/ToolkitImages.h"

#include <gtest/gtest.h>

#include "tests/game/GeneratedBundle.h"
#include "uitoolkit/network/TTURLCache.h"
#include "uitoolkit/style/TTDefaultStyleSheet.h"
#include "uitoolkit/style/TTImageStyle.h"

namespace toolkit_images_test {

class ToolkitImagesTest : public test::GeneratedBundleFixture {
protected:
    void SetUp() override {
        GeneratedBundleFixture::SetUp();
        // Purges the shared URL caches before and after each test, so images cached by another
        // test are never served here and this test's images do not outlive it.
        TTURLCache::purgeSharedCaches();
    }
    void TearDown() override {
        TTURLCache::purgeSharedCaches();
        GeneratedBundleFixture::TearDown();
    }
};

TEST_F(ToolkitImagesTest, TheDefaultSheetFindsTheRefreshArrowAndTheOverflowMarkers) {
    platform::Ref<TTDefaultStyleSheet> sheet = platform::make<TTDefaultStyleSheet>();
    platform::Ref<platform::Image> arrow = sheet->tableRefreshHeaderArrowImage();
    ASSERT_TRUE(arrow);
    // The arrow is expected at 26 × 52.
    EXPECT_EQ(arrow->size(), (platform::Size{26, 52}));
    for (const char* name : {"tabOverflowLeft", "tabOverflowRight"}) {
        SCOPED_TRACE(name);
        // styleWithSelector returns a general style. The dynamic_cast gives null when it is not an
        // image style, and the next line fails the test in that case.
        auto* style = dynamic_cast<TTImageStyle*>(sheet->styleWithSelector(name).get());
        ASSERT_TRUE(style);
        ASSERT_TRUE(style->image());
        EXPECT_EQ(style->image()->size(), (platform::Size{18, 40}));
    }
}

} // namespace toolkit_images_test
