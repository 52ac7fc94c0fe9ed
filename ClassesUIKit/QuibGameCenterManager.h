// The one object through which the game talks to the game service: availability, sign-in, score reports
// (signing in first when needed), the leaderboard screen, the top score, achievements against a cache of
// what was already earned, and player look-up.
//
// Threads: every operation is called on the main thread. The service answers on its own threads; each
// answer is handed to the main run loop, so the delegate is always called on the main thread, after the
// call that started the work has returned.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "platform/foundation/Object.h"
#include "platform/services/GameService.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"

// Every callback is optional (empty by default). The error is null on success.
class QuibGameCenterManagerDelegate {
public:
    virtual ~QuibGameCenterManagerDelegate() = default;
    virtual void processGameCenterAuth(platform::Error* error) { (void)error; }
    virtual void scoreReported(platform::Error* error) { (void)error; }
    // The leaderboard loaded; its scores hold the result.
    virtual void reloadScoresComplete(platform::Leaderboard* leaderboard, platform::Error* error) {
        (void)leaderboard, (void)error;
    }
    // Null achievement when loading the achievement list failed.
    virtual void achievementSubmitted(platform::Achievement* achievement, platform::Error* error) {
        (void)achievement, (void)error;
    }
    virtual void achievementResetResult(platform::Error* error) { (void)error; }
    // Null player when none had the identifier asked.
    virtual void mappedPlayerIDToPlayer(platform::Player* player, platform::Error* error) {
        (void)player, (void)error;
    }
};

// A delegate that presents the leaderboard screen implements this too; without it the manager only logs.
class QuibGameCenterManagerPushLeaderboard {
public:
    virtual ~QuibGameCenterManagerPushLeaderboard() = default;
    virtual void pushLeaderboard(platform::LeaderboardViewController* controller) = 0;
};

class QuibGameCenterManagerPopLeaderboard {
public:
    virtual ~QuibGameCenterManagerPopLeaderboard() = default;
    virtual void popLeaderboard(platform::LeaderboardViewController* controller) = 0;
};

class QuibGameCenterManager : public platform::Object,
                              public platform::AlertViewDelegate,
                              public platform::LeaderboardViewControllerDelegate {
public:
    static constexpr int kLoginAlertTag = 1000;

    // The process-wide manager, made on first use.
    static QuibGameCenterManager* sharedManager();
    // Drops the shared manager (tests).
    static void purgeSharedManager();
    // The service exists and the system version is at least "4.1" (compared number by number).
    static bool isGameCenterAvailable();
    static bool isAuthenticated();

    ~QuibGameCenterManager() override;

    QuibGameCenterManagerDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(QuibGameCenterManagerDelegate* delegate) { delegate_ = delegate; }

    void authenticateLocalUser();
    void reportScore(int64_t score, const std::string& category);
    void reportScorePostAuth();
    void showLeaderboard();
    // An empty category is the service's default leaderboard.
    void showLeaderboardWithCategory(const std::string& category);
    void leaderboardViewControllerDidFinish(platform::LeaderboardViewController* controller) override;
    void alertView(platform::AlertView* alertView, int buttonIndex) override;
    void reloadHighScoresForCategory(const std::string& category);
    void submitAchievement(const std::string& identifier, double percentComplete);
    void resetAchievements();
    void mapPlayerIDtoPlayer(const std::string& playerID);
    void showAlertWithTitle(const std::string& title, const std::string& message);

    // `name` is the callback's keyword name ("scoreReported:", "reloadScoresComplete:error:", ...).
    void callDelegateOnMainThread(const std::string& name, platform::Ref<platform::Object> arg,
                                  platform::Ref<platform::Error> error);
    // Main thread only (an assertion otherwise).
    void callDelegate(const std::string& name, platform::Object* arg, platform::Error* error);

    // Null until the achievement list was loaded. Any thread.
    std::optional<std::map<std::string, platform::Ref<platform::Achievement>>> earnedAchievementCache() const;
    void setEarnedAchievementCache(
        std::optional<std::map<std::string, platform::Ref<platform::Achievement>>> cache);

    void signInCompleted(platform::Error* error);

    bool reportScoreInProgress() const { return reportScoreInProgress_; }
    const std::string& pendingCategory() const { return pendingCategory_; }

private:
    enum class SuccessOperation { None, ReportScorePostAuth, ShowLeaderboard };

    platform::Ref<platform::Score> pendingScoreReporter_;
    platform::Weak<QuibGameCenterManagerDelegate> delegate_;
    SuccessOperation successSelector_ = SuccessOperation::None;
    int64_t pendingScore_ = 0;
    std::string pendingCategory_;
    bool reportScoreInProgress_ = false;
    platform::InterfaceOrientation savedOrientation_{};
    mutable std::mutex cacheMutex_;
    std::optional<std::map<std::string, platform::Ref<platform::Achievement>>> earnedAchievementCache_;
};
