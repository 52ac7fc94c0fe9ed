/*
 * Shows an AlertPrompt over a window and types into its text field. It renders the screen and
 * checks that the field is white there. It then presses OK and checks that the delegate gets the
 * button index and the entered text, and that the keyboard is gone.
 */
#include "QuibExtensions/ClassesFreeSourceCode/AlertPrompt.h"

#include <gtest/gtest.h>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "tests/support/RenderFixtures.h"
#include "tests/support/TouchDriver.h"

namespace alert_prompt_test {

using namespace platform;

// Records the last button index and the field's text; answer stays -1 until the alert calls back,
// and the cast holds only for AlertPrompt alerts.
struct Answers : Object, AlertViewDelegate {
    void alertView(AlertView* alert, int index) override {
        answer = index;
        text = static_cast<AlertPrompt*>(alert)->enteredText();
    }
    int answer = -1;
    std::string text;
};

using AlertPromptTest = test::UITest;

TEST_F(AlertPromptTest, AsksForTextAndReadsBackWhatWasTyped) {
    Ref<Window> game = makeView<Window>(Screen::mainScreen()->bounds());
    game->setBackgroundColor(Color::colorWithRed(0.1f, 0.4f, 0.1f, 1).get());
    game->makeKeyAndVisible();
    Ref<Answers> answers = make<Answers>();
    Ref<AlertPrompt> prompt = make<AlertPrompt>();
    // "Ann" is the field's starting text; "Cancel" becomes button 0 and "OK" button 1.
    ASSERT_TRUE(prompt->initWithTitle("Your name", answers.get(), "Cancel", "OK", "Ann"));
    EXPECT_EQ(prompt->message(), std::string(44, ' '));
    EXPECT_EQ(prompt->textField()->frame(), makeRect(12, 66, 260, 25));
    EXPECT_EQ(prompt->transform().ty, 95);
    ASSERT_EQ(prompt->numberOfButtons(), 2);
    EXPECT_EQ(prompt->buttonTitleAtIndex(1), "OK");
    EXPECT_EQ(prompt->cancelButtonIndex(), 0);

    prompt->show();
    // The alert must finish presenting, so the clock passes the present duration and one run-loop
    // pass lets the field start editing.
    clock.advance(AlertView::kPresentDuration);
    RunLoop::main().runOnce();
    ASSERT_TRUE(prompt->textField()->isEditing()) << "the field edits once the alert shows";
    // Typed text goes after the starting text: "Ann" plus "a B" gives "Anna B".
    prompt->textField()->insertText("a B");
    EXPECT_EQ(prompt->enteredText(), "Anna B");

    Ref<Image> screen = Renderer::renderScreen();
    ASSERT_TRUE(screen);
    fixtures::saveRender(screen.get(), "alert-prompt");
    // The white field inside the alert, where its frame puts it on screen.
    Rect field = prompt->textField()->convertRectToView(prompt->textField()->bounds(), nullptr);
    Point inWindow =
        prompt->window()->convertPointToWindow(Point{rectMaxX(field) - 10, rectMidY(field)}, nullptr);
    EXPECT_TRUE(fixtures::near(
        fixtures::pixelAt(screen.get(), static_cast<int>(inWindow.x), static_cast<int>(inWindow.y)),
        fixtures::Rgba8{255, 255, 255, 255}));

    // Pressing button 1 dismisses the alert and calls the delegate, which reads the text before
    // the keyboard goes.
    prompt->pressButtonAtIndex(1);
    EXPECT_EQ(answers->answer, 1);
    EXPECT_EQ(answers->text, "Anna B");
    EXPECT_FALSE(Keyboard::sharedKeyboard()->isVisible()) << "the keyboard went with the alert";
}

} // namespace alert_prompt_test
