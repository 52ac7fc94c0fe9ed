/*
 * Drives a Control inside a key window with synthetic touches and checks which control events
 * reach their targets, and in what order. A Recorder registers one action per event kind, so its
 * log names each event as it fires. A shared clock is advanced between gestures so that a new tap
 * is not taken as a repeat. Further tests cover highlight and disabled state, targets that are
 * removed or destroyed, Button titles per state, and a Control subclass whose tracking hooks write
 * into the same log and can stop tracking.
 */
#include "platform/ui/Control.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Touch.h"
#include "platform/ui/Window.h"
#include "tests/support/Assertions.h"
#include "tests/support/TouchDriver.h"

namespace control_test {

using namespace platform;

// One target per event, so the log names the event.
struct Recorder : Object {
    // A single log shared by event actions and tracking hooks, appended in call order.
    void record(const char* name) { calls.push_back(name); }
// Each use defines an action that ignores its sender and logs its own name.
#define EVENT_ACTION(name)                                                                                   \
    void name(Object*) {                                                                                     \
        record(#name);                                                                                       \
    }
    EVENT_ACTION(down)
    EVENT_ACTION(repeat)
    EVENT_ACTION(in)
    EVENT_ACTION(out)
    EVENT_ACTION(enter)
    EVENT_ACTION(exit)
    EVENT_ACTION(upInside)
    EVENT_ACTION(upOutside)
    EVENT_ACTION(cancel)
    EVENT_ACTION(value)
#undef EVENT_ACTION
    void listen(Control* control) {
        // Each action is named after its event, so the log reads as the sequence of events fired.
        control->addTarget(this, SEL(Recorder, down), ControlEventTouchDown);
        control->addTarget(this, SEL(Recorder, repeat), ControlEventTouchDownRepeat);
        control->addTarget(this, SEL(Recorder, in), ControlEventTouchDragInside);
        control->addTarget(this, SEL(Recorder, out), ControlEventTouchDragOutside);
        control->addTarget(this, SEL(Recorder, enter), ControlEventTouchDragEnter);
        control->addTarget(this, SEL(Recorder, exit), ControlEventTouchDragExit);
        control->addTarget(this, SEL(Recorder, upInside), ControlEventTouchUpInside);
        control->addTarget(this, SEL(Recorder, upOutside), ControlEventTouchUpOutside);
        control->addTarget(this, SEL(Recorder, cancel), ControlEventTouchCancel);
        control->addTarget(this, SEL(Recorder, value), ControlEventValueChanged);
    }
    std::vector<std::string> calls;
};

// The base fixture supplies the touches driver and clock used by the tests.
class ControlTest : public test::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        window = makeView<Window>(Screen::mainScreen()->bounds());
        control = makeView<Control>(makeRect(100, 100, 100, 40)); // screen 100...200 x 100...140
        window->addSubview(control.get());
        window->makeKeyAndVisible();
        recorder = make<Recorder>();
        recorder->listen(control.get());
    }
    Ref<Window> window;
    Ref<Control> control;
    Ref<Recorder> recorder;
};

TEST_F(ControlTest, TouchesBecomeEvents) {
    struct Case {
        const char* name;
        std::function<void(test::TouchDriver&)> gesture;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {"tap",
         [](test::TouchDriver& t) {
             // A tap inside the bounds gives only down and upInside, with no drag events.
             t.tap({150, 120});
         },
         {"down", "upInside"}},
        {"drag within the slop stays inside",
         [](test::TouchDriver& t) {
             // The end point 190 lies 50 below the bottom edge at 140, yet counts as inside, so
             // only "in" fires.
             t.drag({150, 120}, {150, 190}, 1);
         },
         {"down", "in", "upInside"}},
        {"drag out and back",
         [](test::TouchDriver& t) {
             t.down({150, 120});
             // 300 is far enough out that this move fires out and then exit; moving back to 130
             // fires in and then enter.
             t.move({150, 300});
             t.move({150, 130});
             t.up();
         },
         {"down", "out", "exit", "in", "enter", "upInside"}},
        {"lifted outside",
         [](test::TouchDriver& t) {
             // 400 is past the right edge at 200, so the drag leaves and the lift gives upOutside.
             t.drag({150, 120}, {400, 120}, 1);
         },
         {"down", "out", "exit", "upOutside"}},
        {"cancelled",
         [](test::TouchDriver& t) {
             t.down({150, 120});
             // Cancelling fires cancel and no up event.
             t.cancelAll();
         },
         {"down", "cancel"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recorder->calls.clear();
        c.gesture(touches);
        EXPECT_EQ(recorder->calls, c.events);
        // However the gesture ended, the control must have stopped tracking and dropped its
        // highlight.
        EXPECT_FALSE(control->isHighlighted());
        EXPECT_FALSE(control->isTracking());
        // Advancing the clock keeps the next case's touch-down from counting as a repeat.
        clock.advance(1); // no multi-tap between cases
    }
}

TEST_F(ControlTest, HighlightFollowsTheTouchAndDisabledTakesNone) {
    touches.down({150, 120});
    EXPECT_TRUE(control->isHighlighted());
    // state is a bit set; only the highlighted bit is set while the touch is down inside.
    EXPECT_EQ(control->state(), unsigned(ControlStateHighlighted));
    touches.move({150, 300});
    EXPECT_FALSE(control->isHighlighted());
    touches.up();

    control->setEnabled(false);
    control->setSelected(true);
    // Disabled and selected combine in state; a disabled control receives no events, so the tap
    // below logs nothing.
    EXPECT_EQ(control->state(), unsigned(ControlStateDisabled | ControlStateSelected));
    recorder->calls.clear();
    clock.advance(1);
    touches.tap({150, 120});
    EXPECT_TRUE(recorder->calls.empty());
}

TEST_F(ControlTest, SecondTapIsARepeat) {
    touches.tap({150, 120});
    touches.tap({150, 120});
    // The second tap comes without advancing the clock, so its down also fires repeat.
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"down", "upInside", "down", "repeat", "upInside"}));
}

TEST_F(ControlTest, TargetsAreWeakAndRemovable) {
    Ref<Recorder> other = make<Recorder>();
    control->addTarget(other.get(), SEL(Recorder, upInside), ControlEventTouchUpInside);
    // The same target, action and event added twice are kept once, so only one call follows.
    control->addTarget(other.get(), SEL(Recorder, upInside), ControlEventTouchUpInside); // once only
    control->sendActionsForControlEvents(ControlEventTouchUpInside);
    EXPECT_EQ(other->calls, std::vector<std::string>{"upInside"});

    // A null action removes every action this target has for the given events.
    control->removeTarget(recorder.get(), Control::Action(), ControlEventAllEvents);
    recorder->calls.clear();
    control->sendActionsForControlEvents(ControlEventAllTouchEvents);
    EXPECT_TRUE(recorder->calls.empty());
    // Only the other recorder's upInside registration remains.
    EXPECT_EQ(control->allControlEvents(), unsigned(ControlEventTouchUpInside));

    other = nullptr; // gone: skipped
    // The other recorder has been destroyed, so sending the event must skip it.
    control->sendActionsForControlEvents(ControlEventTouchUpInside);
    EXPECT_EQ(test::assertionMessage([&] { control->addTarget(recorder.get(), Control::Action(), 1); }),
              "addTarget: the action must be set");
}

TEST_F(ControlTest, ButtonShowsEachStatesTitleWithFallBack) {
    Ref<Button> button = Button::buttonWithType(ButtonType::RoundedRect);
    button->setFrame(makeRect(10, 10, 120, 37));
    // Each state can have its own title and title colour.
    button->setTitle("Play", ControlStateNormal);
    button->setTitle("Go!", ControlStateHighlighted);
    button->setTitleColor(Color::redColor().get(), ControlStateDisabled);
    EXPECT_EQ(button->currentTitle(), "Play");
    button->setHighlighted(true);
    EXPECT_EQ(button->currentTitle(), "Go!");
    EXPECT_EQ(button->titleLabel()->text(), "Go!");
    // No colour was set for the highlighted state, and white is the colour expected.
    EXPECT_TRUE(button->currentTitleColor()->isEqual(Color::whiteColor().get()));
    button->setHighlighted(false);
    button->setEnabled(false);
    EXPECT_EQ(button->titleLabel()->text(), "Play") << "no disabled title: the normal one";
    EXPECT_TRUE(button->currentTitleColor()->isEqual(Color::redColor().get()));
    // titleForState gives "" for a state with no title of its own, while the shown title falls
    // back to the normal one.
    EXPECT_EQ(button->titleForState(ControlStateDisabled), "");

    button->setEnabled(true);
    Size fits = button->sizeThatFits(SizeZero);
    // The button's fitting width must exceed its label's own fitting width.
    EXPECT_GT(fits.width, button->titleLabel()->sizeThatFits(SizeZero).width);
    button->layoutIfNeeded();
    // The frame is 120 wide, so a centred title sits at about 60 in the button's own coordinates.
    EXPECT_NEAR(rectMidX(button->titleLabel()->frame()), 60, 1) << "the title is centred";
}

// Notes each tracking hook in the recorder's log, with whether the control was still tracking; its answers
// to begin and continue are set by the test.
class HookedControl : public Control {
public:
    // Each hook notes before calling the base, so the logged highlight state is the one seen on
    // entry.
    bool beginTrackingWithTouch(Touch* touch, Event* event) override {
        note("begin", touch);
        Control::beginTrackingWithTouch(touch, event);
        return answerBegin;
    }
    bool continueTrackingWithTouch(Touch* touch, Event* event) override {
        note("continue", touch);
        Control::continueTrackingWithTouch(touch, event);
        return answerContinue;
    }
    void endTrackingWithTouch(Touch* touch, Event* event) override {
        note("end", touch);
        Control::endTrackingWithTouch(touch, event);
    }
    void cancelTrackingWithEvent(Event* event) override {
        note("cancel hook", nullptr);
        Control::cancelTrackingWithEvent(event);
    }
    // Logs the hook name, whether the touch belongs to this control, and whether the control is
    // highlighted.
    void note(const char* hook, Touch* touch) {
        std::string line = hook;
        if (touch) line += touch->view() == this ? " (touch)" : " (other touch)";
        if (isHighlighted()) line += " highlighted";
        recorder->record(line.c_str());
    }
    Recorder* recorder = nullptr;
    // Values returned from begin and continue; false stops tracking.
    bool answerBegin = true, answerContinue = true;
};

TEST_F(ControlTest, TrackingHooksSeeTheTouchAndMayStopTracking) {
    struct Case {
        const char* name;
        bool answerBegin, answerContinue;
        std::function<void(test::TouchDriver&)> gesture;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {"tap",
         true,
         true,
         [](test::TouchDriver& t) {
             // The down event follows the begin hook, and upInside follows the end hook.
             t.tap({150, 120});
         },
         {"begin (touch)", "down", "end (touch)", "upInside"}},
        {"move inside",
         true,
         true,
         [](test::TouchDriver& t) {
             t.drag({150, 120}, {160, 120}, 1);
         },
         {"begin (touch)", "down", "continue (touch) highlighted", "in", "end (touch)", "upInside"}},
        {"begin refused: no event, no highlight",
         false,
         true,
         [](test::TouchDriver& t) {
             // begin answers false, so nothing follows it: no down event, no highlight, and no
             // later hooks.
             t.drag({150, 120}, {160, 120}, 1);
         },
         {"begin (touch)"}},
        {"continue refused: the move's events, then nothing at the end",
         true,
         false,
         [](test::TouchDriver& t) {
             // continue answers false; the move still fires its events, but tracking stops, so
             // neither the end hook nor upInside follows.
             t.drag({150, 120}, {160, 120}, 1);
         },
         {"begin (touch)", "down", "continue (touch) highlighted", "in"}},
        {"cancelled",
         true,
         true,
         [](test::TouchDriver& t) {
             t.down({150, 120});
             // The cancel hook runs before the cancel event.
             t.cancelAll();
         },
         {"begin (touch)", "down", "cancel hook", "cancel"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh control for each case, so the answers and the highlight state from one case do
        // not carry into the next.
        Ref<HookedControl> hooked = makeView<HookedControl>(makeRect(100, 100, 100, 40));
        hooked->recorder = recorder.get();
        hooked->answerBegin = c.answerBegin;
        hooked->answerContinue = c.answerContinue;
        recorder->listen(hooked.get());
        // The fixture's control leaves the window so that the hooked control takes the touches.
        control->removeFromSuperview();
        window->addSubview(hooked.get());
        recorder->calls.clear();
        c.gesture(touches);
        EXPECT_EQ(recorder->calls, c.log);
        EXPECT_FALSE(hooked->isHighlighted());
        EXPECT_FALSE(hooked->isTracking());
        // Removed so that the next case's control is the one touched.
        hooked->removeFromSuperview();
        clock.advance(1);
    }
}

} // namespace control_test
