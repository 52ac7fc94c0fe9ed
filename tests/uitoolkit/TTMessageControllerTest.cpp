/*
 * Checks the message composer, presented modally over a parent controller. The tests cover when
 * its send button turns on, how recipients, focus and Return move through its fields, and what the
 * delegate hears on send, cancel and picker requests. They also cover how the composer's state is
 * saved and restored, with bad values clamped, and how its field views stack in a scroll view. The
 * fixture builds a new composer on each call to show(), with the same data source and recording
 * delegate. TearDown dismisses any alert left open before it releases the controllers and collects
 * garbage.
 */
#include "uitoolkit/ui/TTMessageController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "tests/support/TouchDriver.h"
#include "uitoolkit/network/TTURLRequestQueue.h"
#include "uitoolkit/ui/TTListDataSource.h"
#include "uitoolkit/ui/TTViewController.h"

namespace tt_message_controller_test {

using namespace platform;

using Log = std::vector<std::string>;

// Gives no label to "nobody".
struct Source : TTListDataSource {
    // The empty label for "nobody" is what makes the composer drop that recipient; every other
    // object keeps the base class's label.
    std::string tableViewLabelForObject(TableView* tableView, const Value& object) override {
        if (object == Value("nobody")) return "";
        return TTListDataSource::tableViewLabelForObject(tableView, object);
    }
};

// Records each callback by name, in order, and keeps the fields from the last send.
struct Delegate : Object, TTMessageControllerDelegate {
    Log calls;
    TTMessageController::Fields sent;
    void composeControllerDidSendFields(TTMessageController*,
                                        const TTMessageController::Fields& fields) override {
        calls.push_back("send");
        sent = fields;
    }
    void composeControllerWillCancel(TTMessageController*) override { calls.push_back("cancel"); }
    void composeControllerShowRecipientPicker(TTMessageController*) override { calls.push_back("picker"); }
};

class TTMessageControllerTest : public test::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        window = makeView<Window>(Screen::mainScreen()->bounds());
        window->makeKeyAndVisible();
        parent = make<TTViewController>();
        window->addSubview(parent->view());
        source = make<Source>();
        delegate = make<Delegate>();
    }
    void TearDown() override {
        // Alerts left open by cancel cases are closed with button 1 and no animation, so none
        // stays visible into the next test.
        for (AlertView* alert : AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndex(1, false);
        composer = nullptr;
        parent = nullptr;
        window = nullptr;
        TTViewController::doGarbageCollection();
        TTURLRequestQueue::purgeMainQueue();
        UITest::TearDown();
    }
    // Each call replaces the current composer with a new one, which the parent presents without
    // animation.
    void show(Value::Array recipients = {}, bool showsPicker = false) {
        composer = make<TTMessageController>();
        composer->initWithRecipients(std::move(recipients));
        composer->setShowsRecipientPicker(showsPicker);
        composer->setDataSource(source.get());
        composer->setDelegate(delegate.get());
        parent->presentModalViewController(composer.get(), false);
    }
    // Field 0 is the To: field; the cast assumes its view is a picker text field.
    TTPickerTextField* to() { return static_cast<TTPickerTextField*>(composer->viewForFieldAtIndex(0)); }
    TTPickerTextField* subjectView() { return static_cast<TTPickerTextField*>(composer->subjectField()); }
    // The send command is the navigation item's right bar button.
    bool sendEnabled() { return composer->navigationItem()->rightBarButtonItem()->isEnabled(); }
    // setBody alone does not notify the composer, so the editor's change callback is called by
    // hand, as typing would call it.
    void typeBody(const std::string& text) {
        composer->setBody(text);
        composer->textEditorDidChange(composer->textEditor());
    }

    Ref<Window> window;
    Ref<TTViewController> parent;
    Ref<Source> source;
    Ref<Delegate> delegate;
    Ref<TTMessageController> composer;
};

TEST_F(TTMessageControllerTest, SendNeedsARecipientCellAndABody) {
    show();
    EXPECT_EQ(composer->navigationItem()->title(), "New Message");
    EXPECT_FALSE(sendEnabled());
    typeBody("Hello");
    EXPECT_FALSE(sendEnabled()) << "no To: cell";
    to()->setText("typed@example.com");
    // Text set directly on the field is followed by an explicit updateSendCommand; even then,
    // typed text does not count as a recipient.
    composer->updateSendCommand();
    EXPECT_FALSE(sendEnabled()) << "typed text is no cell";
    // Adding a recipient to field 0 makes a cell, which together with the body turns send on.
    composer->addRecipient(Value("ann@example.com"), 0);
    EXPECT_TRUE(sendEnabled());
    typeBody("");
    EXPECT_FALSE(sendEnabled()) << "empty body";
}

TEST_F(TTMessageControllerTest, TheAddContactButtonSitsInTheRecipientFieldsCornerAndAsksForThePicker) {
    Ref<TTMessageController> plain = make<TTMessageController>();
    plain->initWithRecipients({});
    Ref<TTMessageRecipientField> field = make<TTMessageRecipientField>();
    field->initWithTitle("To:", true);
    // A field view made for a controller that was not asked to show the picker has no right view.
    Ref<View> bare = field->createViewForController(plain.get());
    EXPECT_EQ(static_cast<TextField*>(bare.get())->rightView(), nullptr) << "no button unless asked for";
    show({}, true);
    auto* add = dynamic_cast<Button*>(to()->rightView());
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->buttonType(), ButtonType::ContactAdd);
    EXPECT_TRUE(to()->isRightViewVisible());
    to()->layoutIfNeeded();
    Rect b = to()->bounds();
    // The button is 38 x 38 and sits against the bottom-right corner of the field's bounds.
    EXPECT_EQ(add->frame(), makeRect(b.size.width - 38, b.size.height - 38, 38, 38));
    EXPECT_LE(rectMaxX(to()->textRectForBounds(b)), b.size.width - 38) << "the text stops short of it";
    // Tapping the button asks the delegate for the picker, and nothing else.
    add->sendActionsForControlEvents(ControlEventTouchUpInside);
    EXPECT_EQ(delegate->calls, Log{"picker"});
}

TEST_F(TTMessageControllerTest, RecipientsNeedALabelAndAPickerField) {
    show({Value("ann@example.com"), Value("nobody")});
    // "nobody" gets an empty label from the source and is dropped, and the initial recipients are
    // used up once they become cells.
    EXPECT_EQ(to()->cells(), Value::Array{Value("ann@example.com")});
    EXPECT_TRUE(composer->initialRecipients().empty());
    composer->addRecipient(Value("nobody"), 0);
    // Index 7 names no field, so this recipient is ignored.
    composer->addRecipient(Value("bob@example.com"), 7); // no such field
    EXPECT_EQ(to()->cells().size(), 1u);
    EXPECT_TRUE(composer->fieldHasValueAtIndex(0));
    EXPECT_FALSE(composer->fieldHasValueAtIndex(1)) << "empty subject";
    // The To: field has a value, so focus goes to the first empty field, the subject at index 1.
    EXPECT_EQ(composer->fieldIndexOfFirstResponder(), 1) << "focus on the first empty field";
}

TEST_F(TTMessageControllerTest, ReturnMovesToTheNextFieldThenTheBody) {
    show();
    EXPECT_EQ(composer->fieldIndexOfFirstResponder(), 0);
    // Return is refused and instead moves focus on: from To: to the subject, then to index 2, the
    // body, one past the fields.
    EXPECT_FALSE(composer->textFieldShouldReturn(to()));
    EXPECT_EQ(composer->fieldIndexOfFirstResponder(), 1);
    EXPECT_FALSE(composer->textFieldShouldReturn(subjectView()));
    EXPECT_EQ(composer->fieldIndexOfFirstResponder(), 2);
}

TEST_F(TTMessageControllerTest, SubjectTypingRetitlesOnTheNextTurn) {
    show();
    composer->setSubject("Plans");
    EXPECT_EQ(composer->subject(), "Plans");
    // The change callback allows the edit and marks the composer modified, but the title changes
    // only after the next turn of the main run loop.
    EXPECT_TRUE(composer->textFieldShouldChangeCharactersInRange(subjectView(), Range{5, 0}, ""));
    EXPECT_TRUE(composer->isModified());
    EXPECT_EQ(composer->navigationItem()->title(), "New Message");
    RunLoop::main().runOnce();
    EXPECT_EQ(composer->navigationItem()->title(), "Plans");
}

TEST_F(TTMessageControllerTest, WithoutASubjectFieldSubjectIsNone) {
    show();
    // With only a recipient field there is no subject field, so setSubject is ignored and
    // subject() is empty.
    composer->setFields({make<TTMessageRecipientField>("To:", true)});
    EXPECT_EQ(composer->fieldViewCount(), 1);
    composer->setSubject("ignored");
    EXPECT_EQ(composer->subject(), std::nullopt);
    EXPECT_EQ(composer->subjectField(), nullptr);
}

TEST_F(TTMessageControllerTest, SentFieldsEndWithTheUntitledBody) {
    show({Value("ann@example.com")});
    composer->setSubject("Plans");
    typeBody("See you");
    composer->send();
    EXPECT_EQ(delegate->calls, Log{"send"});
    // The sent fields are the recipient field, the subject, and then an untitled body field that
    // is not required.
    ASSERT_EQ(delegate->sent.size(), 3u);
    auto* recipients = dynamic_cast<TTMessageRecipientField*>(delegate->sent[0].get());
    ASSERT_NE(recipients, nullptr);
    EXPECT_EQ(recipients->recipients(), Value::Array{Value("ann@example.com")});
    EXPECT_EQ(static_cast<TTMessageTextField*>(delegate->sent[1].get())->text(), "Plans");
    auto* body = dynamic_cast<TTMessageTextField*>(delegate->sent[2].get());
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->title(), "");
    EXPECT_FALSE(body->required());
    EXPECT_EQ(body->text(), "See you");
    // Sending shows an activity view and turns send off but leaves the composer presented; hiding
    // the activity view turns send on again.
    ASSERT_NE(composer->activityView(), nullptr);
    EXPECT_FALSE(sendEnabled());
    EXPECT_EQ(parent->modalViewController(), composer.get()) << "sending does not dismiss";
    composer->showActivityView(false);
    EXPECT_EQ(composer->activityView(), nullptr);
    EXPECT_TRUE(sendEnabled());
}

TEST_F(TTMessageControllerTest, CancelAsksOnlyWithEnteredTextAfterTyping) {
    struct Case {
        const char* name;
        bool cell, subject, body;
        bool asks;
    };
    // Per this table, a typed subject with no cell, or a cell that was never typed into, cancels
    // at once. A cell with a typed subject, or a typed body, brings up the confirmation alert.
    for (const Case& c :
         {Case{"nothing", false, false, false, false}, Case{"subject only", false, true, false, false},
          Case{"cell, never typed", true, false, false, false},
          Case{"cell and subject", true, true, false, true}, Case{"body", false, false, true, true}}) {
        SCOPED_TRACE(c.name);
        delegate->calls.clear();
        show(c.cell ? Value::Array{Value("ann@example.com")} : Value::Array{});
        if (c.subject) {
            composer->setSubject("Plans");
            composer->textFieldShouldChangeCharactersInRange(subjectView(), Range{0, 0}, "P");
        }
        if (c.body) typeBody("Hello");
        composer->cancel();
        if (c.asks) {
            ASSERT_EQ(AlertView::visibleAlerts().size(), 1u);
            EXPECT_TRUE(delegate->calls.empty());
            // Answering "No" keeps the composer presented and tells the delegate nothing; the
            // second cancel is then confirmed with "Yes".
            AlertView::visibleAlerts()[0]->pressButtonAtIndex(1); // "No"
            EXPECT_TRUE(delegate->calls.empty());
            EXPECT_EQ(parent->modalViewController(), composer.get());
            composer->cancel();
            ASSERT_EQ(AlertView::visibleAlerts().size(), 1u);
            AlertView::visibleAlerts()[0]->pressButtonAtIndex(0); // "Yes"
        }
        EXPECT_TRUE(AlertView::visibleAlerts().empty());
        EXPECT_EQ(delegate->calls, Log{"cancel"});
        EXPECT_EQ(parent->modalViewController(), nullptr);
        // Work queued on the main run loop finishes here, before the next case builds a new
        // composer.
        RunLoop::main().runOnce();
    }
}

TEST_F(TTMessageControllerTest, SavedStateRestoresFieldsBodyAndFocus) {
    show({Value("ann@example.com")});
    composer->setSubject("Plans");
    composer->setBody("Hello");
    composer->setFieldIndexOfFirstResponder(1);
    Value state;
    EXPECT_TRUE(composer->persistView(state));
    // The saved state holds the focused index and one entry for each of the two fields, To: and
    // the subject.
    EXPECT_EQ(state["firstResponder"], Value(1));
    EXPECT_EQ(state["fields"].size(), 2u);

    // Holding a reference keeps the dismissed composer alive while its state is restored into a
    // new one.
    Ref<TTMessageController> saved = composer;
    parent->dismissModalViewControllerAnimated(false);
    show();
    Value tampered = state;
    // The state is tampered with: focus is set to -1 and an extra entry is added to the fields.
    // The extra entry does not disturb the two real fields.
    tampered.mutableDictionary()->set("firstResponder", Value(-1));
    tampered.mutableDictionary()->find("fields")->append(Value("extra entry"));
    composer->restoreView(tampered);
    EXPECT_EQ(to()->cells(), Value::Array{Value("ann@example.com")});
    EXPECT_EQ(composer->subject(), "Plans");
    EXPECT_EQ(composer->body(), "Hello");
    EXPECT_EQ(composer->fieldIndexOfFirstResponder(), 2) << "-1 focuses the body";
}

TEST_F(TTMessageControllerTest, ARestoredOffsetIsFiniteAndWithinTheContent) {
    show();
    std::string body;
    for (int i = 0; i < 60; ++i)
        body += "line " + std::to_string(i) + "\n";
    constexpr double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double stored;
        bool toBottom; // else the offset expected
        float expected;
    };
    // 1e39 is beyond float range and clamps to the bottom of the content. Infinities and NaN
    // become 0, 120 is kept as it is, and -30 clamps to 0.
    for (const Case& c : std::vector<Case>{{1e39, true, 0},
                                           {inf, false, 0},
                                           {-inf, false, 0},
                                           {std::nan(""), false, 0},
                                           {120, false, 120},
                                           {-30, false, 0}}) {
        SCOPED_TRACE(c.stored);
        // The offset is reset to 50 before each case, so an expected 0 proves the restore set it
        // rather than left it alone.
        composer->scrollView()->setContentOffset(Point{0, 50});
        Value state = Value::Dictionary{{"body", body}, {"scrollOffsetY", c.stored}};
        composer->restoreView(state);
        float bottom = composer->scrollView()->maximumContentOffset().y;
        ASSERT_GT(bottom, 120) << "the body makes the content taller than the screen";
        float expected = c.toBottom ? bottom : c.expected;
        EXPECT_EQ(composer->scrollView()->contentOffset().y, expected);

        Value saved;
        composer->persistView(saved);
        // Saving again writes the clamped offset, not the stored bad value.
        EXPECT_EQ(saved["scrollOffsetY"].doubleValue(), expected) << "the bad value is not saved again";
    }
}

TEST_F(TTMessageControllerTest, AFieldWithoutAViewIsSkipped) {
    show();
    // The plain "Note" field makes no view, so only the To: and subject fields are shown and
    // saved. The saved subject is entry 1.
    composer->setFields({make<TTMessageField>("Note", false), make<TTMessageRecipientField>("To:", true),
                         make<TTMessageSubjectField>("Subject:", false)});
    ASSERT_EQ(composer->fieldViewCount(), 2);
    composer->addRecipient(Value("ann@example.com"), 0);
    composer->setSubject("Plans");
    Value state;
    composer->persistView(state);
    ASSERT_EQ(state["fields"].size(), 2u);
    EXPECT_EQ(state["fields"].at(1), Value("Plans"));
    composer->send();
    // Sending still passes every field: Note, recipients at 1, subject at 2, and then the body.
    ASSERT_EQ(delegate->sent.size(), 4u);
    EXPECT_EQ(static_cast<TTMessageRecipientField*>(delegate->sent[1].get())->recipients().size(), 1u);
    EXPECT_EQ(static_cast<TTMessageTextField*>(delegate->sent[2].get())->text(), "Plans");
}

TEST_F(TTMessageControllerTest, ViewsStackWithSeparatorsAndFollowTheBodyGrowing) {
    show();
    const auto& subviews = composer->scrollView()->subviews();
    // Subviews alternate field and separator and end with the body editor; each separator is 1
    // high.
    ASSERT_EQ(subviews.size(), 5u) << "two fields, two separators, the body";
    EXPECT_EQ(subviews[1]->frame().size.height, 1);
    EXPECT_EQ(subviews[4].get(), composer->textEditor());
    auto* label = dynamic_cast<Label*>(to()->leftView());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "To:");
    float y = 0;
    // Each view starts where the previous one ends and spans the full view width, and the content
    // height is the sum of their heights.
    for (const Ref<View>& subview : subviews) {
        EXPECT_EQ(subview->frame().origin.y, y);
        EXPECT_EQ(subview->frame().size.width, composer->view()->frame().size.width);
        y += subview->frame().size.height;
    }
    EXPECT_EQ(composer->scrollView()->contentSize().height, y);

    float bodyHeight = composer->textEditor()->frame().size.height;
    // Returning false means the composer resized the editor itself: both the body and the content
    // height grow by the 40 asked for.
    EXPECT_FALSE(composer->textEditorShouldResizeBy(composer->textEditor(), 40));
    EXPECT_EQ(composer->textEditor()->frame().size.height, bodyHeight + 40);
    EXPECT_EQ(composer->scrollView()->contentSize().height, y + 40);
}

} // namespace tt_message_controller_test
