// A styled text's images over the loopback network: the memory cache answers at once, the request queue
// later; failures keep the default image; a document may go away while its loads are in flight.
#include <gtest/gtest.h>

#include "tests/support/ImageFixtures.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TempSandbox.h"
#include "tests/uitoolkit/ToolkitQueueFixture.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Application.h"
#include "uitoolkit/network/TTURLCache.h"
#include "uitoolkit/network/TTURLRequestQueue.h"
#include "uitoolkit/style/TTStyledImageNode.h"
#include "uitoolkit/style/TTStyledText.h"

namespace tt_styled_text_image_load_test {

using fixtures::LoopbackAnswer;
using platform::Ref;

// Counts styledTextNeedsDisplay calls, so a test can see when the document asked to be redrawn.
struct Viewer : platform::Object, TTStyledTextDelegate {
    void styledTextNeedsDisplay(TTStyledText*) override { ++calls; }
    int calls = 0;
};

// Every byte is 0xFF, giving opaque white with 4 bytes per pixel.
Ref<platform::Image> solidImage(int width, int height) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4, 0xFF);
    return platform::Image::imageWithPixels(std::move(pixels), width, height,
                                            platform::ImagePixelFormat::RGBA8);
}

class TTStyledTextImageLoadTest : public ToolkitQueueFixture {
protected:
    // The image nodes of a document of images only, in order.
    static std::vector<TTStyledImageNode*> images(TTStyledText* text) {
        std::vector<TTStyledImageNode*> out;
        // Casts every top-level sibling, which holds only for documents made of images alone.
        for (TTStyledNode* node = text->rootNode(); node; node = node->nextSibling())
            out.push_back(static_cast<TTStyledImageNode*>(node));
        return out;
    }
    // PNG bytes of a solid red square with the given side, returned as a string for a server
    // answer.
    std::string png(int side) {
        auto bytes = fixtures::makePNG(side, side, fixtures::solid({255, 0, 0, 255}));
        return std::string(bytes.begin(), bytes.end());
    }

    fixtures::TempSandbox sandbox;
    platform::LogCapture log;
    fixtures::LoopbackServer server;
    // runUntil turns this loop to deliver queued loads and their callbacks, up to the limit each
    // call gives.
    platform::RunLoop& loop = platform::RunLoop::main();
};

TEST_F(TTStyledTextImageLoadTest, CachedImagesAtOnceAndLoadedImagesOnArrival) {
    LoopbackAnswer answer = LoopbackAnswer::text(png(6));
    answer.contentType = "image/png";
    // The server answers /far.png with a 6 x 6 PNG.
    server.answer("GET", "/far.png", answer);
    auto text = TTStyledText::textFromXHTML("<img src=\"" + server.url("/far.png") +
                                            "\"/><img src=\"http://cached.invalid/near.png\"/>");
    ASSERT_TRUE(text);
    text->layoutIfNeeded();
    // Cached after the layout listed both as waiting.
    TTURLCache::sharedCache()->storeImage(solidImage(4, 4).get(), "http://cached.invalid/near.png");

    auto viewer = platform::make<Viewer>();
    text->setDelegate(viewer.get());
    // Setting the delegate already yields one call, and afterwards the cached image is in place
    // while the far one is not.
    EXPECT_EQ(viewer->calls, 1);
    auto nodes = images(text.get());
    EXPECT_FALSE(nodes[0]->image());
    EXPECT_TRUE(nodes[1]->image());

    // The far image's arrival brings the second call.
    ASSERT_TRUE(loop.runUntil([&] { return viewer->calls == 2; }, 30));
    ASSERT_TRUE(nodes[0]->image());
    EXPECT_EQ(nodes[0]->image()->size(), (platform::Size{6, 6}));
    // Only one request reaches the server, because the cached image never went to the network.
    EXPECT_EQ(server.requests().size(), 1u);

    // An arrived image is drawn in the frame its node had: 0 x 0 until the next layout.
    ASSERT_TRUE(text->getFrameForNode(nodes[0]));
    EXPECT_EQ(text->getFrameForNode(nodes[0])->bounds().size, (platform::Size{0, 0}));
    text->setNeedsLayout();
    text->layoutIfNeeded();
    EXPECT_EQ(text->getFrameForNode(nodes[0])->bounds().size, (platform::Size{6, 6}));
    EXPECT_EQ(text->getFrameForNode(nodes[1])->bounds().size, (platform::Size{4, 4}));
    // The relayout triggers no further display call.
    EXPECT_EQ(viewer->calls, 2);
}

TEST_F(TTStyledTextImageLoadTest, AFailedLoadKeepsTheDefaultImage) {
    auto text = TTStyledText::textFromXHTML("<img src=\"" + server.url("/missing.png") + "\" width=\"8\"/>");
    ASSERT_TRUE(text);
    auto node = images(text.get())[0];
    auto fallback = solidImage(2, 2);
    node->setDefaultImage(fallback.get());
    text->layoutIfNeeded();
    auto viewer = platform::make<Viewer>();
    text->setDelegate(viewer.get());
    TTURLRequestQueue* queue = TTURLRequestQueue::mainQueue();
    // Waiting until the request has come in and the queue is idle means the failure has been fully
    // handled before the checks.
    ASSERT_TRUE(
        loop.runUntil([&] { return server.requests().size() == 1 && queue->totalLoading() == 0; }, 30));
    // A failed load brings no display call, leaves image null and keeps the default image set
    // earlier.
    EXPECT_EQ(viewer->calls, 0);
    EXPECT_FALSE(node->image());
    EXPECT_EQ(node->defaultImage(), fallback.get());
}

TEST_F(TTStyledTextImageLoadTest, ADocumentFreedMidLoadHearsNothing) {
    LoopbackAnswer answer = LoopbackAnswer::text(png(3));
    answer.contentType = "image/png";
    // held() keeps the answer back until server.release() below, so the load stays in flight.
    server.answer("GET", "/slow.png", std::move(answer).held());
    auto viewer = platform::make<Viewer>();
    {
        auto text = TTStyledText::textFromXHTML("<img src=\"" + server.url("/slow.png") + "\"/>");
        ASSERT_TRUE(text);
        text->layoutIfNeeded();
        text->setDelegate(viewer.get());
        ASSERT_TRUE(loop.runUntil([&] { return server.requests().size() == 1; }, 30));
    }
    server.release();
    TTURLRequestQueue* queue = TTURLRequestQueue::mainQueue();
    // The wait's result is ignored; what matters is that the viewer never hears from the freed
    // document.
    loop.runUntil([&] { return queue->totalLoading() == 0; }, 5);
    EXPECT_EQ(viewer->calls, 0);
}

} // namespace tt_styled_text_image_load_test
