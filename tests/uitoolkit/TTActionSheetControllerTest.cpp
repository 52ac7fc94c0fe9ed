#include "uitoolkit/ui/TTActionSheetController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/RunLoop.h"
#include "tests/support/TouchDriver.h"
#include "uitoolkit/network/TTURLRequestQueue.h"
#include "uitoolkit/ui/TTNavigationController.h"
#include "uitoolkit/ui/TTNavigator.h"
#include "uitoolkit/ui/TTViewController.h"

namespace tt_action_sheet_controller_test {

using namespace platform;

using Log = std::vector<std::string>;

// Records every callback as a line, in one log shared with the controller's appear calls.
struct Recorder : Object, TTActionSheetControllerDelegate {
    // The log pointer is shared with the Sheet under test, so delegate lines and appearance lines
    // land in one ordered vector.
    explicit Recorder(std::shared_ptr<Log> log) : log(std::move(log)) {}
    void actionSheetClickedButtonAtIndex(ActionSheet*, int index) override {
        log->push_back("clicked " + std::to_string(index));
    }
    void willPresentActionSheet(ActionSheet*) override { log->push_back("will present"); }
    void didPresentActionSheet(ActionSheet*) override { log->push_back("did present"); }
    void actionSheetCancel(ActionSheet*) override { log->push_back("cancel"); }
    void actionSheetWillDismissWithButtonIndex(ActionSheet*, int index) override {
        log->push_back("will dismiss " + std::to_string(index));
    }
    void actionSheetDidDismissWithButtonIndex(ActionSheet*, int index) override {
        log->push_back("did dismiss " + std::to_string(index));
    }
    std::shared_ptr<Log> log;
};

// Also answers whether the URL is opened.
struct Asker : Recorder, TTActionSheetControllerDelegate::OpensURL {
    Asker(std::shared_ptr<Log> log, bool answer) : Recorder(std::move(log)), answer(answer) {}
    // An empty URL is logged as "none" so a button without a URL still shows in the log; the
    // returned answer is what the tests vary to see whether the URL is opened (stack grows to 2)
    // or not (stack stays 1).
    bool actionSheetControllerDidDismissWithButtonIndex(TTActionSheetController*, int index,
                                                        const std::string& url) override {
        log->push_back("asked " + std::to_string(index) + " " + (url.empty() ? "none" : url));
        return answer;
    }
    bool answer;
};

// Logs each appearance step after the base method has run, so tests can see where it falls among
// the delegate callbacks, e.g. "will disappear" before "will dismiss 2"; `log` must be set before
// the sheet is shown or these calls would write through a null pointer.
struct Sheet : TTActionSheetController {
    std::shared_ptr<Log> log;
    void viewWillAppear(bool animated) override {
        TTActionSheetController::viewWillAppear(animated);
        log->push_back("will appear");
    }
    void viewDidAppear(bool animated) override {
        TTActionSheetController::viewDidAppear(animated);
        log->push_back("did appear");
    }
    void viewWillDisappear(bool animated) override {
        TTActionSheetController::viewWillDisappear(animated);
        log->push_back("will disappear");
    }
    void viewDidDisappear(bool animated) override {
        TTActionSheetController::viewDidDisappear(animated);
        log->push_back("did disappear");
    }
};

class Page : public TTViewController {};

class TTActionSheetControllerTest : public test::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        // Emptied here and again in TearDown so requests queued by one test do not carry into the
        // next.
        TTURLRequestQueue::purgeMainQueue();
        navigator = TTNavigator::navigator();
        // All four URLs map to this one class, so each URL that gets opened pushes one more Page;
        // the name is removed again in TearDown.
        Class* page = ClassRegistry::shared().define<Page>("ASCPage").get();
        for (const char* url : {"tt://page/list", "tt://page/open", "tt://page/cancelled", "tt://page/go"})
            navigator->URLMap()->fromToViewController(url, page);
        // The list page is the only controller on the stack after this, so a stack size of 1 in a
        // test means no button URL was opened.
        list = TTOpenURL("tt://page/list");
        runFor(1);
    }
    void TearDown() override {
        list = nullptr;
        navigator->removeAllViewControllers();
        TTBaseNavigator::setGlobalNavigator(nullptr);
        ClassRegistry::shared().remove("ASCPage");
        TTViewController::doGarbageCollection();
        TTURLRequestQueue::purgeMainQueue();
        UITest::TearDown();
    }
    // Two run-loop passes after the clock jump, so work that the first pass schedules for the next
    // turn also runs before the test checks.
    void runFor(double seconds) {
        clock.advance(seconds);
        RunLoop::main().runOnce();
        RunLoop::main().runOnce();
    }
    size_t stackSize() {
        // 0 when the root is missing or is not a NavigationController.
        auto* nav = dynamic_cast<NavigationController*>(navigator->rootViewController());
        return nav ? nav->viewControllers().size() : 0;
    }
    // A sheet with "Open" (its URL), "Plain" (none) and "Cancel" (its URL), shown over the list.
    Ref<Sheet> shownSheet(TTActionSheetControllerDelegate* delegate) {
        // The log is attached before presenting so the appearance calls made during
        // presentPopupController are recorded.
        Ref<Sheet> sheet = make<Sheet>();
        sheet->log = log;
        sheet->initWithTitle("Choose", delegate);
        // Indices follow the order of addition: Open 0, Plain 1, Cancel 2; the dismissal test
        // expects the cancel index 2.
        sheet->addButtonWithTitle("Open", "tt://page/open");
        sheet->addButtonWithTitle("Plain", "");
        sheet->addCancelButtonWithTitle("Cancel", "tt://page/cancelled");
        navigator->presentPopupController(sheet.get(), list.get(), true);
        return sheet;
    }

    TTNavigator* navigator = nullptr;
    Ref<ViewController> list;
    std::shared_ptr<Log> log = std::make_shared<Log>();
};

// Button indices follow the order of addition whatever their kind, and the controller itself is
// the action sheet's delegate.
TEST_F(TTActionSheetControllerTest, ButtonsCarryTheirURLs) {
    auto sheet = make<TTActionSheetController>();
    sheet->initWithTitle("Share");
    EXPECT_EQ(sheet->actionSheet()->title(), "Share");
    EXPECT_EQ(sheet->actionSheet()->delegate(), static_cast<ActionSheetDelegate*>(sheet.get()));
    EXPECT_EQ(sheet->actionSheet()->popupViewController(), sheet.get());
    EXPECT_EQ(sheet->addDestructiveButtonWithTitle("Delete", "tt://delete"), 0);
    EXPECT_EQ(sheet->addButtonWithTitle("Copy", ""), 1);
    EXPECT_EQ(sheet->addCancelButtonWithTitle("Cancel", "tt://cancel"), 2);
    EXPECT_EQ(sheet->actionSheet()->destructiveButtonIndex(), 0);
    EXPECT_EQ(sheet->actionSheet()->cancelButtonIndex(), 2);
    EXPECT_EQ(sheet->actionSheet()->buttonTitleAtIndex(1), "Copy");
    const std::pair<int, const char*> cases[] = {
        {0, "tt://delete"}, {1, ""}, {2, "tt://cancel"}, {3, ""}, {-1, ""}};
    // buttonURLAtIndex gives "" both for a button added without a URL and for indices past either
    // end (3 and -1).
    for (auto [index, url] : cases)
        EXPECT_EQ(sheet->buttonURLAtIndex(index), url) << index;

    Value state = Value::dictionary();
    // persistView reports false and leaves the state dictionary empty.
    EXPECT_FALSE(sheet->persistView(state));
    EXPECT_EQ(state, Value::dictionary());
}

TEST_F(TTActionSheetControllerTest, DismissingThePopupReportsTheCancelIndexAndOpensItsURL) {
    auto delegate = make<Recorder>(log); // no URL callback: the URL is opened
    Ref<Sheet> sheet = shownSheet(delegate.get());
    EXPECT_TRUE(sheet->actionSheet()->isVisible());
    // Presenting logs "will present" between the controller's "will appear" and "did appear".
    EXPECT_EQ(*log, (Log{"will appear", "will present", "did appear"}));
    EXPECT_EQ(popupViewController(list.get()), sheet.get());
    log->clear();

    sheet->dismissPopupViewControllerAnimated(false);
    // The dismissal callbacks for the cancel index come between the controller's own disappear
    // steps.
    EXPECT_EQ(*log, (Log{"will disappear", "will dismiss 2", "did dismiss 2", "did disappear"}));
    EXPECT_FALSE(sheet->actionSheet()->isVisible());
    // Two means the list plus the page opened for the cancel URL.
    ASSERT_EQ(stackSize(), 2u);
    EXPECT_EQ(navigatorURL(navigator->topViewController()), "tt://page/cancelled");
    EXPECT_EQ(popupViewController(list.get()), nullptr) << "the closed sheet detached from the list";
}

// Only an Asker, which implements OpensURL, is asked; true opens a button's URL, false does not,
// and a button without a URL opens nothing even on true.
TEST_F(TTActionSheetControllerTest, TheDelegateDecidesWhetherAPressedButtonsURLOpens) {
    struct Case {
        int button;
        bool answer;
        Log asked;
        size_t stack;
    };
    const Case cases[] = {
        {0, true, {"asked 0 tt://page/open"}, 2},
        {0, false, {"asked 0 tt://page/open"}, 1},
        {1, true, {"asked 1 none"}, 1},
    };
    for (const Case& c : cases) {
        // The trace key is button*10 + answer: 1 for button 0 answered true, 0 for button 0
        // answered false, 11 for button 1 answered true.
        SCOPED_TRACE(c.button * 10 + c.answer);
        auto delegate = make<Asker>(log, c.answer);
        Ref<Sheet> sheet = shownSheet(delegate.get());
        // The press is made only after the show animation has run, and the log is cleared so it
        // holds only the press sequence.
        runFor(ActionSheet::kPresentDuration);
        log->clear();
        sheet->actionSheet()->pressButtonAtIndex(c.button);
        runFor(ActionSheet::kDismissDuration);
        std::string index = std::to_string(c.button);
        // Expected order: clicked, will dismiss, the delegate's "asked" line, did dismiss.
        Log expected{"clicked " + index, "will dismiss " + index};
        expected.insert(expected.end(), c.asked.begin(), c.asked.end());
        expected.push_back("did dismiss " + index); // the platform callback comes whatever the answer
        EXPECT_EQ(*log, expected);
        EXPECT_EQ(stackSize(), c.stack);
        auto* nav = dynamic_cast<NavigationController*>(navigator->rootViewController());
        // Pops back to the list so every case starts with a stack of 1.
        while (nav->viewControllers().size() > 1)
            nav->popViewControllerAnimated(false);
        runFor(1);
    }
}

// Only a weak reference survives the inner scope, so the controller lives on only through the
// shown sheet.
TEST_F(TTActionSheetControllerTest, AShownSheetHoldsItsControllerUntilItsDismissalIsTold) {
    auto delegate = make<Asker>(log, false);
    Weak<Sheet> weak;
    {
        auto sheet = make<Sheet>();
        sheet->log = log;
        sheet->initWithTitle("Alone", delegate.get());
        sheet->addButtonWithTitle("Go", "tt://page/go");
        // The cancel button has index 1 and no URL, and the Asker answers false, so neither button
        // opens anything.
        sheet->addCancelButtonWithTitle("Cancel", "");
        sheet->showInView(list->view(), true);
        weak = sheet.get();
    }
    runFor(1);
    ASSERT_TRUE(weak.get()) << "held by its sheet while shown";
    // cancel reports index 1 at once, yet the controller is released only when the run loop turns.
    weak.get()->actionSheet()->cancel();
    EXPECT_EQ(log->back(), "did dismiss 1");
    runFor(0);
    EXPECT_FALSE(weak.get()) << "let go at the end of the turn";

    // Animated: kept until the dismissal was told, then let go.
    {
        auto sheet = make<Sheet>();
        sheet->log = log;
        sheet->initWithTitle("Again", delegate.get());
        sheet->addButtonWithTitle("Go", "tt://page/go");
        sheet->showInView(list->view(), true);
        weak = sheet.get();
    }
    // With an animated dismissal the controller must outlast the first turn, since "asked" and
    // "did dismiss" come only after kDismissDuration.
    weak.get()->actionSheet()->pressButtonAtIndex(0);
    runFor(0);
    ASSERT_TRUE(weak.get());
    runFor(ActionSheet::kDismissDuration);
    EXPECT_EQ(log->back(), "did dismiss 0");
    EXPECT_EQ(log->at(log->size() - 2), "asked 0 tt://page/go");
    runFor(0);
    EXPECT_FALSE(weak.get());
}

} // namespace tt_action_sheet_controller_test
