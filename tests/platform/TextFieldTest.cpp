/*
 * Drives a text field placed in a window through the calls a keyboard and a finger would make:
 * becoming and resigning first responder, inserting text, backspace, the return key and taps on
 * the field and its clear button. Small delegate objects record each question the field asks, with
 * its arguments turned into strings, and answer from flags a test flips between calls. The tests
 * can therefore check both the order of the questions and what a refusal prevents. Other tests
 * render the field and count inked pixels to check the placeholder, secure entry and vertical
 * alignment. The fixture's Delegate answers only the return key question; tests that need the full
 * set swap in a Recorder.
 */
#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/ui/Font.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "tests/support/RenderFixtures.h"
#include "tests/support/TouchDriver.h"

namespace text_field_test {

using namespace platform;

struct Delegate : Object, TextFieldDelegate {
    // Logs the text present when return is pressed and answers with answer, which decides whether
    // the field goes on to send its end-on-exit event.
    bool textFieldShouldReturn(TextField* field) override {
        calls.push_back("return " + field->text());
        return answer;
    }
    bool answer = true;
    std::vector<std::string> calls;
};

// Records every question and notice of the delegate set; each question answers its flag.
struct Recorder : Object, TextFieldDelegate {
    bool textFieldShouldBeginEditing(TextField*) override { return note("should begin", begin); }
    void textFieldDidBeginEditing(TextField*) override { calls.push_back("did begin"); }
    bool textFieldShouldEndEditing(TextField*) override { return note("should end", end); }
    void textFieldDidEndEditing(TextField*) override { calls.push_back("did end"); }
    // Recorded as "location,length:replacement in current text"; inserting "b" after "a", for
    // example, gives "1,0:b in a".
    bool textFieldShouldChangeCharactersInRange(TextField* field, Range range,
                                                const std::string& s) override {
        return note(std::to_string(range.location) + "," + std::to_string(range.length) + ":" + s + " in " +
                        field->text(),
                    change);
    }
    bool textFieldShouldClear(TextField*) override { return note("should clear", clear); }
    // Records the call and passes the flag through, so each question's answer comes from its own
    // field.
    bool note(std::string call, bool answer) {
        calls.push_back(std::move(call));
        return answer;
    }
    bool begin = true, end = true, change = true, clear = true;
    std::vector<std::string> calls;
};

// Target for the EditingDidEndOnExit control event; count says how often it fired.
struct Exits : Object {
    void exited(Object*) { ++count; }
    int count = 0;
};

class TextFieldTest : public test::UITest {
protected:
    // The field is 200 by 31 at (20, 20) in a window the size of the main screen; the Delegate is
    // installed last.
    void SetUp() override {
        UITest::SetUp();
        window = makeView<Window>(Screen::mainScreen()->bounds());
        field = makeView<TextField>(makeRect(20, 20, 200, 31));
        field->setBorderStyle(TextBorderStyle::RoundedRect);
        window->addSubview(field.get());
        window->makeKeyAndVisible();
        field->setDelegate(delegate.get());
    }
    Ref<Window> window;
    Ref<TextField> field;
    Ref<Delegate> delegate = make<Delegate>();
};

TEST_F(TextFieldTest, ReturnKeyReachesTheDelegate) {
    Ref<Exits> exits = make<Exits>();
    // SEL(Exits, exited) binds the member function as the action sent when editing ends by the
    // return key.
    field->addTarget(exits.get(), SEL(Exits, exited), ControlEventEditingDidEndOnExit);
    field->returnKey(); // not editing: no keys
    EXPECT_TRUE(delegate->calls.empty());

    // Must succeed, since the field is already in a visible window.
    ASSERT_TRUE(field->becomeFirstResponder());
    field->insertText("Ann");
    field->returnKey();
    EXPECT_EQ(delegate->calls, std::vector<std::string>{"return Ann"});
    // The delegate answered true, so the exit event fired once.
    EXPECT_EQ(exits->count, 1);
    delegate->answer = false; // the delegate keeps the default from happening
    // With false the delegate is still asked, giving a second call, but the exit event stays at
    // one.
    field->returnKey();
    EXPECT_EQ(exits->count, 1);
    EXPECT_EQ(delegate->calls.size(), 2u);
}

TEST_F(TextFieldTest, ATapStartsEditingAndKeysEditUtf8) {
    EXPECT_FALSE(field->isEditing());
    // (60, 35) lies inside the field's frame of x 20 to 220, y 20 to 51.
    touches.tap(Point{60, 35});
    EXPECT_TRUE(field->isEditing());
    EXPECT_TRUE(field->isFirstResponder());
    field->insertText("Zoë");
    field->insertText("€");
    // Backspace removes a whole character: € is three bytes in UTF-8 and all three go, leaving
    // "Zoë".
    field->deleteBackward();
    EXPECT_EQ(field->text(), "Zoë");
    // ë is two bytes and both go, leaving "Zo".
    field->deleteBackward();
    EXPECT_EQ(field->text(), "Zo");
    EXPECT_TRUE(field->resignFirstResponder());
    EXPECT_FALSE(field->isEditing());
    field->insertText("x"); // not editing: ignored
    EXPECT_EQ(field->text(), "Zo");

    // A second field taking over ends the first one's editing.
    Ref<TextField> other = makeView<TextField>(makeRect(20, 60, 200, 31));
    window->addSubview(other.get());
    field->becomeFirstResponder();
    // The other field taking first responder makes the first resign.
    other->becomeFirstResponder();
    EXPECT_FALSE(field->isEditing());
    EXPECT_TRUE(other->isEditing());
}

TEST_F(TextFieldTest, ClearButtonShowsByModeAndClears) {
    struct Case {
        TextFieldViewMode mode;
        bool whileEditing, otherwise;
    };
    // Expected clear button visibility for each mode, while editing and while not.
    const Case cases[] = {
        {TextFieldViewMode::Never, false, false},
        {TextFieldViewMode::WhileEditing, true, false},
        {TextFieldViewMode::UnlessEditing, false, true},
        {TextFieldViewMode::Always, true, true},
    };
    // The text stays "abc" through every case, so only mode and editing state vary.
    field->setText("abc");
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        field->setClearButtonMode(c.mode);
        field->becomeFirstResponder();
        EXPECT_EQ(field->isClearButtonVisible(), c.whileEditing);
        field->resignFirstResponder();
        EXPECT_EQ(field->isClearButtonVisible(), c.otherwise);
    }
    field->setClearButtonMode(TextFieldViewMode::WhileEditing);
    field->becomeFirstResponder();
    // nullptr converts to window coordinates, where the tap is delivered.
    Rect clear = field->convertRectToView(field->clearButtonRect(), nullptr);
    touches.tap(Point{rectMidX(clear), rectMidY(clear)});
    EXPECT_EQ(field->text(), "");
    // Clearing empties the text but keeps editing.
    EXPECT_TRUE(field->isEditing());
}

TEST_F(TextFieldTest, TraitsAreKeptAndThePlaceholderShowsWhenEmpty) {
    field->setKeyboardType(KeyboardType::EmailAddress);
    field->setReturnKeyType(ReturnKeyType::Go);
    field->setAutocorrectionType(TextAutocorrectionType::No);
    field->setAutocapitalizationType(TextAutocapitalizationType::None);
    field->setKeyboardAppearance(KeyboardAppearance::Alert);
    // The stored traits read back as their enumerators' integer values, so any change in
    // enumerator order fails here.
    EXPECT_EQ(int(field->keyboardType()), 7);
    EXPECT_EQ(int(field->returnKeyType()), 1);
    EXPECT_EQ(int(field->autocorrectionType()), 1);
    EXPECT_EQ(int(field->autocapitalizationType()), 0);
    EXPECT_EQ(int(field->keyboardAppearance()), 1);

    field->setPlaceholder("Email Address");
    // Rendered once empty with only the placeholder, then again with text typed while editing.
    Ref<Image> empty = Renderer::renderView(field.get(), 2);
    field->setText("me@example.org");
    field->becomeFirstResponder();
    field->setClearButtonMode(TextFieldViewMode::WhileEditing);
    Ref<Image> typed = Renderer::renderView(field.get(), 2);
    fixtures::saveRender(empty.get(), "textfield-placeholder");
    fixtures::saveRender(typed.get(), "textfield-typed");
    // Grey placeholder ink against black text ink: the darkest pixel of the text line tells them apart.
    auto darkest = [](const Image* image) {
        int best = 255;
        for (int x = 20; x < 200; ++x)
            for (int y = 20; y < 42; ++y)
                best = std::min(best, int(fixtures::pixelAt(image, x, y).g));
        return best;
    };
    EXPECT_GT(darkest(empty.get()), 120);
    EXPECT_LT(darkest(typed.get()), 60);
}

TEST_F(TextFieldTest, AFieldAskedBeforeItIsInAWindowEditsOnceItIs) {
    Ref<TextField> early = makeView<TextField>(makeRect(0, 0, 100, 30));
    // With no window the field cannot become first responder and returns false, yet the request is
    // kept.
    EXPECT_FALSE(early->becomeFirstResponder());
    Ref<View> holder = makeView<View>(makeRect(0, 100, 200, 40));
    holder->addSubview(early.get());
    EXPECT_FALSE(early->isEditing()) << "still in no window";
    window->addSubview(holder.get());
    // Once the chain of views reaches a window, the kept request takes effect without another
    // call.
    EXPECT_TRUE(early->isEditing());
    EXPECT_TRUE(early->isFirstResponder());

    // Resigning in between cancels the wish.
    Ref<TextField> changed = makeView<TextField>(makeRect(0, 0, 100, 30));
    changed->becomeFirstResponder();
    // Resigning before the field reaches a window drops the kept request.
    changed->resignFirstResponder();
    window->addSubview(changed.get());
    EXPECT_FALSE(changed->isEditing());
}

TEST_F(TextFieldTest, TheDelegateMayRefuseToBeginOrEnd) {
    Ref<Recorder> recorder = make<Recorder>();
    field->setDelegate(recorder.get());
    recorder->begin = false;
    // The refusal leaves the field not editing and the shared keyboard hidden.
    EXPECT_FALSE(field->becomeFirstResponder());
    EXPECT_FALSE(field->isEditing());
    EXPECT_FALSE(Keyboard::sharedKeyboard()->isVisible());
    recorder->begin = true;
    EXPECT_TRUE(field->becomeFirstResponder());
    recorder->end = false;
    // Refused by the delegate, so the field stays first responder.
    EXPECT_FALSE(field->resignFirstResponder());
    EXPECT_TRUE(field->isFirstResponder());
    recorder->end = true;
    EXPECT_TRUE(field->resignFirstResponder());
    // Each refused question appears once before its granted retry; did begin and did end follow
    // only the granted ones.
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"should begin", "should begin", "did begin",
                                                         "should end", "should end", "did end"}));

    // Leaving the window ends editing without asking: a field in no window cannot stay first responder.
    field->becomeFirstResponder();
    recorder->end = false;
    recorder->calls.clear();
    // Even with end set to refuse, removal ends editing; only "did end" is recorded because should
    // end is never asked.
    field->removeFromSuperview();
    EXPECT_FALSE(field->isEditing());
    EXPECT_FALSE(window->firstResponder());
    EXPECT_EQ(recorder->calls, std::vector<std::string>{"did end"});
}

TEST_F(TextFieldTest, EachKeysChangeIsOfferedAndMayBeRefused) {
    Ref<Recorder> recorder = make<Recorder>();
    field->setDelegate(recorder.get());
    field->becomeFirstResponder();
    recorder->calls.clear();
    // Offered as one change at location 0, length 0, while the current text is still empty.
    field->insertText("a😀");
    field->deleteBackward(); // the emoji is two UTF-16 units
    // From here every change is refused: "b" is offered at 1,0 and the backspace at 0,1, and
    // neither changes the text.
    recorder->change = false;
    field->insertText("b");
    field->deleteBackward();
    EXPECT_EQ(field->text(), "a");
    EXPECT_EQ(recorder->calls,
              (std::vector<std::string>{"0,0:a😀 in ", "1,2: in a😀", "1,0:b in a", "0,1: in a"}));
}

TEST_F(TextFieldTest, ABackspaceInAnEmptyFieldOnlyAsks) {
    Ref<Recorder> recorder = make<Recorder>();
    field->setDelegate(recorder.get());
    field->becomeFirstResponder();
    recorder->calls.clear();
    // Backspace on empty text still offers range 0,0 with no replacement, and the text stays
    // empty.
    field->deleteBackward();
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(recorder->calls, std::vector<std::string>{"0,0: in "});
}

// Empties the field while a key is offered, as a token field does when a key replaces its marker.
struct Emptier : Object, TextFieldDelegate {
    // Returns true after emptying the field, so the key still goes in, at the end of the now empty
    // text.
    bool textFieldShouldChangeCharactersInRange(TextField* field, Range, const std::string&) override {
        field->setText("");
        return true;
    }
};

TEST_F(TextFieldTest, AKeyGoesAtTheEndOfWhatTheDelegateLeft) {
    Ref<Emptier> emptier = make<Emptier>();
    field->setText("abc");
    field->setDelegate(emptier.get());
    field->becomeFirstResponder();
    field->insertText("d");
    // The key lands after what the delegate left, giving "d" rather than "abcd".
    EXPECT_EQ(field->text(), "d");
}

TEST_F(TextFieldTest, TheLeftViewShowsByItsModeAndPushesTheText) {
    // Made from a frame only; the icon is 20 by 11.
    Ref<View> icon = makeView(makeRect(0, 0, 20, 11));
    field->setLeftView(icon.get());
    EXPECT_EQ(icon->superview(), field.get());
    // (31 - 11) / 2 = 10 from the top of the 31-point field.
    EXPECT_EQ(icon->frame(), makeRect(0, 10, 20, 11)) << "vertically centred on the left edge";
    EXPECT_FALSE(field->isLeftViewVisible()) << "never shown by default";
    EXPECT_TRUE(icon->isHidden());
    // Text rect without a visible left view, kept for the comparison below.
    Rect bare = field->textRectForBounds(field->bounds());
    field->setLeftViewMode(TextFieldViewMode::WhileEditing);
    EXPECT_FALSE(field->isLeftViewVisible());
    field->becomeFirstResponder();
    EXPECT_TRUE(field->isLeftViewVisible());
    EXPECT_FALSE(icon->isHidden());
    // With the left view shown the text starts at its 20-point width; without it, at an inset of
    // 7.
    EXPECT_EQ(field->textRectForBounds(field->bounds()).origin.x, 20);
    EXPECT_EQ(bare.origin.x, 7);
    // nullptr takes the old left view out of the field.
    field->setLeftView(nullptr);
    EXPECT_EQ(icon->superview(), nullptr);
}

TEST_F(TextFieldTest, TheRightViewShowsByItsModeAndEndsTheText) {
    Ref<Button> add = Button::buttonWithType(ButtonType::ContactAdd);
    EXPECT_EQ(add->frame().size, (Size{22, 22}));
    field->setRightView(add.get());
    EXPECT_EQ(add->superview(), field.get());
    EXPECT_FALSE(field->isRightViewVisible()) << "never shown by default";
    EXPECT_TRUE(add->isHidden());
    field->setRightViewMode(TextFieldViewMode::Always);
    Rect b = field->bounds();
    EXPECT_FALSE(add->isHidden());
    // (31 - 22) / 2 = 4.5, rounded to 5; the x puts the button flush with the right edge.
    EXPECT_EQ(add->frame(), makeRect(b.size.width - 22, std::round((b.size.height - 22) / 2), 22, 22))
        << "vertically centred on the right edge";
    // The text ends where the right view starts, 22 points from the right.
    EXPECT_EQ(rectMaxX(field->textRectForBounds(b)), b.size.width - 22);
    EXPECT_EQ(field->editingRectForBounds(b), field->textRectForBounds(b));
    EXPECT_EQ(field->placeholderRectForBounds(b), field->textRectForBounds(b));
    // A blue disc with a white plus.
    Ref<Image> button = Renderer::renderView(add.get(), 2);
    fixtures::saveRender(button.get(), "contact-add-button");
    fixtures::Rgba8 centre = fixtures::pixelAt(button.get(), 22, 22),
                    beside = fixtures::pixelAt(button.get(), 14, 14);
    EXPECT_GT(centre.r + centre.g + centre.b, 700);
    EXPECT_GT(beside.b, 180);
    EXPECT_LT(beside.r, 100);
    field->setRightView(nullptr);
    EXPECT_EQ(add->superview(), nullptr);
}

TEST_F(TextFieldTest, TheClearButtonAsksFirst) {
    Ref<Recorder> recorder = make<Recorder>();
    field->setDelegate(recorder.get());
    field->setClearButtonMode(TextFieldViewMode::Always);
    field->setText("abc");
    field->becomeFirstResponder();
    Rect clear = field->convertRectToView(field->clearButtonRect(), nullptr);
    recorder->clear = false;
    // With clear refused the tap leaves "abc"; allowed on the second tap, it empties the field.
    touches.tap(Point{rectMidX(clear), rectMidY(clear)});
    EXPECT_EQ(field->text(), "abc");
    recorder->clear = true;
    touches.tap(Point{rectMidX(clear), rectMidY(clear)});
    EXPECT_EQ(field->text(), "");
    // The delegate is asked on each tap, whatever it answered before.
    EXPECT_EQ(std::count(recorder->calls.begin(), recorder->calls.end(), "should clear"), 2);
}

TEST_F(TextFieldTest, AnAutomaticReturnKeyIsDeadWhileTheTextIsEmpty) {
    field->setEnablesReturnKeyAutomatically(true);
    field->becomeFirstResponder();
    // With enablesReturnKeyAutomatically set and empty text, the return key does nothing and the
    // delegate is not asked.
    field->returnKey();
    EXPECT_TRUE(delegate->calls.empty());
    field->insertText("x");
    field->returnKey();
    EXPECT_EQ(delegate->calls, std::vector<std::string>{"return x"});
}

TEST_F(TextFieldTest, SecureEntryDrawsDotsNotTheText) {
    // A wide word against as many dots: the dots leave far less ink.
    field->setBorderStyle(TextBorderStyle::None);
    field->setText("WWWWWW");
    // Counts pixels with alpha above 128 in the 200 by 31 render.
    auto ink = [&] {
        Ref<Image> image = Renderer::renderView(field.get());
        int dark = 0;
        for (int x = 0; x < 200; ++x)
            for (int y = 0; y < 31; ++y)
                if (fixtures::pixelAt(image.get(), x, y).a > 128) ++dark;
        return dark;
    };
    int plain = ink();
    field->setSecureTextEntry(true);
    // Turning on secure entry marks the field for redrawing and shows up in its text input traits.
    EXPECT_TRUE(field->needsDisplay());
    EXPECT_TRUE(field->textInputTraits().secureTextEntry);
    int secret = ink();
    fixtures::saveRender(Renderer::renderView(field.get()).get(), "textfield-secure");
    EXPECT_GT(secret, 0);
    // The dots must draw something, and less than a third of the ink of the wide letters.
    EXPECT_LT(secret * 3, plain);
}

TEST_F(TextFieldTest, TheTextSitsByTheVerticalAlignment) {
    field->setBorderStyle(TextBorderStyle::None);
    field->setFrame(makeRect(20, 20, 200, 90));
    field->setText("WWW");
    // The first and last rows with ink.
    auto rows = [&] {
        Ref<Image> image = Renderer::renderView(field.get());
        // Scans rows top down, stopping at the first inked pixel of each row; first keeps the
        // earliest such row and last the latest, with -1 meaning no ink.
        int first = -1, last = -1;
        for (int y = 0; y < 90; ++y)
            for (int x = 0; x < 200; ++x)
                if (fixtures::pixelAt(image.get(), x, y).a > 128) {
                    if (first < 0) first = y;
                    last = y;
                    break;
                }
        return std::pair{first, last};
    };
    auto centred = rows();
    field->setContentVerticalAlignment(ControlContentVerticalAlignment::Top);
    auto top = rows();
    field->setContentVerticalAlignment(ControlContentVerticalAlignment::Bottom);
    auto bottom = rows();
    // Guards the comparisons below against a render with no ink at all.
    ASSERT_GE(top.first, 0);
    // Top puts ink within the first 10 rows, centred starts below row 25, and bottom ends past row
    // 80 of the 90.
    EXPECT_LT(top.first, 10);
    EXPECT_GT(centred.first, 25);
    EXPECT_GT(bottom.second, 80);
}

} // namespace text_field_test
