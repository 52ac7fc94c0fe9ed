/*
 * Wraps the platform game service in one shared manager that signs the local player in, reports
 * scores, shows leaderboards, submits and resets achievements and looks up players. Each
 * asynchronous request captures a reference to the manager, wraps the returned error in a Ref and
 * hops to the main run loop, where callDelegateOnMainThread posts the matching named callback to
 * the delegate. A score report, or a leaderboard asked for through the login alert, waits in
 * successSelector_ with the pending score and category until signInCompleted resumes it. Earned
 * achievements are loaded once into a mutex-guarded cache keyed by identifier; submitAchievement
 * reads it to skip reports that would not raise progress, and resetAchievements empties it.
 */
#include "ClassesUIKit/QuibGameCenterManager.h"

#include <cstdlib>
#include <vector>

#include "platform/foundation/Exception.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SharedInstance.h"
#include "platform/foundation/Thread.h"
#include "platform/ui/Device.h"

using namespace platform;

namespace {
// The manager lives in a single SharedInstance slot, and sharedManager and purgeSharedManager both
// go through it.
SharedInstance<QuibGameCenterManager>& slot() {
    return SharedInstance<QuibGameCenterManager>::lasting();
}

// Compares dotted versions number by number ("4.10" is above "4.1"; a missing part counts as lower).
int compareVersions(const std::string& a, const std::string& b) {
    // Each pass reads one number from each side with strtoul and steps past the character that
    // ended it. For "4.10" against "4.1", the first pass compares 4 with 4 and the second compares
    // 10 with 1, giving 1. A side that runs out first compares lower, so "4.1" is below "4.1.0".
    const char *p = a.c_str(), *q = b.c_str();
    while (*p || *q) {
        if (!*p) return -1;
        if (!*q) return 1;
        char *pe, *qe;
        unsigned long x = std::strtoul(p, &pe, 10), y = std::strtoul(q, &qe, 10);
        if (x != y) return x < y ? -1 : 1;
        p = *pe ? pe + 1 : pe;
        q = *qe ? qe + 1 : qe;
        if (pe == p && qe == q) break;
    }
    return 0;
}
} // namespace

QuibGameCenterManager* QuibGameCenterManager::sharedManager() {
    return slot().get();
}

void QuibGameCenterManager::purgeSharedManager() {
    slot().purge();
}

bool QuibGameCenterManager::isGameCenterAvailable() {
    // A system version of "4.0" compares as -1 and gives false, while "5.0" gives true.
    return GameService::shared()->present() &&
           compareVersions(Device::currentDevice()->systemVersion(), "4.1") >= 0;
}

bool QuibGameCenterManager::isAuthenticated() {
    return LocalPlayer::localPlayer()->isAuthenticated();
}

QuibGameCenterManager::~QuibGameCenterManager() {
    // Clears the achievement cache under its mutex before the members are destroyed.
    setEarnedAchievementCache(std::nullopt);
}

std::optional<std::map<std::string, Ref<Achievement>>> QuibGameCenterManager::earnedAchievementCache() const {
    // Returns a copy taken under the lock, and nullopt means not loaded yet. Changes to the copy
    // reach the cache only through setEarnedAchievementCache.
    std::lock_guard lock(cacheMutex_);
    return earnedAchievementCache_;
}

void QuibGameCenterManager::setEarnedAchievementCache(
    std::optional<std::map<std::string, Ref<Achievement>>> cache) {
    std::lock_guard lock(cacheMutex_);
    earnedAchievementCache_ = std::move(cache);
}

void QuibGameCenterManager::callDelegateOnMainThread(const std::string& name, Ref<Object> arg,
                                                     Ref<Error> error) {
    // The manager, the argument and the error are captured by value, and the callback always goes
    // through RunLoop::main().perform, even when the caller is already on the main thread.
    Ref<QuibGameCenterManager> self(this);
    RunLoop::main().perform([self, name, arg, error] { self->callDelegate(name, arg.get(), error.get()); });
}

// Delegates are main-thread objects: a call from any other thread is a programming error, stopped here
// (the unit and line are part of the message callers look for) rather than left to corrupt a screen.
// The two-argument callbacks receive the argument object as the type their callback names; a missing
// or mismatched argument arrives as null, never as a wrong object.
// One-argument callbacks: "processGameCenterAuth:", "scoreReported:", "achievementResetResult:".
// Two-argument callbacks: "reloadScoresComplete:error:", "achievementSubmitted:error:" and
// "mappedPlayerIDToPlayer:error:"; any other name calls nothing.
void QuibGameCenterManager::callDelegate(const std::string& name, Object* arg, Error* error) {
    PLATFORM_ASSERT(Thread::isMainThread(), "[NSThread isMainThread]");
    QuibGameCenterManagerDelegate* delegate = delegate_.get();
    // With no delegate set, the callback is dropped.
    if (!delegate) return;
    if (name == "processGameCenterAuth:")
        delegate->processGameCenterAuth(error);
    else if (name == "scoreReported:")
        delegate->scoreReported(error);
    else if (name == "achievementResetResult:")
        delegate->achievementResetResult(error);
    else if (name == "reloadScoresComplete:error:")
        delegate->reloadScoresComplete(dynamic_cast<Leaderboard*>(arg), error);
    else if (name == "achievementSubmitted:error:")
        delegate->achievementSubmitted(dynamic_cast<Achievement*>(arg), error);
    else if (name == "mappedPlayerIDToPlayer:error:")
        delegate->mappedPlayerIDToPlayer(dynamic_cast<Player*>(arg), error);
}

void QuibGameCenterManager::authenticateLocalUser() {
    // When the player is already signed in nothing is called back, so signInCompleted does not run
    // and a pending successSelector_ stays as it was set.
    if (isAuthenticated()) return;
    Ref<QuibGameCenterManager> self(this);
    LocalPlayer::localPlayer()->authenticateWithCompletionHandler([self](Error* answer) {
        // The handler's raw error pointer is wrapped in a Ref so the main-thread closure carries a
        // reference rather than the pointer.
        Ref<Error> error(answer);
        RunLoop::main().perform([self, error] { self->signInCompleted(error.get()); });
    });
}

void QuibGameCenterManager::signInCompleted(Error* error) {
    // The delegate hears the sign-in result first, whether it succeeded or failed.
    callDelegateOnMainThread("processGameCenterAuth:", nullptr, Ref<Error>(error));
    // Taken before the pending state is cleared, so the report that follows still has them.
    SuccessOperation operation = successSelector_;
    int64_t score = pendingScore_;
    std::string category = pendingCategory_;
    successSelector_ = SuccessOperation::None;
    pendingCategory_.clear();
    // On failure pendingScore_ is left as it was, but the category and the operation are already
    // cleared, so nothing replays later.
    if (error) {
        log("authenticateLocalPlayer failed");
        // Nothing will be reported, so no report is in progress any more.
        if (operation == SuccessOperation::ReportScorePostAuth) reportScoreInProgress_ = false;
        return;
    }
    log("authenticateLocalPlayer success");
    // reportScore checks authentication again, so after a successful sign-in it takes the direct
    // path.
    if (operation == SuccessOperation::ReportScorePostAuth)
        reportScore(score, category);
    else if (operation == SuccessOperation::ShowLeaderboard)
        showLeaderboard();
}

void QuibGameCenterManager::reportScore(int64_t score, const std::string& category) {
    // The flag is set before the authentication check, so the leaderboard notice also covers the
    // wait for sign-in. It is a single flag, so with two reports under way the first one to finish
    // clears it.
    reportScoreInProgress_ = true;
    if (!isAuthenticated()) {
        // The score waits here, and signInCompleted replays it once sign-in answers.
        successSelector_ = SuccessOperation::ReportScorePostAuth;
        pendingScore_ = score;
        pendingCategory_ = category;
        authenticateLocalUser();
        return;
    }
    Ref<Score> scoreReporter = make<Score>(category);
    scoreReporter->setValue(score);
    Ref<QuibGameCenterManager> self(this);
    scoreReporter->reportScoreWithCompletionHandler([self, category, score](Error* answer) {
        Ref<Error> error(answer);
        RunLoop::main().perform([self, category, score, error] {
            if (error)
                log("Unable to report score to Game Center %s", error->localizedDescription().c_str());
            else
                log("Reported to Game Center score of %lld for %s", static_cast<long long>(score),
                    category.c_str());
            self->callDelegateOnMainThread("scoreReported:", nullptr, error);
            self->reportScoreInProgress_ = false;
        });
    });
    // Keeps the latest Score referenced by the manager after this returns, and each new report
    // replaces it.
    pendingScoreReporter_ = scoreReporter;
}

void QuibGameCenterManager::reportScorePostAuth() {
    // Replays whatever pending values are stored. signInCompleted clears pendingCategory_, so
    // after a sign-in the category used here is empty.
    reportScore(pendingScore_, pendingCategory_);
}

void QuibGameCenterManager::showLeaderboard() {
    showLeaderboardWithCategory("");
}

void QuibGameCenterManager::showLeaderboardWithCategory(const std::string& category) {
    // Without sign-in, the login alert's answer starts authentication and afterwards calls
    // showLeaderboard, so the category asked for here is not carried over.
    if (!isAuthenticated()) {
        Ref<AlertView> alert = make<AlertView>();
        alert->initWithTitle("Game Center login is required to use this feature.", "", this, "OK", {});
        alert->setTag(kLoginAlertTag);
        alert->show();
        return;
    }
    Ref<LeaderboardViewController> controller = make<LeaderboardViewController>();
    controller->setCategory(category);
    controller->setLeaderboardDelegate(this);
    // Pushing is optional for the delegate and is checked with dynamic_cast. Without it the
    // controller is dropped and nothing is shown.
    auto* push = dynamic_cast<QuibGameCenterManagerPushLeaderboard*>(delegate_.get());
    if (!push) {
        log("delegate does not implement pushLeaderboard:");
        return;
    }
    // Saved before the push so leaderboardViewControllerDidFinish can put the orientation back.
    savedOrientation_ = Application::sharedApplication()->statusBarOrientation();
    push->pushLeaderboard(controller.get());
    if (reportScoreInProgress_)
        showAlertWithTitle(
            "Notice", "Your latest scores has not been updated in Game Center yet.  Check back in a moment.");
}

void QuibGameCenterManager::leaderboardViewControllerDidFinish(LeaderboardViewController* controller) {
    auto* pop = dynamic_cast<QuibGameCenterManagerPopLeaderboard*>(delegate_.get());
    // Without a pop callback the controller is not popped and the saved orientation is not
    // restored.
    if (!pop) {
        log("delegate does not implement popLeaderboard:");
        return;
    }
    pop->popLeaderboard(controller);
    Application::sharedApplication()->setStatusBarOrientation(savedOrientation_);
}

void QuibGameCenterManager::alertView(AlertView* alertView, int) {
    // Only the login alert's tag starts sign-in, whatever button index is given.
    if (alertView->tag() != kLoginAlertTag) return;
    successSelector_ = SuccessOperation::ShowLeaderboard;
    authenticateLocalUser();
}

void QuibGameCenterManager::reloadHighScoresForCategory(const std::string& category) {
    Ref<Leaderboard> leaderboard = make<Leaderboard>();
    leaderboard->setCategory(category);
    leaderboard->setTimeScope(LeaderboardTimeScope::AllTime);
    leaderboard->setRange(Range{1, 1});
    Ref<QuibGameCenterManager> self(this);
    // The loaded score list is ignored, and the delegate receives the leaderboard object, which
    // both closures capture.
    leaderboard->loadScoresWithCompletionHandler(
        [self, leaderboard](const std::vector<Ref<Score>>&, Error* answer) {
            Ref<Error> error(answer);
            RunLoop::main().perform([self, leaderboard, error] {
                self->callDelegateOnMainThread("reloadScoresComplete:error:", leaderboard, error);
            });
        });
}

void QuibGameCenterManager::submitAchievement(const std::string& identifier, double percentComplete) {
    auto cache = earnedAchievementCache();
    Ref<QuibGameCenterManager> self(this);
    // With no cache yet, the achievements are loaded, stored by identifier, and this method is run
    // again.
    if (!cache) {
        Achievement::loadAchievementsWithCompletionHandler(
            [self, identifier, percentComplete](const std::vector<Ref<Achievement>>& loaded, Error* answer) {
                Ref<Error> error(answer);
                std::vector<Ref<Achievement>> achievements = loaded;
                RunLoop::main().perform([self, identifier, percentComplete, achievements, error] {
                    if (error) {
                        // On a load error the delegate gets a null achievement, and the cache
                        // stays unloaded so the next call loads again.
                        self->callDelegateOnMainThread("achievementSubmitted:error:", nullptr, error);
                        return;
                    }
                    std::map<std::string, Ref<Achievement>> built;
                    for (const auto& a : achievements)
                        built[a->identifier()] = a;
                    self->setEarnedAchievementCache(std::move(built));
                    // This call finds a cache unless it was cleared in between, for example by
                    // resetAchievements.
                    self->submitAchievement(identifier, percentComplete);
                });
            });
        return;
    }
    Ref<Achievement> achievement;
    if (auto it = cache->find(identifier); it != cache->end()) {
        achievement = it->second;
        // For example, with 50 cached, a request of 40 or 50 returns with no report and no
        // delegate call, while 75 goes on. An entry at 100 is never reported again.
        if (achievement->percentComplete() >= 100 || achievement->percentComplete() >= percentComplete)
            return;
        // The copied map holds the same Ref as the cache, so this updates the cached entry without
        // storing it back. The change lands before the report answers, so if the report fails a
        // repeat call with the same percent is skipped.
        achievement->setPercentComplete(percentComplete);
    } else {
        achievement = make<Achievement>(identifier);
        achievement->setPercentComplete(percentComplete);
        (*cache)[identifier] = achievement;
        setEarnedAchievementCache(std::move(cache));
    }
    achievement->reportAchievementWithCompletionHandler([self, achievement](Error* answer) {
        Ref<Error> error(answer);
        RunLoop::main().perform([self, achievement, error] {
            self->callDelegateOnMainThread("achievementSubmitted:error:", achievement, error);
        });
    });
}

void QuibGameCenterManager::resetAchievements() {
    // Cleared first, so the next submitAchievement reloads the achievements from the service.
    setEarnedAchievementCache(std::nullopt);
    Ref<QuibGameCenterManager> self(this);
    Achievement::resetAchievementsWithCompletionHandler([self](Error* answer) {
        Ref<Error> error(answer);
        RunLoop::main().perform(
            [self, error] { self->callDelegateOnMainThread("achievementResetResult:", nullptr, error); });
    });
}

void QuibGameCenterManager::mapPlayerIDtoPlayer(const std::string& playerID) {
    Ref<QuibGameCenterManager> self(this);
    LocalPlayer::loadPlayersForIdentifiers(
        {playerID}, [self, playerID](const std::vector<Ref<Player>>& players, Error* answer) {
            Ref<Error> error(answer);
            // The search runs on the handler's thread before the hop. found stays null when no
            // returned player has the identifier, and then the delegate gets null with the error.
            Ref<Player> found;
            for (const auto& p : players)
                if (p->playerID() == playerID) {
                    found = p;
                    break;
                }
            RunLoop::main().perform([self, found, error] {
                self->callDelegateOnMainThread("mappedPlayerIDToPlayer:error:", found, error);
            });
        });
}

void QuibGameCenterManager::showAlertWithTitle(const std::string& title, const std::string& message) {
    Ref<AlertView> alert = make<AlertView>();
    // The alert has no delegate, so dismissing it never reaches alertView.
    alert->initWithTitle(title, message, nullptr, "OK", {});
    alert->show();
}
