/*
 * Tests the post sheet: the navigator query fills it, and showing it over a parent view makes the
 * text view first responder and restyles the bars. Cancelling either closes it at once or asks
 * first. The delegate's answer decides whether a post closes the sheet or keeps it with an
 * activity label. The tests also cover the grow and shrink animations to and from an origin, the
 * rendered look, and saving and restoring its state. Each test shares one log between the parent
 * controller and the delegate, so the order of their callbacks can be compared directly.
 */
#include "uitoolkit/ui/TTPostController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "tests/support/RenderFixtures.h"
#include "tests/support/TouchDriver.h"
#include "uitoolkit/network/TTURLRequestQueue.h"
#include "uitoolkit/ui/TTBaseNavigator.h"
#include "uitoolkit/ui/TTScreenMetrics.h"
#include "uitoolkit/ui/TTViewAdditions.h"
#include "uitoolkit/ui/TTViewController.h"

namespace tt_post_controller_test {

using namespace platform;

using Log = std::vector<std::string>;

// Each appear callback calls the base class first and then logs, so the log shows the moment the
// parent is told it is visible again after the sheet closes.
struct Parent : TTViewController {
    std::shared_ptr<Log> log;
    void viewWillAppear(bool animated) override {
        TTViewController::viewWillAppear(animated);
        log->push_back("parent will appear");
    }
    void viewDidAppear(bool animated) override {
        TTViewController::viewDidAppear(animated);
        log->push_back("parent did appear");
    }
};

// Logs every delegate callback into the shared log, and returns answer from
// postControllerWillPostText. answer is true by default, and a test sets it false to refuse a
// post.
struct Delegate : Object, TTPostControllerDelegate, TTPostControllerDelegate::WillPostText {
    explicit Delegate(std::shared_ptr<Log> log) : log(std::move(log)) {}
    bool postControllerWillPostText(TTPostController*, const std::string& text) override {
        log->push_back("will post " + text);
        return answer;
    }
    void postControllerDidPostText(TTPostController*, const std::string& text, Object*) override {
        log->push_back("did post " + text);
    }
    void postControllerDidCancel(TTPostController*) override { log->push_back("cancelled"); }
    std::shared_ptr<Log> log;
    bool answer = true;
};

class TTPostControllerTest : public test::UITest {
protected:
    // The parent's view is put into a key, visible window filling the main screen, so a sheet
    // shown in that view has a window and can take first responder.
    void SetUp() override {
        UITest::SetUp();
        window = makeView<Window>(Screen::mainScreen()->bounds());
        window->makeKeyAndVisible();
        parent = make<Parent>();
        parent->log = log;
        window->addSubview(parent->view());
    }
    void TearDown() override {
        // The fixture drops its references before the garbage collection and the queue purge run,
        // so nothing the fixture held is still held by it when they do.
        post = nullptr;
        parent = nullptr;
        window = nullptr;
        TTViewController::doGarbageCollection();
        TTURLRequestQueue::purgeMainQueue();
        UITest::TearDown();
    }
    // A sheet shown over the parent as the navigator shows popups.
    void show(Value::Dictionary query, bool animated) {
        // The sheet is built from a navigator URL so the query fills it. It is then linked to the
        // parent as popup and super controller, as the navigator links them, before it is shown.
        post = make<TTPostController>();
        post->initWithNavigatorURL("tt://post", query);
        post->setDelegate(delegate.get());
        setPopupViewController(parent.get(), post.get());
        setSuperController(post.get(), parent.get());
        post->showInView(parent->view(), animated);
        runFor(TTPostController::kAnimationDuration);
        // The wait covers the full show animation, and clearing the log afterwards leaves a test
        // only the callbacks that happen once the sheet is settled.
        log->clear();
    }
    void runFor(double seconds) {
        // Advances the test clock by the given seconds and then runs the main loop twice, so
        // timers and animations due by then get to fire.
        clock.advance(seconds);
        RunLoop::main().runOnce();
        RunLoop::main().runOnce();
    }

    // Parent and Delegate push into this one vector, which is how a test sees that "did post"
    // comes before "parent will appear".
    std::shared_ptr<Log> log = std::make_shared<Log>();
    Ref<Delegate> delegate = make<Delegate>(log);
    Ref<Window> window;
    Ref<Parent> parent;
    Ref<TTPostController> post;
};

TEST_F(TTPostControllerTest, TheQueryFillsTheSheetAndShowingMakesItReady) {
    Value::Dictionary query;
    query.set("text", Value("Hello"));
    query.set("title", Value("Comment"));
    // The rect string gives origin {10, 20} and size {30, 40}, so it must come back equal to
    // makeRect(10, 20, 30, 40).
    query.set("originRect", Value("{{10, 20}, {30, 40}}"));
    show(query, false);
    EXPECT_EQ(post->navigationItem()->title(), "Comment");
    EXPECT_EQ(post->originRect(), makeRect(10, 20, 30, 40));
    EXPECT_EQ(post->textView()->text(), "Hello");
    EXPECT_FALSE(post->defaultText()) << "a given text is let go once shown";
    EXPECT_EQ(post->view()->window(), window.get());
    EXPECT_TRUE(post->textView()->isFirstResponder());
    EXPECT_EQ(Application::sharedApplication()->statusBarStyle(), StatusBarStyle::BlackTranslucent);
    EXPECT_EQ(post->navigatorBar()->barStyle(), BarStyle::Black);
    EXPECT_EQ(post->navigationItem()->rightBarButtonItem()->title(), "Done");
    EXPECT_EQ(post->rotatingHeaderView(), post->navigatorBar());
    // Whitespace is trimmed at both ends only, so " \n a b \t" keeps its inner space and gives "a
    // b"; no string at all gives "".
    EXPECT_EQ(TTPostController::stripWhitespace(std::string(" \n a b \t")), "a b");
    EXPECT_EQ(TTPostController::stripWhitespace(std::nullopt), "");
}

TEST_F(TTPostControllerTest, CancelClosesAtOnceOrAsksFirst) {
    // withDefault puts "Draft" into the query as the text, typed replaces whatever the text view
    // holds, and asks says whether cancel must raise the confirmation alert.
    struct Case {
        bool withDefault;
        const char* typed;
        bool asks;
    };
    const Case cases[] = {
        {false, "", false},   {false, " \t ", false}, {true, "", false},
        {false, "new", true}, {true, "", true}, // an unchanged default text still asks
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(i++);
        Value::Dictionary query;
        if (c.withDefault) query.set("text", Value("Draft"));
        show(query, false);
        // Only the last case keeps "Draft" untouched, and it still asks. The third case clears the
        // default to "" and closes at once, and the second shows that whitespace alone counts as
        // empty.
        bool keepDefault = c.withDefault && std::string(c.typed).empty() && c.asks;
        if (!keepDefault) post->textView()->setText(c.typed);
        post->cancel();
        if (c.asks) {
            ASSERT_EQ(AlertView::visibleAlerts().size(), 1u);
            AlertView* alert = AlertView::visibleAlerts()[0];
            EXPECT_EQ(alert->message(), "Are you sure you want to cancel?");
            EXPECT_TRUE(log->empty());
            // Button 1 ("No") leaves the sheet open with nothing logged. The second cancel raises
            // a fresh alert, and its button 0 ("Yes") closes the sheet.
            alert->pressButtonAtIndex(1); // "No"
            EXPECT_TRUE(log->empty());
            post->cancel();
            AlertView::visibleAlerts()[0]->pressButtonAtIndex(0); // "Yes"
        } else {
            EXPECT_TRUE(AlertView::visibleAlerts().empty());
        }
        // Either way the delegate hears "cancelled" at once, but the sheet leaves its superview
        // only after the fade-out has run for the animation duration.
        EXPECT_EQ(log->at(0), "cancelled");
        runFor(TTPostController::kAnimationDuration);
        EXPECT_FALSE(post->view()->superview()) << "faded out and removed";
        // One more second of run loop passes before the next case calls show, which replaces post
        // with a new sheet.
        runFor(1);
    }
}

TEST_F(TTPostControllerTest, ARefusedPostKeepsTheSheetWithTheActivityLabel) {
    show({}, false);
    post->textView()->setText("Hi");
    // With the delegate answering false, only "will post Hi" is logged, no "did post" follows, and
    // the sheet stays on screen.
    delegate->answer = false;
    post->post();
    EXPECT_EQ(*log, Log{"will post Hi"});
    ASSERT_TRUE(post->activityView());
    EXPECT_TRUE(post->view()->superview()) << "still shown";
    EXPECT_TRUE(post->activityView()->isHidden()) << "the base class has no activity title";
    EXPECT_FALSE(post->textView()->isHidden());

    // Showing an activity title swaps the text view for the label and disables Done, and
    // failWithError(nullptr) swaps them back and re-enables it.
    post->showActivity(std::string("Posting..."));
    EXPECT_FALSE(post->activityView()->isHidden());
    EXPECT_EQ(post->activityView()->text(), "Posting...");
    EXPECT_TRUE(post->textView()->isHidden());
    EXPECT_FALSE(post->navigationItem()->rightBarButtonItem()->isEnabled());
    post->failWithError(nullptr);
    EXPECT_TRUE(post->activityView()->isHidden());
    EXPECT_TRUE(post->navigationItem()->rightBarButtonItem()->isEnabled());
    EXPECT_TRUE(AlertView::visibleAlerts().empty()) << "no error title: no alert";
}

TEST_F(TTPostControllerTest, AnAcceptedPostShrinksToAPointThenLetsTheParentAppearAgain) {
    Weak<TTPostController> weak;
    // The sheet is shown animated so that posting also goes through the closing animation.
    show({}, true);
    weak = post.get();
    post->textView()->setText("Hello");
    post->post();
    EXPECT_EQ(*log, Log{"will post Hello"});
    // Posting starts the close at once: the will-post call is logged synchronously and the screen
    // view already holds the near-zero scale. The parent still keeps the sheet as its popup until
    // the animation ends.
    EXPECT_EQ(post->screenView()->transform().a, 0.00001f) << "no origin: it shrinks to a point";
    EXPECT_EQ(popupViewController(parent.get()), post.get());
    // The test drops its own reference, so the weak check shows that the closing path itself lets
    // the sheet go. After the animation the log puts "did post" before the parent's appear calls.
    post = nullptr;
    runFor(TTPostController::kAnimationDuration);
    EXPECT_EQ(*log, (Log{"will post Hello", "did post Hello", "parent will appear", "parent did appear"}));
    EXPECT_EQ(popupViewController(parent.get()), nullptr);
    EXPECT_FALSE(weak.get()) << "nothing holds a closed sheet";
}

TEST_F(TTPostControllerTest, WithoutOriginItGrowsFromAPoint) {
    // Made with plain init and shown directly rather than through show, so it has no query,
    // origin, delegate or popup link.
    post = make<TTPostController>();
    post->init();
    post->showInView(parent->view(), true);
    // With no origin the identity transform is set at once, and the text view stays hidden until
    // the animation duration has passed.
    EXPECT_EQ(post->screenView()->transform(), AffineTransformIdentity) << "the animation's end at once";
    EXPECT_TRUE(post->textView()->isHidden());
    runFor(TTPostController::kAnimationDuration);
    EXPECT_FALSE(post->textView()->isHidden());
    post->dismissPopupViewControllerAnimated(false);
}

TEST_F(TTPostControllerTest, TheSheetDrawsABlackBarOverTheWhiteTextArea) {
    show({}, false);
    // The render is saved, then one pixel 3 in from the left and 3 above the bar's bottom must be
    // black within tolerance 40, and the screen view's centre must be white.
    Ref<Image> image = Renderer::renderView(post->view());
    fixtures::saveRender(image.get(), "tt-post-controller");
    Rect bar = post->navigatorBar()->frame();
    Rect area = post->screenView()->frame();
    EXPECT_TRUE(
        fixtures::near(fixtures::pixelAt(image.get(), 3, int(rectMaxY(bar)) - 3), {0, 0, 0, 255}, 40));
    EXPECT_TRUE(fixtures::near(fixtures::pixelAt(image.get(), int(rectMidX(area)), int(rectMidY(area))),
                               {255, 255, 255, 255}));
    post->dismissPopupViewControllerAnimated(false);
}

TEST_F(TTPostControllerTest, TheOriginViewHidesWhileTheSheetShowsAndItShrinksBackToIt) {
    // This 40 by 30 view at (100, 200), passed under "__target__", becomes the sheet's origin view
    // and is hidden while the sheet shows.
    Ref<View> button = makeView<View>(makeRect(100, 200, 40, 30));
    parent->view()->addSubview(button.get());
    Value::Dictionary query;
    query.set("__target__", Value(button.get()));
    show(query, true);
    EXPECT_EQ(post->originView(), button.get());
    EXPECT_TRUE(button->isHidden());
    // An animated dismissal un-hides the origin at once and sets the screen view's frame to the
    // button's screen frame moved up by the status bar height, the frame it shrinks into.
    post->dismissWithResult(nullptr, true);
    EXPECT_FALSE(button->isHidden());
    Rect target = screenFrame(button.get());
    EXPECT_EQ(post->screenView()->frame(), rectOffset(target, 0, -TTStatusHeight()));
    runFor(TTPostController::kAnimationDuration);
    EXPECT_FALSE(post->originView()) << "let go once closed";
}

TEST_F(TTPostControllerTest, ItsStateIsSavedAndRestored) {
    Value::Dictionary query;
    query.set("title", Value("Reply"));
    show(query, false);
    post->textView()->setText("half written");
    Value state = Value::dictionary();
    // persistView returns true and writes the important flag, the text and the title; the delegate
    // is not written as a string.
    EXPECT_TRUE(post->persistView(state));
    EXPECT_EQ(state[kTTNavigatorImportantKey], Value(true));
    EXPECT_EQ(state["text"].stringValue(), "half written");
    EXPECT_EQ(state["title"].stringValue(), "Reply");
    EXPECT_FALSE(state["delegate"].isString()) << "no navigator knows the delegate";
    post->dismissPopupViewControllerAnimated(false);

    // The restored sheet shows its title right after restoreView, but the saved text reaches the
    // text view only once the sheet is shown, as the query text does.
    auto restored = make<TTPostController>();
    restored->init();
    restored->restoreView(state);
    EXPECT_EQ(restored->navigationItem()->title(), "Reply");
    restored->showInView(parent->view(), false);
    EXPECT_EQ(restored->textView()->text(), "half written");
    restored->dismissPopupViewControllerAnimated(false);
}

} // namespace tt_post_controller_test
