/*
 * Tests the text bar: an editor and a post button in a bar that slides up above the keyboard over
 * a chat controller's view. Delegate logs every callback and answers the will-post question with
 * its answer field. SetUp puts a TTViewController with a Done button in a full-screen window, then
 * inits the bar and sets its delegate. type inserts text into the editor's active field and turns
 * the run loop, so the change notice arrives. runFor advances the test clock and turns the main
 * loop twice, letting timed work such as the slide finish.
 */
#include "uitoolkit/ui/TTTextBarController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "tests/support/TouchDriver.h"
#include "uitoolkit/network/TTURLRequestQueue.h"
#include "uitoolkit/ui/TTScreenMetrics.h"
#include "uitoolkit/ui/TTViewAdditions.h"
#include "uitoolkit/ui/TTViewController.h"

namespace tt_text_bar_controller_test {

using namespace platform;

using Log = std::vector<std::string>;

// Implements the will-post part as well as the base delegate; returning false refuses the post.
struct Delegate : Object, TTTextBarDelegate, TTTextBarDelegate::WillPostText {
    bool textBarWillPostText(TTTextBarController*, const std::string& text) override {
        log.push_back("will post " + text);
        return answer;
    }
    void textBarDidBeginEditing(TTTextBarController*) override { log.push_back("began"); }
    void textBarDidEndEditing(TTTextBarController*) override { log.push_back("ended"); }
    void textBarDidCancel(TTTextBarController*) override { log.push_back("cancelled"); }
    Log log;
    bool answer = true;
};

class TTTextBarControllerTest : public test::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        window = makeView<Window>(Screen::mainScreen()->bounds());
        window->makeKeyAndVisible();
        chat = make<TTViewController>();
        window->addSubview(chat->view());
        done = BarButtonItem::itemWithSystemItem(BarButtonSystemItem::Done);
        chat->navigationItem()->setRightBarButtonItem(done.get());
        bar = make<TTTextBarController>();
        // The bar is made and then init is called, before the delegate is set.
        bar->init();
        bar->setDelegate(delegate.get());
    }
    void TearDown() override {
        bar = nullptr;
        chat = nullptr;
        window = nullptr;
        TTViewController::doGarbageCollection();
        TTURLRequestQueue::purgeMainQueue();
        UITest::TearDown();
    }
    void runFor(double seconds) {
        clock.advance(seconds);
        RunLoop::main().runOnce();
        RunLoop::main().runOnce();
    }
    void type(const std::string& text) {
        // The editor's active field must accept text input; otherwise ASSERT_TRUE fails and type
        // returns without typing.
        auto* input = dynamic_cast<TextInput*>(bar->textEditor()->activeTextField());
        ASSERT_TRUE(input);
        input->insertText(text);
        runFor(0); // the field's change is told on the next turn
    }

    Ref<Delegate> delegate = make<Delegate>();
    Ref<Window> window;
    Ref<TTViewController> chat;
    Ref<BarButtonItem> done;
    Ref<TTTextBarController> bar;
};

// These checks run before the bar is shown. The button sits 5 points from the screen's right edge
// and is 8 points shorter than the editor. The bar and its view are 2 points taller than the
// editor. The view's top is the screen height minus the keyboard height and the editor height.
TEST_F(TTTextBarControllerTest, TheBarSitsAboveTheKeyboardWithItsEditorAndButton) {
    View* view = bar->view();
    Rect screen = TTScreenBounds();
    TTTextEditor* editor = bar->textEditor();
    TTButton* button = bar->postButton();
    EXPECT_EQ(editor->superview(), bar->textBar());
    EXPECT_EQ(button->superview(), bar->textBar());
    EXPECT_EQ(editor->maxNumberOfLines(), 6);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_FLOAT_EQ(right(button), screen.size.width - 5);
    EXPECT_FLOAT_EQ(height(button), height(editor) - 8);
    EXPECT_FLOAT_EQ(height(bar->textBar()), height(editor) + 2);
    EXPECT_FLOAT_EQ(height(view), height(editor) + 2);
    EXPECT_FLOAT_EQ(top(view), screen.size.height - (TTKeyboardHeight() + height(editor)));
}

TEST_F(TTTextBarControllerTest, EditingSlidesTheBarAboveTheKeyboardAndOffersCancel) {
    // Showing the bar starts editing: the keyboard appears and the delegate hears "began".
    bar->showInView(chat->view(), true);
    EXPECT_TRUE(Keyboard::sharedKeyboard()->isVisible());
    EXPECT_EQ(delegate->log, Log{"began"});
    float keyboardTop = rectMinY(Keyboard::sharedKeyboard()->frame());
    EXPECT_NEAR(bottom(bar->view()), keyboardTop - top(chat->view()), 0.5f) << "just above the keyboard";
    // While editing, the chat's Done button is replaced by a system Cancel button.
    BarButtonItem* cancel = chat->navigationItem()->rightBarButtonItem();
    ASSERT_NE(cancel, done.get());
    EXPECT_EQ(cancel->systemItem(), BarButtonSystemItem::Cancel);

    cancel->sendAction(); // nothing written: cancels at once
    EXPECT_EQ(delegate->log, (Log{"began", "cancelled", "ended"}));
    // Ending editing puts Done back and moves the bar so its top is at the bottom edge of the
    // chat's view.
    EXPECT_EQ(chat->navigationItem()->rightBarButtonItem(), done.get());
    EXPECT_FLOAT_EQ(top(bar->view()), height(chat->view())) << "back below the bottom edge";
    // Runs the slide animation to its end before TearDown.
    runFor(TTTextBarController::kAnimationDuration);
}

TEST_F(TTTextBarControllerTest, PostIsOffUntilThereIsTextAndARefusedPostKeepsIt) {
    bar->showInView(chat->view(), false);
    EXPECT_FALSE(bar->postButton()->isEnabled());
    type("Hello");
    EXPECT_TRUE(bar->postButton()->isEnabled());

    // A refused post keeps the text, keeps Post enabled and stays in editing.
    delegate->answer = false;
    bar->post();
    EXPECT_EQ(bar->textEditor()->text(), "Hello");
    EXPECT_TRUE(bar->postButton()->isEnabled());
    EXPECT_TRUE(bar->textEditor()->editing());

    // An accepted post clears the text, disables Post and ends editing; both attempts appear in
    // the log.
    delegate->answer = true;
    bar->post();
    EXPECT_EQ(bar->textEditor()->text(), "");
    EXPECT_FALSE(bar->postButton()->isEnabled());
    EXPECT_FALSE(Keyboard::sharedKeyboard()->isVisible()) << "an accepted post ends editing";
    EXPECT_EQ(delegate->log, (Log{"began", "will post Hello", "will post Hello", "ended"}));
    runFor(TTTextBarController::kAnimationDuration);
}

TEST_F(TTTextBarControllerTest, CancellingWrittenTextAsksFirst) {
    bar->showInView(chat->view(), false);
    type("Draft");
    // With text written, cancel shows one alert instead of cancelling at once; pressing its first
    // button completes the cancel.
    bar->cancel();
    ASSERT_EQ(AlertView::visibleAlerts().size(), 1u);
    AlertView::visibleAlerts()[0]->pressButtonAtIndex(0); // "Yes"
    EXPECT_EQ(delegate->log, (Log{"began", "cancelled", "ended"}));
    runFor(1);
}

TEST_F(TTTextBarControllerTest, AGrowingEditorGrowsTheBarUpwards) {
    Rect before = bar->view()->frame();
    float barHeight = height(bar->textBar());
    // The bar agrees to a 20-point growth and grows upward: its top moves up 20 while its height
    // and the bar's height each gain 20.
    EXPECT_TRUE(bar->textEditorShouldResizeBy(bar->textEditor(), 20));
    EXPECT_FLOAT_EQ(top(bar->view()), before.origin.y - 20);
    EXPECT_FLOAT_EQ(height(bar->view()), before.size.height + 20);
    EXPECT_FLOAT_EQ(height(bar->textBar()), barHeight + 20);
}

} // namespace tt_text_bar_controller_test
