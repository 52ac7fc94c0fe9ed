// The game service: a local player, leaderboards of 64-bit scores, achievements and a player directory,
// kept in one property list in the sandbox (Library/GameService.plist).
//
// The application declares its leaderboards as the phone's service would have them configured: in its
// Info.plist, "GameServiceLeaderboards" (an array of dictionaries with "category" and "title") and
// "GameServiceDefaultLeaderboard" (a category; the first declared board when missing). An empty category
// names that default board; without a declaration it is the board "default".
//
// It stands in for a network service, so every answer is asynchronous: a completion runs on a worker
// thread of the service (after the scripted delay), never on the calling thread and never before the call
// that started it has returned. Tests script the outcome of each operation through `GameService`: whether
// the service exists at all (`present`), whether sign-in succeeds, an error per operation, the delay and
// the player directory; reports are recorded in call order.
//
// Error model: a failed operation hands its completion a `platform::Error` of the domain
// "GameServiceError" (or the scripted one) and changes nothing stored. A stored file that does not parse
// reads as empty, with one log line; the file is written atomically.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/foundation/Range.h"
#include "platform/net/Error.h"
#include "platform/ui/ViewController.h"

namespace platform {

class Label;

// The operations whose outcome a test can script.
enum class GameServiceOperation {
    Authenticate,
    ReportScore,
    LoadScores,
    LoadAchievements,
    ReportAchievement,
    ResetAchievements,
    LoadPlayers
};

class Player : public Object {
public:
    Player(std::string playerID, std::string alias)
        : playerID_(std::move(playerID)), alias_(std::move(alias)) {}
    const std::string& playerID() const { return playerID_; }
    const std::string& alias() const { return alias_; }

private:
    std::string playerID_, alias_;
};

class Score : public Object {
public:
    explicit Score(std::string category = "") : category_(std::move(category)) {}
    const std::string& category() const { return category_; }
    int64_t value() const { return value_; }
    void setValue(int64_t value) { value_ = value; }
    const std::string& playerID() const { return playerID_; }
    void setPlayerID(std::string playerID) { playerID_ = std::move(playerID); }
    int rank() const { return rank_; }
    void setRank(int rank) { rank_ = rank; }
    // Stores the score under the local player (who must be signed in) and calls `completion` with null
    // or the error, on a worker thread.
    void reportScoreWithCompletionHandler(std::function<void(Error*)> completion);

private:
    std::string category_, playerID_;
    int64_t value_ = 0;
    int rank_ = 0;
};

enum class LeaderboardTimeScope { Today, Week, AllTime };

class Leaderboard : public Object {
public:
    const std::string& category() const { return category_; }
    void setCategory(std::string category) { category_ = std::move(category); }
    LeaderboardTimeScope timeScope() const { return timeScope_; }
    void setTimeScope(LeaderboardTimeScope scope) { timeScope_ = scope; }
    // Ranks counted from 1.
    Range range() const { return range_; }
    void setRange(Range range) { range_ = range; }
    // The loaded scores, best first (valid once the load completed; read on the thread it completed on or
    // after it handed over).
    const std::vector<Ref<Score>>& scores() const { return scores_; }
    void
    loadScoresWithCompletionHandler(std::function<void(const std::vector<Ref<Score>>&, Error*)> completion);

private:
    std::string category_;
    LeaderboardTimeScope timeScope_ = LeaderboardTimeScope::AllTime;
    Range range_{1, 25};
    std::vector<Ref<Score>> scores_;
};

class Achievement : public Object {
public:
    explicit Achievement(std::string identifier = "") : identifier_(std::move(identifier)) {}
    const std::string& identifier() const { return identifier_; }
    double percentComplete() const { return percentComplete_; }
    void setPercentComplete(double percent) { percentComplete_ = percent; }
    void reportAchievementWithCompletionHandler(std::function<void(Error*)> completion);
    static void loadAchievementsWithCompletionHandler(
        std::function<void(const std::vector<Ref<Achievement>>&, Error*)> completion);
    static void resetAchievementsWithCompletionHandler(std::function<void(Error*)> completion);

private:
    std::string identifier_;
    double percentComplete_ = 0;
};

class LocalPlayer : public Player {
public:
    static LocalPlayer* localPlayer();
    bool isAuthenticated() const;
    void authenticateWithCompletionHandler(std::function<void(Error*)> completion);
    static void
    loadPlayersForIdentifiers(const std::vector<std::string>& identifiers,
                              std::function<void(const std::vector<Ref<Player>>&, Error*)> completion);

    LocalPlayer() : Player("G:local", "Me") {}
};

class LeaderboardViewControllerDelegate {
public:
    virtual ~LeaderboardViewControllerDelegate() = default;
    virtual void leaderboardViewControllerDidFinish(class LeaderboardViewController* controller) = 0;
};

// A leaderboard the screen can show: its category and the title players read.
struct LeaderboardInfo {
    std::string category, title;
    bool operator==(const LeaderboardInfo&) const = default;
};

// Shows the stored all-time scores of one leaderboard (the default one when the category is empty), the
// local player's latest scores on it, arrows to the other leaderboards (tags 2 and 3) and a Done button
// (tag 1), which tells the leaderboard delegate. Main thread only.
class LeaderboardViewController : public ViewController {
public:
    static constexpr int kDoneTag = 1, kPreviousTag = 2, kNextTag = 3;

    // The category asked for; `shownCategory` is the board on screen.
    const std::string& category() const { return category_; }
    void setCategory(std::string category) { category_ = std::move(category); }
    LeaderboardViewControllerDelegate* leaderboardDelegate() const { return delegate_.get(); }
    void setLeaderboardDelegate(LeaderboardViewControllerDelegate* delegate) { delegate_ = delegate; }
    void loadView() override;
    void done(Object* sender);
    // The other boards, in the service's order, wrapping round; the screen is built again.
    void showPrevious(Object* sender);
    void showNext(Object* sender);
    const std::string& shownCategory() const;
    // The shown board's title.
    std::string title() const;
    // The lines shown, rank first ("1. Me 1200").
    std::vector<std::string> rows() const;
    // The local player's scores on the shown board, latest first.
    std::vector<int64_t> latestScores() const;

private:
    void step(int by);
    void build();

    std::string category_;
    mutable std::string shown_;
    Weak<LeaderboardViewControllerDelegate> delegate_;
};

// The stand-in's settings, script and storage. Any thread.
class GameService : public Object {
public:
    static GameService* shared();
    // Forgets script, sign-in and recordings, waits for pending completions (tests).
    static void reset();

    static constexpr const char* kDefaultCategory = "default";
    // How many of a player's scores a board keeps besides the best.
    static constexpr std::size_t kLatestKept = 10;

    // The declared leaderboards, then any other board with stored scores (titled by its category).
    std::vector<LeaderboardInfo> leaderboards();
    // The board an empty category names.
    std::string defaultCategory() const;
    // `category`, or the default board's when it is empty.
    std::string resolvedCategory(const std::string& category) const;

    bool present() const { return present_; }
    void setPresent(bool present) { present_ = present; }
    void setSignInSucceeds(bool succeeds);
    void setError(GameServiceOperation operation, Ref<Error> error);
    void setDelay(double seconds);
    void setPlayers(std::vector<std::pair<std::string, std::string>> players);
    bool authenticated() const;
    void setAuthenticated(bool authenticated);

    struct ScoreReport {
        std::string category;
        int64_t value;
    };
    std::vector<ScoreReport> scoreReports() const;
    std::vector<std::pair<std::string, double>> achievementReports() const;
    int calls(GameServiceOperation operation) const;
    // Blocks until every completion started so far has run.
    void waitForCompletions();

    std::string path() const;

    // Internal to the stand-in's classes: answers the scripted error (or null), counts the call.
    Ref<Error> begin(GameServiceOperation operation);
    void complete(std::function<void()> work);
    std::vector<std::pair<std::string, int64_t>> storedScores(const std::string& category);
    // The player's reported scores on the board, latest first (at most kLatestKept).
    std::vector<int64_t> latestScores(const std::string& category, const std::string& playerID);
    void storeScore(const std::string& category, const std::string& playerID, int64_t value);
    std::map<std::string, double> storedAchievements();
    void storeAchievement(const std::string& identifier, double percent);
    void clearAchievements();
    std::vector<std::pair<std::string, std::string>> players() const;
    void recordScore(const std::string& category, int64_t value);
    void recordAchievement(const std::string& identifier, double percent);
    bool signInSucceeds() const;

private:
    bool present_ = true;
    mutable std::mutex mutex_;
    bool signInSucceeds_ = true, authenticated_ = false;
    double delay_ = 0;
    std::map<GameServiceOperation, Ref<Error>> errors_;
    std::map<GameServiceOperation, int> calls_;
    std::vector<std::pair<std::string, std::string>> players_;
    std::vector<ScoreReport> scoreReports_;
    std::vector<std::pair<std::string, double>> achievementReports_;
    int pending_ = 0;
    std::condition_variable idle_;
};

} // namespace platform
