/*
 * Exercises the post and comment text-entry screens built on FacebookInputScreen. Each screen
 * slides in over its box image, and the keyboard comes up once the half-second slide ends. Return
 * sends one REST request carrying the id and the text, and the view leaves half a second later.
 * Posts can carry an optional viral-link attachment, a successful answer reaches the delegate, and
 * a second send replaces the request in flight. FromLayout supplies the views an interface file
 * would, and open attaches a screen as its owner would. run advances the manual clock and runs the
 * main loop once, so timed steps land at exact moments; restCalls counts requests to the loopback
 * server's REST path.
 */
#include "social/FacebookInputScreen.h"

#include <gtest/gtest.h>

#include <functional>
#include <type_traits>

#include "platform/ui/Image.h"
#include "platform/net/Reachability.h"
#include "platform/ui/Window.h"
#include "social/FBDialog.h"
#include "social/FacebookCommentsInputViewController.h"
#include "social/FacebookPostModalController.h"
#include "tests/social/FacebookTesting.h"
#include "tests/social/ThrottledWait.h"
#include "tools/assetgen/images/FacebookImages.h"

namespace facebook_input_screen_test {

using fixtures::LoopbackAnswer;
using platform::make;
using platform::Ref;
using platform::Value;

// Records each delegate call with its value, e.g. "post 111_9", so the exact answers can be
// compared.
struct InputListener : platform::Object, FacebookPostModalDelegate, FacebookCommentsInputDelegate {
    void FacebookPostInputSuceess(const Value& v) override { events.push_back("post " + v.stringValue()); }
    void FacebookCommentsInputSuceess(const Value& v) override {
        events.push_back("comment " + v.stringValue());
    }
    std::vector<std::string> events;
};

// The views an interface file would give the screen: a text entry over its box.
template <class Screen> struct FromLayout : Screen {
    // The text view's delegate is the screen itself, which is how the return key reaches it; the
    // box and text view are attached before setView.
    void loadView() override {
        Ref<platform::View> root = platform::makeView<platform::View>(platform::makeRect(0, 0, 320, 480));
        Ref<platform::ImageView> box =
            platform::makeView<platform::ImageView>(platform::makeRect(10, 20, 300, 140));
        Ref<platform::TextView> text =
            platform::makeView<platform::TextView>(platform::makeRect(20, 30, 280, 120));
        root->addSubview(box.get());
        root->addSubview(text.get());
        text->setDelegate(this);
        this->setMessageBackground(box.get());
        this->setMessage(text.get());
        this->setView(root.get());
    }
};

// The app name and link pairs only matter once the viral-link setting is on.
const std::vector<std::string> kConfig = {"facebook.apiKey=KEY", "facebook.apiSecret=SECRET",
                                          "facebook.sessionProxy=", "app.iTunesName=Park Dash",
                                          "app.iTunesHref=http://store.example/app"};

class FacebookInputScreenTest : public FacebookLayerTest {
protected:
    void SetUp() override {
        FacebookLayerTest::SetUp();
        assetgen::Output out(sandbox.bundle());
        assetgen::writeFacebookLayerImages(out);
        ASSERT_TRUE(out.ok());
        // The network is marked reachable, so the screens are able to send.
        reachability->setAddressFlags("0.0.0.0", platform::kReachabilityFlagReachable);
        platform::ReachabilitySource::install(reachability);
        configure(kConfig);
        // Resetting the stream cache before and after each test keeps one test's cached state out
        // of the next.
        FacebookStream::resetCache();
        window = platform::makeView<platform::Window>(platform::makeRect(0, 0, 320, 480));
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        // The subview list is copied first because removing a view changes the window's own list.
        for (const auto& view : std::vector<Ref<platform::View>>(window->subviews()))
            view->removeFromSuperview();
        window = nullptr;
        FacebookStream::resetCache();
        platform::ReachabilitySource::install(nullptr);
        FacebookLayerTest::TearDown();
    }
    // The owner's part: ids, delegate, the view added to its own; then the slide-in runs out.
    template <class Screen> Ref<Screen> open(const std::string& id) {
        Ref<Screen> screen = make<FromLayout<Screen>>();
        // if constexpr picks the setter at compile time: the post screen takes a target id and the
        // comment screen a post id, and the other branch is not compiled for that type.
        if constexpr (std::is_same_v<Screen, FacebookPostModalController>)
            screen->setTargetId(id);
        else
            screen->setPostId(id);
        screen->setDelegate(listener.get());
        // Adding the view to the window is what starts the slide-in; the first test finds its
        // animation right after open.
        window->addSubview(screen->view());
        return screen;
    }
    void run(double seconds) {
        clock.advance(seconds);
        platform::RunLoop::main().runOnce();
    }
    size_t restCalls() const {
        size_t n = 0;
        for (const auto& request : server.requests())
            n += request.path.rfind("/restserver.php", 0) == 0;
        return n;
    }
    void type(FacebookInputScreen* screen, const std::string& text) {
        screen->message()->insertText(text);
        // Text goes in first, then return sends it; the send test checks that the return itself is
        // not typed.
        screen->message()->returnKey();
    }

    Ref<platform::FakeReachabilitySource> reachability = make<platform::FakeReachabilitySource>();
    Ref<InputListener> listener = make<InputListener>();
    Ref<platform::Window> window;
};

TEST_F(FacebookInputScreenTest, TheScreenSlidesInOverItsBoxAndTheKeyboardComesUpOnceItIsInPlace) {
    Ref<FacebookPostModalController> screen = open<FacebookPostModalController>("111");
    Ref<platform::Image> box = FBDialog::bundleImage(FacebookInputScreen::kBoxImage);
    ASSERT_TRUE(box);
    ASSERT_TRUE(screen->messageBackground()->image());
    EXPECT_EQ(screen->messageBackground()->image()->pngRepresentation(), box->pngRepresentation());

    const auto keys = screen->view()->layer()->animationKeys();
    // Exactly one animation: a push from the top lasting 0.5 seconds with ease-in-ease-out timing.
    ASSERT_EQ(keys.size(), 1u);
    auto* transition = dynamic_cast<platform::Transition*>(screen->view()->layer()->animationForKey(keys[0]));
    ASSERT_TRUE(transition);
    EXPECT_EQ(transition->type(), platform::kTransitionPush);
    EXPECT_EQ(transition->subtype(), platform::kTransitionFromTop);
    EXPECT_DOUBLE_EQ(transition->duration(), 0.5);
    EXPECT_EQ(transition->timingFunction(), platform::kMediaTimingFunctionEaseInEaseOut);

    // The text view becomes first responder only once more than 0.5 seconds have run, not at 0.49.
    run(0.49);
    EXPECT_FALSE(screen->message()->isFirstResponder());
    run(0.02);
    EXPECT_TRUE(screen->message()->isFirstResponder());
}

TEST_F(FacebookInputScreenTest, ReturnWithTextSendsOnceAndTheViewGoesHalfASecondLater) {
    struct Case {
        bool post;
        const char* method;
        std::vector<std::pair<const char*, const char*>> params;
    };
    // Posts go to Stream.publish with target_id and message; comments go to Stream.addComment with
    // post_id and comment.
    const Case cases[] = {
        {true,
         "facebook.Stream.publish",
         {{"target_id", "111"}, {"message", "hello park"}, {"fn", "addStream"}}},
        {false,
         "facebook.Stream.addComment",
         {{"post_id", "111"}, {"comment", "hello park"}, {"fn", "addComment"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        logs.clear();
        Ref<FacebookInputScreen> screen;
        if (c.post)
            screen = open<FacebookPostModalController>("111");
        else
            screen = open<FacebookCommentsInputViewController>("111");
        // Half a second lets the slide-in finish before typing.
        run(0.5);
        const platform::Point before = screen->view()->center();
        const size_t callsBefore = restCalls();
        type(screen.get(), "hello park");
        EXPECT_EQ(screen->message()->text(), "hello park") << "the return key is not typed";
        EXPECT_FALSE(screen->message()->isFirstResponder());
        ASSERT_TRUE(screen->fbStream());
        FBRequest* request = screen->fbStream()->fbRequest();
        ASSERT_TRUE(request);
        EXPECT_EQ(request->method(), c.method);
        for (const auto& [name, value] : c.params)
            EXPECT_EQ(request->params()[name].stringValue(), value) << name;
        EXPECT_FALSE(request->params().contains("attachment"));
        EXPECT_TRUE(logs.contains("sending hello park"));
        // On send, the view moves down by 480, the window's height, and it is removed from the
        // window only after another 0.5 seconds.
        EXPECT_FLOAT_EQ(screen->view()->center().y, before.y + 480);

        run(0.49);
        EXPECT_EQ(screen->view()->superview(), window.get());
        run(0.02);
        EXPECT_EQ(screen->view()->superview(), nullptr);
        // Sent once: the one call reaches the server.
        ASSERT_TRUE(test::runPastThrottle(clock, [&] { return restCalls() > callsBefore; }));
        run(1);
        EXPECT_EQ(restCalls(), callsBefore + 1);
    }
}

TEST_F(FacebookInputScreenTest, ReturnOnEmptyTextClosesWithoutARequest) {
    Ref<FacebookCommentsInputViewController> screen = open<FacebookCommentsInputViewController>("111");
    run(0.5);
    // Return with no text makes no stream client, dismisses the keyboard and closes the view after
    // 0.5 seconds.
    screen->message()->returnKey();
    EXPECT_FALSE(screen->fbStream());
    EXPECT_FALSE(screen->message()->isFirstResponder());
    run(0.5);
    EXPECT_EQ(screen->view()->superview(), nullptr);
}

TEST_F(FacebookInputScreenTest, TheViralLinkSettingAddsPostedViaToPostsOnly) {
    // Destroying the configuration lets configure install one that includes the extra pair.
    QuibConfig::destroySingleton();
    std::vector<std::string> pairs = kConfig;
    pairs.push_back("facebook.attachViralLink=true");
    configure(pairs);
    Ref<FacebookPostModalController> post = open<FacebookPostModalController>("111");
    run(0.5);
    type(post.get(), "hi");
    ASSERT_TRUE(post->fbStream() && post->fbStream()->fbRequest());
    // The attachment is JSON built from app.iTunesName and app.iTunesHref.
    EXPECT_EQ(
        post->fbStream()->fbRequest()->params()["attachment"].stringValue(),
        "{\"properties\":{\"Posted via\":{\"text\":\"Park Dash\",\"href\":\"http://store.example/app\"}}}");

    Ref<FacebookCommentsInputViewController> comment = open<FacebookCommentsInputViewController>("111");
    run(0.5);
    type(comment.get(), "hi");
    ASSERT_TRUE(comment->fbStream() && comment->fbStream()->fbRequest());
    EXPECT_FALSE(comment->fbStream()->fbRequest()->params().contains("attachment"));
    EXPECT_FALSE(comment->fbStream()->fbRequest()->params().contains("properties"));
}

TEST_F(FacebookInputScreenTest, TheAnswerReachesTheDelegateWhileTheScreenLivesAndFailuresNobody) {
    // The publish answer's body, 111_9, is what the post delegate receives.
    server.answer("POST", "/restserver.php",
                  LoopbackAnswer::text("<stream_publish_response>111_9</stream_publish_response>"));
    Ref<FacebookPostModalController> screen = open<FacebookPostModalController>("111");
    run(0.5);
    type(screen.get(), "hi");
    // The stream client lets go of its request once the answer is handled, which marks the point
    // to check the delegate.
    ASSERT_TRUE(test::runPastThrottle(clock, [&] { return !screen->fbStream()->fbRequest(); }));
    EXPECT_EQ(listener->events, std::vector<std::string>{"post 111_9"});

    // A failure is the stream client's to explain; the screen's delegate hears nothing.
    listener->events.clear();
    server.answer("POST", "/restserver.php",
                  LoopbackAnswer::text("<error_response><error_code>1</error_code><error_msg>x</error_msg>"
                                       "</error_response>"));
    Ref<FacebookCommentsInputViewController> comment = open<FacebookCommentsInputViewController>("111");
    run(0.5);
    type(comment.get(), "hi");
    ASSERT_TRUE(test::runPastThrottle(clock, [&] { return !comment->fbStream()->fbRequest(); }));
    // An error answer reaches the stream client only; the comment screen's delegate is not called.
    EXPECT_TRUE(listener->events.empty());
}

TEST_F(FacebookInputScreenTest, ASecondSendFromTheSameScreenReplacesTheFirstRequest) {
    Ref<FacebookPostModalController> screen = open<FacebookPostModalController>("111");
    run(0.5);
    screen->message()->setText("one");
    // The send button handler is called directly with no sender.
    screen->sendButtonOnPressed(nullptr);
    Ref<FacebookStream> stream(screen->fbStream());
    // The first request is held so its address cannot be reused by the second, which keeps the
    // inequality check meaningful.
    Ref<FBRequest> first(stream->fbRequest());
    screen->message()->setText("two");
    screen->sendButtonOnPressed(nullptr);
    // The second send reuses the stream client and replaces only its request, which now carries
    // the new text.
    EXPECT_EQ(screen->fbStream(), stream.get()) << "one stream client per screen";
    ASSERT_TRUE(stream->fbRequest());
    EXPECT_NE(stream->fbRequest(), first.get());
    EXPECT_EQ(stream->fbRequest()->params()["message"].stringValue(), "two");
}

} // namespace facebook_input_screen_test
