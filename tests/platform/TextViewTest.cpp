/*
 * Tests a TextView inside a key window, covering its edits, the keyboard notices, focus, layout
 * and drawing. Keystrokes pass through a delegate that may refuse a change or refuse to stop
 * editing. Taking and losing focus drives the keyboard notices, and long text wraps, scrolls and
 * renders. Each test gets a fresh window the size of the main screen, holding a 300 x 120 text
 * view at (10, 10) whose delegate is an Editor. Editor's records show what the view asked.
 * KeyboardWatcher observes the four keyboard notices only while it lives.
 */
#include "platform/ui/TextView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/foundation/GeometryStrings.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "tests/support/RenderFixtures.h"
#include "tests/support/TouchDriver.h"

namespace text_view_test {

using namespace platform;

// Refuses a return and records the offered changes as "<location>,<length>:<text>".
struct Editor : Object, TextViewDelegate {
    // Every proposed edit is recorded before the decision. Only a lone line feed can be refused,
    // and only while refuseReturn is set, so other typing always goes through.
    bool textViewShouldChangeTextInRange(TextView*, Range range, const std::string& text) override {
        offers.push_back(std::to_string(range.location) + "," + std::to_string(range.length) + ":" + text);
        return !(text == "\n" && refuseReturn);
    }
    // One entry per applied change, holding the text after it. Tests count these to tell applied
    // edits from refused ones.
    void textViewDidChange(TextView* view) override { changes.push_back(view->text()); }
    // Counts each time the view asks to stop editing. With mayEnd false the view keeps focus.
    bool textViewShouldEndEditing(TextView*) override {
        ++endQuestions;
        return mayEnd;
    }
    std::vector<std::string> offers, changes;
    bool refuseReturn = false, mayEnd = true;
    int endQuestions = 0;
};

// The keyboard notices, in order, with the end frame of each will-notice.
struct KeyboardWatcher : Object {
    KeyboardWatcher() {
        for (const char* name : {kKeyboardWillShowNotification, kKeyboardDidShowNotification,
                                 kKeyboardWillHideNotification, kKeyboardDidHideNotification})
            NotificationCenter::defaultCenter().addObserver(this, SEL(KeyboardWatcher, noticed), name,
                                                            nullptr);
    }
    // Unregisters on destruction, so the center keeps no observer that has gone.
    ~KeyboardWatcher() override { NotificationCenter::defaultCenter().removeObserver(this); }
    void noticed(Notification* n) {
        names.push_back(n->name());
        // Every notice, including the did-notices, pushes an end frame, so ends stays
        // index-aligned with names and ends[0] belongs to the first notice.
        ends.push_back(rectFromString(n->userInfo()[kKeyboardFrameEndUserInfoKey].stringValue()));
    }
    int count(const char* name) const {
        return static_cast<int>(std::count(names.begin(), names.end(), name));
    }
    std::vector<std::string> names;
    std::vector<Rect> ends;
};

class TextViewTest : public test::UITest {
protected:
    // The window is made key and visible after the view is added, because only a view in a window
    // can take focus.
    void SetUp() override {
        UITest::SetUp();
        window = makeView<Window>(Screen::mainScreen()->bounds());
        view = makeView<TextView>(makeRect(10, 10, 300, 120));
        view->setDelegate(editor.get());
        window->addSubview(view.get());
        window->makeKeyAndVisible();
    }
    Ref<Editor> editor = make<Editor>();
    Ref<Window> window;
    Ref<TextView> view;
};

TEST_F(TextViewTest, ReturnIsOfferedAsALineFeedWhichTheDelegateMayRefuse) {
    // Before the tap the view is not editing, so this insert is dropped without an offer.
    view->insertText("x"); // not editing: no keys
    EXPECT_TRUE(editor->offers.empty());
    touches.tap(Point{100, 50});
    ASSERT_TRUE(view->isEditing());
    view->insertText("Hé");
    view->returnKey();
    view->insertText("😀");
    EXPECT_EQ(view->text(), "Hé\n😀");
    // Locations count UTF-16 units. "Hé" is 2 units, so the return is offered at 2 and the emoji
    // at 3.
    EXPECT_EQ(editor->offers, (std::vector<std::string>{"0,0:Hé", "2,0:\n", "3,0:😀"}));
    view->deleteBackward(); // the emoji is two UTF-16 units
    // Deleting backward offers the emoji's two units at 3 with empty replacement text.
    EXPECT_EQ(editor->offers.back(), "3,2:");
    EXPECT_EQ(view->text(), "Hé\n");

    editor->refuseReturn = true;
    view->returnKey();
    EXPECT_EQ(editor->offers.back(), "3,0:\n");
    EXPECT_EQ(view->text(), "Hé\n");
    // Four applied edits: "Hé", the line feed, the emoji and the deletion. The refused return adds
    // nothing.
    EXPECT_EQ(editor->changes.size(), 4u) << "a refused change is no change";
}

TEST_F(TextViewTest, KeyboardNoticesPairWithFocus) {
    Ref<KeyboardWatcher> watcher = make<KeyboardWatcher>();
    EXPECT_TRUE(view->becomeFirstResponder());
    // A second call still succeeds but posts no second will-show.
    EXPECT_TRUE(view->becomeFirstResponder()); // already editing: nothing more
    EXPECT_EQ(watcher->count(kKeyboardWillShowNotification), 1);
    EXPECT_TRUE(Keyboard::sharedKeyboard()->isVisible());
    // Up from the bottom of the 480 x 320 screen.
    EXPECT_EQ(watcher->ends[0], makeRect(0, 320 - 160, 480, 160));
    EXPECT_TRUE(view->resignFirstResponder());
    // A second resign also succeeds, and names shows it posted nothing more.
    EXPECT_TRUE(view->resignFirstResponder());
    EXPECT_EQ(watcher->names,
              (std::vector<std::string>{kKeyboardWillShowNotification, kKeyboardDidShowNotification,
                                        kKeyboardWillHideNotification, kKeyboardDidHideNotification}));

    // From the text view to a field and out: every will-show has its will-hide.
    Ref<TextField> field = makeView<TextField>(makeRect(10, 200, 200, 31));
    window->addSubview(field.get());
    view->becomeFirstResponder();
    // Moving focus from view to field hides the keyboard and shows it again. With the earlier
    // pair, that makes three will-shows (view, view, field) and three will-hides (view, view,
    // field).
    field->becomeFirstResponder();
    EXPECT_FALSE(view->isEditing());
    field->resignFirstResponder();
    EXPECT_EQ(watcher->count(kKeyboardWillShowNotification), 3);
    EXPECT_EQ(watcher->count(kKeyboardWillHideNotification), 3);
    EXPECT_FALSE(Keyboard::sharedKeyboard()->isVisible());
}

TEST_F(TextViewTest, AnEditingViewThatLeavesOrGoesTakesTheKeyboardAlong) {
    Ref<KeyboardWatcher> watcher = make<KeyboardWatcher>();
    view->becomeFirstResponder();
    // Leaving the window ends editing and posts the first will-hide.
    view->removeFromSuperview();
    EXPECT_FALSE(view->isEditing());
    Ref<TextView> other = makeView<TextView>(makeRect(0, 0, 100, 100));
    window->addSubview(other.get());
    other->becomeFirstResponder();
    other = nullptr;
    // Releasing the window while the other view edits posts the second will-hide.
    window = nullptr; // the window and the view in it go while editing
    EXPECT_EQ(watcher->count(kKeyboardWillShowNotification), 2);
    EXPECT_EQ(watcher->count(kKeyboardWillHideNotification), 2);
    EXPECT_FALSE(Keyboard::sharedKeyboard()->isVisible());
}

TEST_F(TextViewTest, NotEditableOrOutsideAWindowItTakesNoFocus) {
    view->setEditable(false);
    EXPECT_FALSE(view->becomeFirstResponder());
    touches.tap(Point{100, 50});
    EXPECT_FALSE(view->isEditing());
    // This view is in no window, so it cannot become first responder.
    Ref<TextView> loose = makeView<TextView>(makeRect(0, 0, 100, 100));
    EXPECT_FALSE(loose->becomeFirstResponder());
    EXPECT_FALSE(Keyboard::sharedKeyboard()->isVisible());
}

TEST_F(TextViewTest, LongTextWrapsAndScrolls) {
    std::string text;
    for (int i = 0; i < 40; ++i)
        text += "word" + std::to_string(i) + " ";
    view->setText(text);
    window->layoutIfNeeded();
    // The wrapped text is at most 284 points wide, 16 less than the view.
    EXPECT_LE(view->textSize().width, 300 - 16);
    EXPECT_GT(view->contentSize().height, 120) << "taller than the view";
    Ref<Image> image = Renderer::renderView(view.get());
    ASSERT_TRUE(image);
    fixtures::saveRender(image.get(), "text-view");
    // Samples every third column of the view's area and counts pixels with red below 100 as ink.
    int dark = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 300; x += 3)
            if (fixtures::pixelAt(image.get(), x, y).r < 100) ++dark;
    EXPECT_GT(dark, 100);
}

TEST_F(TextViewTest, TheDelegateMayKeepItEditingUnlessItLeavesTheWindow) {
    view->becomeFirstResponder();
    editor->mayEnd = false;
    // The delegate's refusal keeps focus. This is the first end question.
    EXPECT_FALSE(view->resignFirstResponder());
    EXPECT_TRUE(view->isEditing());
    Ref<TextField> field = makeView<TextField>(makeRect(10, 200, 200, 31));
    window->addSubview(field.get());
    // The field cannot take focus because the view refuses to resign. This is the second end
    // question.
    EXPECT_FALSE(field->becomeFirstResponder()) << "the view does not let go";
    EXPECT_TRUE(view->isFirstResponder());
    EXPECT_EQ(editor->endQuestions, 2);
    // Leaving the window ends editing without asking the delegate, so the count stays at 2.
    view->removeFromSuperview();
    EXPECT_FALSE(view->isEditing());
    EXPECT_EQ(editor->endQuestions, 2);
    EXPECT_FALSE(Keyboard::sharedKeyboard()->isVisible());
}

TEST_F(TextViewTest, KeysReplaceTheSelection) {
    view->setText("Zoë & Ann");
    // "Zoë & Ann" is 9 UTF-16 units, since ë is one unit, so the caret sits at 9.
    EXPECT_EQ(view->selectedRange(), (Range{9, 0})) << "new text puts the selection at its end";
    view->becomeFirstResponder();
    view->setSelectedRange(Range{4, 1});
    // Range {4, 1} is the "&". Replacing it leaves the caret after the "+", at 5.
    view->insertText("+");
    EXPECT_EQ(view->text(), "Zoë + Ann");
    EXPECT_EQ(view->selectedRange(), (Range{5, 0}));
    view->setSelectedRange(Range{3, 0});
    // The caret after "Zoë" deletes the ë, offered as {2, 1}.
    view->deleteBackward();
    EXPECT_EQ(view->text(), "Zo + Ann");
    view->setSelectedRange(Range{3, 50}); // clamped to the text
    // "Zo + Ann" has 8 units, so a selection from 3 keeps at most 5.
    EXPECT_EQ(view->selectedRange(), (Range{3, 5}));
    // With a non-empty selection, backspace removes just the selection, offered as {3, 5}.
    view->deleteBackward();
    EXPECT_EQ(view->text(), "Zo ");
    EXPECT_EQ(editor->offers, (std::vector<std::string>{"4,1:+", "2,1:", "3,5:"}));
}

TEST_F(TextViewTest, TraitsAreTheFieldsOwn) {
    TextInputTraits traits;
    traits.keyboardType = KeyboardType::URL;
    traits.returnKeyType = ReturnKeyType::Send;
    traits.enablesReturnKeyAutomatically = true;
    view->setTextInputTraits(traits);
    EXPECT_EQ(view->keyboardType(), KeyboardType::URL);
    // Fields the traits leave unset keep their defaults.
    EXPECT_EQ(view->autocapitalizationType(), TextAutocapitalizationType::Sentences) << "the default";
    Ref<TextField> field = makeView<TextField>(makeRect(0, 0, 100, 30));
    field->setTextInputTraits(view->textInputTraits());
    // Traits copied from the view to a field compare equal to the original.
    EXPECT_EQ(field->textInputTraits(), traits);
    EXPECT_TRUE(view->scrollsToTop());

    // An automatic return key types nothing into an empty view.
    view->becomeFirstResponder();
    // With enablesReturnKeyAutomatically on empty text, return offers nothing. After "a" it types
    // a line feed.
    view->returnKey();
    EXPECT_TRUE(editor->offers.empty());
    view->insertText("a");
    view->returnKey();
    EXPECT_EQ(view->text(), "a\n");
}

TEST_F(TextViewTest, TypingAtTheEndKeepsTheEndInSight) {
    view->becomeFirstResponder();
    // Twelve lines typed at the end overflow the 120-point height, and the offset follows the
    // caret to the maximum.
    for (int i = 0; i < 12; ++i)
        view->insertText("line\n");
    window->layoutIfNeeded();
    ASSERT_GT(view->contentSize().height, 120);
    EXPECT_EQ(view->contentOffset().y, view->maximumContentOffset().y);
    // Typing in the middle leaves the offset where it is.
    view->setContentOffset(Point{0, 0});
    view->setSelectedRange(Range{0, 0});
    view->insertText("x");
    EXPECT_EQ(view->contentOffset().y, 0);
}

TEST_F(TextViewTest, ThePlaceholderShowsGreyWhileEmpty) {
    // The darkest ink of the first line: grey for the placeholder, black for text, none without either.
    auto darkest = [&] {
        Ref<Image> image = Renderer::renderView(view.get());
        int best = 255;
        for (int x = 0; x < 150; ++x)
            for (int y = 0; y < 40; ++y)
                best = std::min(best, int(fixtures::pixelAt(image.get(), x, y).g));
        return best;
    };
    // With no text and no placeholder, nothing is darker than 240.
    EXPECT_GT(darkest(), 240);
    view->setPlaceholder("Say something");
    EXPECT_EQ(view->placeholder(), "Say something");
    int grey = darkest();
    EXPECT_GT(grey, 120);
    EXPECT_LT(grey, 240);
    view->setText("Said");
    EXPECT_LT(darkest(), 60);
}

} // namespace text_view_test
