/*
 * Tests how TTModelViewController gets a model, chooses which load to start, and orders its show
 * and hide hooks as the model reports a start, finish, failure or change. Model reports whatever
 * condition the test sets in its flags and records each load call as a string instead of loading.
 * Logged appends a string to log for each hook, and take() drains the log, so each expectation
 * sees only the hooks run since the last drain. Navigator answers isDelayed, which lets a test
 * hold the controller on an interstitial model. TearDown clears the global navigator queries,
 * purges the main request queue and collects controllers, so no test leaks state into the next.
 */
#include "uitoolkit/ui/TTModelViewController.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "platform/ui/Application.h"
#include "tests/support/TouchDriver.h"
#include "uitoolkit/network/TTURLRequest.h"
#include "uitoolkit/network/TTURLRequestQueue.h"
#include "uitoolkit/ui/TTScreenMetrics.h"

namespace tt_model_view_controller_test {

using namespace platform;

// A model whose condition the test sets; loads are recorded, not run.
struct Model : TTModel {
    bool isLoaded() const override { return loaded; }
    bool isLoading() const override { return loading; }
    bool isOutdated() const override { return outdated; }
    // A call is logged as its cache policy number plus " more" when more is asked for, so load(7,
    // true) is logged as "7 more".
    void load(int cachePolicy, bool more) override {
        loads.push_back(std::to_string(cachePolicy) + (more ? " more" : ""));
    }
    bool loaded = false, loading = false, outdated = false;
    std::vector<std::string> loads;
};

// Logs every hook; its createModel makes a Model when `makes` is set.
class Logged : public TTModelViewController {
public:
    void createModel() override {
        log.push_back("createModel");
        // The fake() calls later in the tests find this model, so setModel keeps it alive after
        // the temporary Ref goes away.
        if (makes) setModel(make<Model>().get());
    }
    void didRefreshModel() override { log.push_back("didRefresh"); }
    void willLoadModel() override { log.push_back("willLoad"); }
    void didLoadModel(bool firstTime) override {
        log.push_back(std::string("didLoad") + (firstTime ? " first" : ""));
    }
    void didShowModel(bool firstTime) override {
        log.push_back(std::string("didShow") + (firstTime ? " first" : ""));
    }
    void showLoading(bool show) override { log.push_back(std::string("loading ") + (show ? "on" : "off")); }
    void showModel(bool show) override {
        log.push_back(std::string("model ") + (show ? "on" : "off"));
        // With invalidateWhileShowing set, showModel starts an update from inside an update; the
        // nested-invalidate test relies on this.
        if (show && invalidateWhileShowing) invalidateView();
    }
    void showEmpty(bool show) override { log.push_back(std::string("empty ") + (show ? "on" : "off")); }
    void showError(bool show) override { log.push_back(std::string("error ") + (show ? "on" : "off")); }
    bool canShowModel() override { return showable; }
    // Always reports saved state, so a memory warning has something to freeze.
    bool persistView(Value& state) override {
        state.set("row", Value(row));
        return true;
    }
    // Records the restored row instead of applying it, so a test can check when a restore ran and
    // what value it got.
    void restoreView(const Value& state) override { restored.push_back(state["row"].integerValue()); }

    Model* fake() { return dynamic_cast<Model*>(model()); }
    // std::exchange hands back the log and leaves it empty in one step.
    std::vector<std::string> take() { return std::exchange(log, {}); }

    bool makes = true, showable = true, invalidateWhileShowing = false;
    int row = 0;
    std::vector<std::string> log;
    std::vector<long long> restored;
};

struct Navigator : Object, TTNavigatorQueries {
    bool isDelayed() override { return delayed; }
    ViewController* visibleViewController() override { return nullptr; }
    bool delayed = false;
};

using Log = std::vector<std::string>;

class TTModelViewControllerTest : public test::UITest {
protected:
    void TearDown() override {
        // The global queries are reset first, so a Navigator installed by a test is not asked
        // anything during collection.
        TTSetGlobalNavigatorQueries(nullptr);
        TTURLRequestQueue::purgeMainQueue();
        TTViewController::doGarbageCollection();
        test::UITest::TearDown();
    }
    // A screen whose model loads and whose view is appearing, hooks logged from here on.
    Ref<Logged> appearingScreen() {
        Ref<Logged> screen = make<Logged>();
        // Calling fake() creates the model through createModel; marking it loading makes
        // viewWillAppear show the loading state.
        screen->fake()->loading = true;
        screen->viewWillAppear(false);
        // Drops the startup hooks, so a test's first take() sees only what it caused.
        screen->take();
        return screen;
    }
};

TEST_F(TTModelViewControllerTest, WithoutAModelMadeAPlainModelStandsIn) {
    auto screen = make<Logged>();
    screen->makes = false;
    EXPECT_FALSE(screen->isModelCreated());
    TTModel* model = screen->model();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(typeid(*model), typeid(TTModel));
    EXPECT_TRUE(screen->isModelCreated());
    // The second model() call neither makes a new model nor logs createModel a second time.
    EXPECT_EQ(screen->model(), model) << "made once";
    EXPECT_EQ(screen->take(), Log{"createModel"});
}

TEST_F(TTModelViewControllerTest, WhileTheNavigatorIsDelayedTheInterstitialModelShowsUntilTheDelayEnds) {
    auto navigator = make<Navigator>();
    navigator->delayed = true;
    TTSetGlobalNavigatorQueries(navigator.get());
    auto screen = make<Logged>();
    screen->viewWillAppear(false);
    // While the navigator is delayed, viewWillAppear shows a plain TTModel as if it were loaded,
    // and createModel is never called.
    EXPECT_EQ(typeid(*screen->model()), typeid(TTModel));
    EXPECT_EQ(screen->take(), (Log{"didRefresh", "didLoad", "model on", "didShow first"}))
        << "no createModel";

    navigator->delayed = false;
    // Clearing the delay flag alone changes nothing; the controller switches models only when
    // delayDidEnd is called.
    EXPECT_EQ(screen->fake(), nullptr) << "the interstitial model stays until the delay ends";
    screen->delayDidEnd();
    ASSERT_NE(screen->fake(), nullptr);
    EXPECT_EQ(screen->take(), (Log{"model off", "createModel"}));
    EXPECT_EQ(screen->fake()->loads, Log{"7"}) << "the new model loads from the caches and the network";
}

TEST_F(TTModelViewControllerTest, RefreshLoadsWhatTheModelsConditionCallsFor) {
    struct Case {
        const char* name;
        bool loaded, loading, outdated, error, more;
        Log loads;
    };
    // Each row sets the model's flags, an optional kept error and the shouldLoadMore answer, then
    // lists the loads a refresh should start. A loading model starts none even when it is outdated
    // and more is wanted, and a kept error stops an outdated reload.
    const Case cases[] = {
        {"not loaded", false, false, false, false, false, {"7"}},
        {"loaded, outdated", true, false, true, false, false, {"4"}},
        {"outdated with an error kept", true, false, true, true, false, {}},
        {"loaded, more wanted", true, false, false, false, true, {"7 more"}},
        {"loading", false, true, true, false, true, {}},
        {"loaded and fresh", true, false, false, false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A subclass is needed because the answer to shouldLoadMore comes from a virtual hook, not
        // from the model.
        struct More : Logged {
            bool shouldLoadMore() override { return more; }
            bool more = false;
        };
        auto screen = make<More>();
        Model* model = screen->fake();
        // Clears anything logged when the model was made, so only loads started by refresh are
        // compared.
        model->loads.clear();
        model->loaded = c.loaded;
        model->loading = c.loading;
        model->outdated = c.outdated;
        screen->more = c.more;
        // Reporting a failure leaves the controller holding an error, which is what the "error
        // kept" row needs.
        if (c.error) model->didFailLoadWithError(Error::urlError(-1009).get());
        screen->refresh();
        EXPECT_EQ(model->loads, c.loads);
        // The flag is set exactly in the rows where refresh started no load.
        EXPECT_EQ(screen->flags().isModelDidLoadInvalid, c.loads.empty());
    }
}

TEST_F(TTModelViewControllerTest, LoadingThenLoadedShowsTheModelInOrder) {
    auto screen = appearingScreen();
    Model* model = screen->fake();
    model->didStartLoad();
    EXPECT_EQ(screen->take(), (Log{"willLoad"})) << "loading shows already";
    model->loading = false;
    model->loaded = true;
    model->didFinishLoad();
    // The first finished load is marked "first" in both didLoad and didShow.
    EXPECT_EQ(screen->take(), (Log{"didLoad first", "loading off", "model on", "didShow first"}));
    model->didChange();
    // A later change refreshes and shows the model again, now without "first".
    EXPECT_EQ(screen->take(), (Log{"didRefresh", "didLoad", "model on", "didShow"}));
}

TEST_F(TTModelViewControllerTest, AFailedLoadShowsTheErrorNotTheEmptyState) {
    auto screen = appearingScreen();
    Model* model = screen->fake();
    model->loading = false;
    Ref<Error> error = Error::urlError(-1009);
    model->didFailLoadWithError(error.get());
    EXPECT_EQ(screen->modelError(), error.get());
    // A failed load turns loading off and shows the error, without ever showing the empty state.
    EXPECT_EQ(screen->take(), (Log{"loading off", "error on"}));

    model->loaded = true;
    model->didFinishLoad();
    EXPECT_EQ(screen->modelError(), nullptr) << "a load that finishes clears the error";
    // Here didLoad lacks "first" while didShow has it, because the model had never been shown
    // before this load.
    EXPECT_EQ(screen->take(), (Log{"didLoad", "error off", "model on", "didShow first"}));
}

TEST_F(TTModelViewControllerTest, NothingToShowShowsTheEmptyState) {
    auto screen = appearingScreen();
    // With canShowModel false, a loaded model leads to the empty state instead of the model.
    screen->showable = false;
    Model* model = screen->fake();
    model->loading = false;
    model->loaded = true;
    model->didFinishLoad();
    EXPECT_EQ(screen->take(), (Log{"didLoad", "loading off", "empty on"}));
    screen->showable = true;
    // invalidateView runs the update again; this time the model can be shown, so the empty state
    // is hidden.
    screen->invalidateView();
    EXPECT_EQ(screen->take(), (Log{"empty off", "model on", "didShow first"}));
}

TEST_F(TTModelViewControllerTest, OnlyTheOwnModelsCallbacksCount) {
    auto screen = appearingScreen();
    Ref<Model> other = make<Model>();
    // The screen listens to a model it does not own; it must ignore finish, failure and change
    // from that model.
    other->delegates().emplace_back(screen.get());
    other->didFinishLoad();
    other->didFailLoadWithError(Error::urlError(-1).get());
    other->didChange();
    EXPECT_TRUE(screen->take().empty());
    EXPECT_EQ(screen->modelError(), nullptr);
}

TEST_F(TTModelViewControllerTest, ANestedInvalidateViewDoesNotStartAnotherUpdate) {
    auto screen = appearingScreen();
    screen->invalidateWhileShowing = true;
    Model* model = screen->fake();
    model->loading = false;
    model->loaded = true;
    model->didFinishLoad();
    // The nested invalidateView adds no second round of hooks, and the update flag is cleared once
    // the outer update ends.
    EXPECT_EQ(screen->take(), (Log{"didLoad", "loading off", "model on", "didShow first"}));
    EXPECT_FALSE(screen->flags().isUpdatingView);
}

TEST_F(TTModelViewControllerTest, UpdatesWaitForTheEndOfABatch) {
    auto screen = appearingScreen();
    Model* model = screen->fake();
    // Between beginUpdates and endUpdates the controller hears nothing; the pending finish reaches
    // it only at endUpdates.
    model->beginUpdates();
    model->loading = false;
    model->loaded = true;
    model->didFinishLoad();
    EXPECT_TRUE(screen->take().empty());
    model->endUpdates();
    EXPECT_EQ(screen->take(), (Log{"didLoad", "loading off", "model on", "didShow first"}));
}

TEST_F(TTModelViewControllerTest, AnOffScreenMemoryWarningFreezesTheStateAndTheNextUpdateRestoresIt) {
    auto screen = make<Logged>();
    screen->fake()->loaded = true;
    screen->viewWillAppear(false);
    // The screen must be off screen when the warning arrives, so it disappears first.
    screen->viewWillDisappear(false);
    screen->row = 12;
    Application::sharedApplication()->receiveMemoryWarning();
    EXPECT_FALSE(screen->isViewLoaded());
    // The memory warning unloads the view and keeps what persistView wrote, without restoring
    // anything yet.
    EXPECT_EQ(screen->frozenState()["row"].integerValue(), 12);
    EXPECT_TRUE(screen->restored.empty());

    screen->take();
    screen->viewWillAppear(false);
    // The next appearance restores the frozen row once and then clears the frozen state.
    EXPECT_EQ(screen->restored, std::vector<long long>{12});
    EXPECT_TRUE(screen->frozenState().isNull());
    // The model was shown before the warning, so this showing is not marked "first".
    EXPECT_EQ(screen->take(), (Log{"didRefresh", "didLoad", "model on", "didShow"}));
}

TEST_F(TTModelViewControllerTest, InvalidatingTheModelHidesWhatShowsAndMakesTheNext) {
    auto screen = appearingScreen();
    // Holds its own Ref so the old model can still be inspected after the controller replaces it.
    Ref<Model> first(screen->fake());
    screen->invalidateModel();
    // Invalidating hides the loading state, then makes a new model at once, and the new model
    // starts loading.
    EXPECT_EQ(screen->take(), (Log{"loading off", "createModel"}));
    EXPECT_EQ(screen->fake()->loads, Log{"7"});
    EXPECT_NE(screen->fake(), first.get());
    EXPECT_TRUE(first->delegates().empty()) << "the old model is left";
}

TEST_F(TTModelViewControllerTest, AGoneControllerLeavesItsModelsDelegates) {
    Ref<Model> model = make<Model>();
    auto screen = make<Logged>();
    screen->setModel(model.get());
    ASSERT_EQ(model->delegates().size(), 1u);
    // Dropping the test's Ref destroys the controller, and the empty delegate list below shows it
    // removed itself.
    screen = nullptr;
    EXPECT_TRUE(model->delegates().empty());
    model->didFinishLoad(); // the sanitizer catches a call into the gone controller
}

} // namespace tt_model_view_controller_test
