/*
 * Checks the view that embeds a video player in an HTML page. It covers the page built from a URL
 * path at the view's size, the blank page for an empty path, and a layout pass that logs no
 * script-engine complaint. The page markup is compared whole, so any change to its text has to be
 * made in this test as well.
 */
#include "uitoolkit/ui/TTYouTubeView.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/foundation/Log.h"
#include "tests/support/TouchDriver.h"

namespace tt_you_tube_view_test {

using namespace platform;

using TTYouTubeViewTest = test::UITest;

TEST_F(TTYouTubeViewTest, ThePlayerPageIsSizedToTheView) {
    const std::string path = "http://www.youtube.com/v/abc123&hl=en";
    Ref<TTYouTubeView> video = make<TTYouTubeView>();
    ASSERT_TRUE(video->initWithURLPath(path));
    // A new view gets a 140 by 105 frame, and those numbers reappear as the viewport width and the
    // object and embed sizes in the page.
    EXPECT_EQ(video->frame(), makeRect(0, 0, 140, 105));
    EXPECT_EQ(video->urlPath(), path);
    EXPECT_EQ(
        video->pageHTML(),
        "<html><head><meta name=\"viewport\" content=\"initial-scale=1.0, user-scalable=no, width=140\"/>"
        "</head><body style=\"background:#fff;margin-top:0px;margin-left:0px\"><div><object width=\"140\" "
        "height=\"105\"><param name=\"movie\" value=\"http://www.youtube.com/v/abc123&hl=en\"></param>"
        "<param name=\"wmode\"value=\"transparent\"></param><embed id=\"yt\" "
        "src=\"http://www.youtube.com/v/abc123&hl=en\" type=\"application/x-shockwave-flash\""
        "wmode=\"transparent\" width=\"140\" height=\"105\"></embed></object></div></body></html>");
    ASSERT_TRUE(video->request());
    // The view's own request stays about:blank.
    EXPECT_EQ(video->request()->url(), "about:blank");
    EXPECT_EQ(video->text(), "") << "the player shows no text";

    // A path with a percent sign is page text, not a format; the sizes follow the view.
    video->setFrame(makeRect(0, 0, 320.4f, 240));
    video->setUrlPath("http://v.test/a%20b%d");
    EXPECT_NE(video->pageHTML().find("width=320\"/>"), std::string::npos);
    EXPECT_NE(video->pageHTML().find("value=\"http://v.test/a%20b%d\""), std::string::npos);
    EXPECT_NE(video->pageHTML().find("width=\"320\" height=\"240\"></embed>"), std::string::npos);
    // A non-empty path never produces the &nbsp; blank page.
    EXPECT_EQ(video->pageHTML().find("&nbsp;"), std::string::npos);
}

TEST_F(TTYouTubeViewTest, WithoutAPathThePageIsBlank) {
    Ref<TTYouTubeView> video = make<TTYouTubeView>();
    ASSERT_TRUE(video->initWithURLPath(""));
    EXPECT_EQ(video->pageHTML(), "&nbsp;");
    // The blank page's text is a single no-break space, the two UTF-8 bytes C2 A0, and the page
    // has no links.
    EXPECT_EQ(video->text(), "\xC2\xA0");
    EXPECT_EQ(video->links().size(), 0u);
}

TEST_F(TTYouTubeViewTest, LayingOutSizesThePlayerQuietly) {
    Ref<TTYouTubeView> video = make<TTYouTubeView>();
    video->initWithURLPath("http://www.youtube.com/v/abc123");
    // The capture starts after init, so only messages from the layout pass are checked.
    LogCapture log;
    video->setNeedsLayout();
    video->layoutIfNeeded();
    EXPECT_FALSE(log.contains("no script engine"));
}

} // namespace tt_you_tube_view_test
