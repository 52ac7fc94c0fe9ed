/*
 * Simulates an online game service in-process. Each player, score and achievement call first asks
 * begin for a scripted error and counts the call, checks sign-in where needed, then hands its work
 * to complete, which runs it on a new worker thread after the scripted delay. complete tracks
 * pending work so waitForCompletions and reset can block until every worker has finished. Stored
 * data lives in one property list; every store method reads the whole file, edits it and writes it
 * back while holding mutex_. The leaderboard screen reads that store through the service and
 * rebuilds its subviews whenever it steps to another board.
 */
#include "platform/services/GameService.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/SharedInstance.h"
#include "platform/foundation/Thread.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace platform {

namespace {
SharedInstance<GameService>& serviceSlot() {
    return SharedInstance<GameService>::lasting();
}
// reset purges only the service slot, so the local player in this slot outlives a reset.
SharedInstance<LocalPlayer>& playerSlot() {
    return SharedInstance<LocalPlayer>::lasting();
}

// Used by the four operations that require sign-in; a new error is made each time.
Ref<Error> notSignedIn() {
    return Error::make("GameServiceError", 6, "The local player is not signed in.");
}

// The file's root, or an empty dictionary when it is missing or does not parse.
Value readStore(const std::string& path) {
    if (!fileExists(path)) return Value::dictionary();
    Value root = readPropertyListFile(path);
    // A root that parses but is not a dictionary is treated like a broken file, so the next write
    // replaces it.
    if (!root.isDictionary()) {
        log("GameService: ignoring unreadable store %s", path.c_str());
        return Value::dictionary();
    }
    return root;
}

void writeStore(const std::string& path, const Value& root) {
    // Ensures the store's directory exists before the file is written into it.
    createDirectory(Sandbox::library());
    // A failed write is only logged: callers get no error, and the edited root, being local, is
    // dropped.
    if (!writePropertyListFile(path, root, PropertyListFormat::XML))
        log("GameService: could not write %s", path.c_str());
}

// Returned by value, so edits to it reach root only when set back, as storeScore does.
Value::Dictionary section(const Value& root, const char* key) {
    return root[key].asDictionary();
}

// The boards the application declares, in its order; malformed entries are skipped.
std::vector<LeaderboardInfo> declaredLeaderboards() {
    std::vector<LeaderboardInfo> boards;
    const Value& declared = Bundle::main()->objectForInfoDictionaryKey("GameServiceLeaderboards");
    if (!declared.isArray()) return boards;
    for (const Value& entry : declared.asArray()) {
        if (!entry.isDictionary() || !entry["category"].isString() || entry["category"].asString().empty())
            continue;
        // A missing or empty title falls back to the category: {category: "speed"} becomes speed /
        // speed.
        std::string title = entry["title"].isString() ? entry["title"].asString() : std::string();
        boards.push_back(
            {entry["category"].asString(), title.empty() ? entry["category"].asString() : title});
    }
    return boards;
}
} // namespace

GameService* GameService::shared() {
    return serviceSlot().get();
}

void GameService::reset() {
    // Pending completions are drained before the slot is emptied, so in-flight work finishes
    // against the old service.
    if (GameService* s = serviceSlot().get()) s->waitForCompletions();
    serviceSlot().purge();
}

std::string GameService::path() const {
    return Sandbox::library() + "/GameService.plist";
}

// Every scripted setting and recording takes mutex_ because completion work reads and writes them
// from worker threads.
void GameService::setSignInSucceeds(bool succeeds) {
    std::lock_guard lock(mutex_);
    signInSucceeds_ = succeeds;
}
bool GameService::signInSucceeds() const {
    std::lock_guard lock(mutex_);
    return signInSucceeds_;
}
void GameService::setError(GameServiceOperation operation, Ref<Error> error) {
    std::lock_guard lock(mutex_);
    errors_[operation] = std::move(error);
}
void GameService::setDelay(double seconds) {
    std::lock_guard lock(mutex_);
    delay_ = seconds;
}
void GameService::setPlayers(std::vector<std::pair<std::string, std::string>> players) {
    std::lock_guard lock(mutex_);
    players_ = std::move(players);
}
std::vector<std::pair<std::string, std::string>> GameService::players() const {
    std::lock_guard lock(mutex_);
    return players_;
}
bool GameService::authenticated() const {
    std::lock_guard lock(mutex_);
    return authenticated_;
}
void GameService::setAuthenticated(bool authenticated) {
    std::lock_guard lock(mutex_);
    authenticated_ = authenticated;
}
std::vector<GameService::ScoreReport> GameService::scoreReports() const {
    std::lock_guard lock(mutex_);
    return scoreReports_;
}
std::vector<std::pair<std::string, double>> GameService::achievementReports() const {
    std::lock_guard lock(mutex_);
    return achievementReports_;
}
int GameService::calls(GameServiceOperation operation) const {
    std::lock_guard lock(mutex_);
    auto it = calls_.find(operation);
    return it == calls_.end() ? 0 : it->second;
}
void GameService::recordScore(const std::string& category, int64_t value) {
    std::lock_guard lock(mutex_);
    scoreReports_.push_back({category, value});
}
void GameService::recordAchievement(const std::string& identifier, double percent) {
    std::lock_guard lock(mutex_);
    achievementReports_.emplace_back(identifier, percent);
}

Ref<Error> GameService::begin(GameServiceOperation operation) {
    std::lock_guard lock(mutex_);
    // Counted even when an error is scripted, so tests see every attempt; a scripted error stays
    // in errors_ and is answered on every later call.
    ++calls_[operation];
    auto it = errors_.find(operation);
    return it == errors_.end() ? nullptr : it->second;
}

void GameService::complete(std::function<void()> work) {
    double delay;
    {
        std::lock_guard lock(mutex_);
        // Counted before the thread starts, so a waitForCompletions made right after this call
        // returns only once this work has run.
        ++pending_;
        // Read at scheduling time; a later setDelay does not change work already started.
        delay = delay_;
    }
    // The captured reference keeps the service alive for the worker even if reset purges the slot
    // meanwhile.
    Ref<GameService> self(this);
    Thread::start(
        [self, work = std::move(work), delay](Thread*) {
            // Counted down even when the work throws, so waitForCompletions never hangs.
            struct Done {
                GameService* service;
                ~Done() {
                    std::lock_guard lock(service->mutex_);
                    // Only the last finishing worker notifies; waiters recheck pending_ under the
                    // lock.
                    if (--service->pending_ == 0) service->idle_.notify_all();
                }
            } done{self.get()};
            // A zero or negative delay runs the work at once; fractions are honoured, so 0.25
            // sleeps a quarter second.
            if (delay > 0) std::this_thread::sleep_for(std::chrono::duration<double>(delay));
            work();
        },
        "game-service");
}

void GameService::waitForCompletions() {
    std::unique_lock lock(mutex_);
    // The predicate guards against spurious wakeups and returns at once when nothing is pending.
    idle_.wait(lock, [this] { return pending_ == 0; });
}

std::string GameService::defaultCategory() const {
    // Order of choice: the named board if it is a non-empty string, else the first declared board,
    // else kDefaultCategory. The result is therefore never empty.
    const Value& named = Bundle::main()->objectForInfoDictionaryKey("GameServiceDefaultLeaderboard");
    if (named.isString() && !named.asString().empty()) return named.asString();
    std::vector<LeaderboardInfo> declared = declaredLeaderboards();
    return declared.empty() ? kDefaultCategory : declared.front().category;
}

std::string GameService::resolvedCategory(const std::string& category) const {
    return category.empty() ? defaultCategory() : category;
}

std::vector<LeaderboardInfo> GameService::leaderboards() {
    std::vector<LeaderboardInfo> boards = declaredLeaderboards();
    // Captures boards by reference, so it also sees the default board inserted below.
    auto known = [&](const std::string& category) {
        return std::any_of(boards.begin(), boards.end(), [&](auto& b) { return b.category == category; });
    };
    const std::string fallback = defaultCategory();
    // The default board is listed first even when undeclared, so the list never comes back empty;
    // it is titled by its category.
    if (!known(fallback)) boards.insert(boards.begin(), {fallback, fallback});
    Value::Dictionary stored;
    {
        // Read under mutex_ like every store access, so it never interleaves with another method's
        // read-modify-write of the file.
        std::lock_guard lock(mutex_);
        stored = section(readStore(path()), "scores");
    }
    // Undeclared boards holding at least one score are appended in the dictionary's iteration
    // order, titled by their category.
    for (const auto& [category, board] : stored)
        if (!known(category) && board.isDictionary() && !board.asDictionary().empty())
            boards.push_back({category, category});
    return boards;
}

std::vector<int64_t> GameService::latestScores(const std::string& category, const std::string& playerID) {
    std::lock_guard lock(mutex_);
    std::vector<int64_t> latest;
    const Value list = section(readStore(path()), "latest")[category][playerID];
    // Only an array entry yields scores; any other value gives an empty list.
    if (list.isArray())
        for (const Value& value : list.asArray())
            latest.push_back(value.integerValue());
    return latest;
}

std::vector<std::pair<std::string, int64_t>> GameService::storedScores(const std::string& category) {
    std::lock_guard lock(mutex_);
    std::vector<std::pair<std::string, int64_t>> scores;
    Value::Dictionary board = section(readStore(path()), "scores")[category].asDictionary();
    for (const auto& [player, value] : board)
        scores.emplace_back(player, value.integerValue());
    // Best first; stable_sort keeps ties in iteration order, so a:5, b:9, c:5 read in that order
    // gives b 9, a 5, c 5.
    std::stable_sort(scores.begin(), scores.end(), [](auto& a, auto& b) { return a.second > b.second; });
    return scores;
}

void GameService::storeScore(const std::string& category, const std::string& playerID, int64_t value) {
    std::lock_guard lock(mutex_);
    Value root = readStore(path());
    // The player's latest scores, newest first, whatever the best.
    Value::Dictionary latest = section(root, "latest");
    Value::Dictionary players = latest[category].asDictionary();
    Value::Array mine = players[playerID].isArray() ? players[playerID].asArray() : Value::Array{};
    // Newest first and trimmed to kLatestKept: with ten kept, an eleventh report drops the oldest.
    mine.insert(mine.begin(), Value(value));
    if (mine.size() > kLatestKept) mine.resize(kLatestKept);
    players.set(playerID, Value(std::move(mine)));
    latest.set(category, Value(std::move(players)));
    root.mutableDictionary()->set("latest", Value(std::move(latest)));
    // A leaderboard ranks each player's best.
    Value::Dictionary scores = section(root, "scores");
    Value::Dictionary board = scores[category].asDictionary();
    // Only a strictly higher value replaces the best, so an equal or lower report leaves the board
    // unchanged but still enters the latest list.
    if (const Value* old = board.find(playerID); !old || old->integerValue() < value) {
        board.set(playerID, Value(value));
        scores.set(category, Value(std::move(board)));
        root.mutableDictionary()->set("scores", Value(std::move(scores)));
    }
    // The whole root is written back even when only the latest list changed.
    writeStore(path(), root);
}

std::map<std::string, double> GameService::storedAchievements() {
    std::lock_guard lock(mutex_);
    std::map<std::string, double> out;
    // Collected into a std::map, so achievements come back ordered by identifier.
    for (const auto& [id, value] : section(readStore(path()), "achievements"))
        out[id] = value.doubleValue();
    return out;
}

void GameService::storeAchievement(const std::string& identifier, double percent) {
    std::lock_guard lock(mutex_);
    Value root = readStore(path());
    Value::Dictionary achievements = section(root, "achievements");
    // Replaces any earlier percent, even a higher one.
    achievements.set(identifier, Value(percent));
    root.mutableDictionary()->set("achievements", Value(std::move(achievements)));
    writeStore(path(), root);
}

void GameService::clearAchievements() {
    std::lock_guard lock(mutex_);
    Value root = readStore(path());
    // Only achievements go; scores and latest lists stay.
    root.mutableDictionary()->remove("achievements");
    writeStore(path(), root);
}

LocalPlayer* LocalPlayer::localPlayer() {
    return playerSlot().get();
}

bool LocalPlayer::isAuthenticated() const {
    return GameService::shared()->authenticated();
}

void LocalPlayer::authenticateWithCompletionHandler(std::function<void(Error*)> completion) {
    GameService* service = GameService::shared();
    Ref<Error> error = service->begin(GameServiceOperation::Authenticate);
    // A scripted error takes precedence over the sign-in script; without one, a refused sign-in
    // yields the cancellation error.
    if (!error && !service->signInSucceeds())
        error = Error::make("GameServiceError", 2, "The player cancelled sign-in.");
    service->complete([service, error, completion = std::move(completion)] {
        // Set only inside the worker, so isAuthenticated stays false until after this call has
        // returned.
        if (!error) service->setAuthenticated(true);
        if (completion) completion(error.get());
    });
}

void LocalPlayer::loadPlayersForIdentifiers(
    const std::vector<std::string>& identifiers,
    std::function<void(const std::vector<Ref<Player>>&, Error*)> completion) {
    GameService* service = GameService::shared();
    Ref<Error> error = service->begin(GameServiceOperation::LoadPlayers);
    // identifiers is copied into the work, so the caller's vector may go away before the worker
    // runs.
    service->complete([service, identifiers, error, completion = std::move(completion)] {
        std::vector<Ref<Player>> found;
        if (!error)
            for (const auto& [id, alias] : service->players())
                if (std::find(identifiers.begin(), identifiers.end(), id) != identifiers.end())
                    found.push_back(make<Player>(id, alias));
        if (completion) completion(found, error.get());
    });
}

void Score::reportScoreWithCompletionHandler(std::function<void(Error*)> completion) {
    GameService* service = GameService::shared();
    Ref<Error> error = service->begin(GameServiceOperation::ReportScore);
    // Checked at call time: signing in after this call does not rescue the report.
    if (!error && !service->authenticated()) error = notSignedIn();
    // Held so the score stays alive until the worker has read its fields.
    Ref<Score> self(this);
    service->complete([service, self, error, completion = std::move(completion)] {
        if (!error) {
            // Stored under the resolved category but recorded as set, so an empty category stores
            // on the default board and records "".
            std::string category = service->resolvedCategory(self->category_);
            service->storeScore(category, LocalPlayer::localPlayer()->playerID(), self->value_);
            service->recordScore(self->category_, self->value_);
        }
        if (completion) completion(error.get());
    });
}

void Leaderboard::loadScoresWithCompletionHandler(
    std::function<void(const std::vector<Ref<Score>>&, Error*)> completion) {
    GameService* service = GameService::shared();
    Ref<Error> error = service->begin(GameServiceOperation::LoadScores);
    Ref<Leaderboard> self(this);
    service->complete([service, self, error, completion = std::move(completion)] {
        std::vector<Ref<Score>> loaded;
        if (!error) {
            std::string category = service->resolvedCategory(self->category_);
            auto stored = service->storedScores(category);
            // Range locations count from 1 and 0 is treated as 1: range {11, 5} over 30 scores
            // loads indices 10 to 14 with ranks 11 to 15.
            std::size_t first = self->range_.location > 0 ? self->range_.location - 1 : 0;
            for (std::size_t i = first; i < stored.size() && i < first + self->range_.length; ++i) {
                // Each score carries the category as set, possibly empty, not the resolved one.
                auto score = make<Score>(self->category_);
                score->setPlayerID(stored[i].first);
                score->setValue(stored[i].second);
                score->setRank(static_cast<int>(i + 1));
                loaded.push_back(score);
            }
            // Written on the worker thread and only on success, so a failed load keeps the earlier
            // results.
            self->scores_ = loaded;
        }
        if (completion) completion(loaded, error.get());
    });
}

void Achievement::reportAchievementWithCompletionHandler(std::function<void(Error*)> completion) {
    GameService* service = GameService::shared();
    Ref<Error> error = service->begin(GameServiceOperation::ReportAchievement);
    if (!error && !service->authenticated()) error = notSignedIn();
    // Copied now, so changes to the achievement after this call do not change what is reported.
    std::string identifier = identifier_;
    double percent = percentComplete_;
    service->complete([service, identifier, percent, error, completion = std::move(completion)] {
        if (!error) {
            service->storeAchievement(identifier, percent);
            service->recordAchievement(identifier, percent);
        }
        if (completion) completion(error.get());
    });
}

void Achievement::loadAchievementsWithCompletionHandler(
    std::function<void(const std::vector<Ref<Achievement>>&, Error*)> completion) {
    GameService* service = GameService::shared();
    Ref<Error> error = service->begin(GameServiceOperation::LoadAchievements);
    if (!error && !service->authenticated()) error = notSignedIn();
    service->complete([service, error, completion = std::move(completion)] {
        std::vector<Ref<Achievement>> loaded;
        if (!error)
            for (const auto& [id, percent] : service->storedAchievements()) {
                auto achievement = make<Achievement>(id);
                achievement->setPercentComplete(percent);
                loaded.push_back(achievement);
            }
        if (completion) completion(loaded, error.get());
    });
}

void Achievement::resetAchievementsWithCompletionHandler(std::function<void(Error*)> completion) {
    GameService* service = GameService::shared();
    Ref<Error> error = service->begin(GameServiceOperation::ResetAchievements);
    if (!error && !service->authenticated()) error = notSignedIn();
    service->complete([service, error, completion = std::move(completion)] {
        if (!error) service->clearAchievements();
        if (completion) completion(error.get());
    });
}

const std::string& LeaderboardViewController::shownCategory() const {
    // Resolved once and cached; later changes to category_ or the default board leave the shown
    // board alone until step sets shown_.
    if (shown_.empty()) shown_ = GameService::shared()->resolvedCategory(category_);
    return shown_;
}

std::string LeaderboardViewController::title() const {
    for (const LeaderboardInfo& board : GameService::shared()->leaderboards())
        if (board.category == shownCategory()) return board.title;
    return shownCategory();
}

std::vector<std::string> LeaderboardViewController::rows() const {
    std::vector<std::string> rows;
    auto players = GameService::shared()->players();
    int rank = 0;
    for (const auto& [id, value] : GameService::shared()->storedScores(shownCategory())) {
        // A directory alias wins over the local player's alias, which wins over the raw ID; for a
        // repeated ID the last directory match wins.
        std::string name =
            id == LocalPlayer::localPlayer()->playerID() ? LocalPlayer::localPlayer()->alias() : id;
        for (const auto& [pid, alias] : players)
            if (pid == id) name = alias;
        // Ranks count up from 1 even for tied values, giving lines like "1. Me  1200".
        rows.push_back(std::to_string(++rank) + ". " + name + "  " + std::to_string(value));
    }
    return rows;
}

std::vector<int64_t> LeaderboardViewController::latestScores() const {
    return GameService::shared()->latestScores(shownCategory(), LocalPlayer::localPlayer()->playerID());
}

namespace {
Ref<Label> whiteLabel(Rect frame, const std::string& text, Ref<Font> font, TextAlignment alignment) {
    auto label = make<Label>();
    label->initWithFrame(frame);
    label->setText(text);
    label->setFont(font.get());
    label->setTextColor(Color::whiteColor().get());
    // A clear background lets the root's colour show through the labels.
    label->setBackgroundColor(Color::clearColor().get());
    label->setTextAlignment(alignment);
    return label;
}
} // namespace

void LeaderboardViewController::loadView() {
    auto root = make<View>();
    // The root spans the main screen; build fills it, and step calls build again on the same root.
    root->initWithFrame(Screen::mainScreen()->bounds());
    root->setBackgroundColor(Color::colorWithRed(0.16f, 0.2f, 0.28f, 1).get());
    setView(root.get());
    build();
}

void LeaderboardViewController::build() {
    View* root = view();
    // Walks a copy of the subviews because removeFromSuperview changes the list; this clears the
    // previous layout before a rebuild.
    for (const Ref<View>& old : std::vector<Ref<View>>(root->subviews()))
        old->removeFromSuperview();
    const float width = root->frame().size.width, height = root->frame().size.height;
    root->addSubview(whiteLabel(Rect{{50, 8}, {width - 150, 30}}, title(), Font::boldSystemFontOfSize(20),
                                TextAlignmentCenter)
                         .get());
    float y = 50;
    auto lines = rows();
    // A board with no scores still shows one placeholder row.
    if (lines.empty()) lines.push_back("No scores yet");
    for (const auto& line : lines) {
        // Rows stop before reaching within 40 points of the bottom: height 480 fits rows at y 50
        // through 414, which is 14 rows.
        if (y + 24 > height - 40) break;
        root->addSubview(
            whiteLabel(Rect{{40, y}, {width - 80, 24}}, line, Font::systemFontOfSize(17), TextAlignmentLeft)
                .get());
        y += 28;
    }
    if (std::vector<int64_t> latest = latestScores(); !latest.empty()) {
        std::string text = "Your latest scores:";
        for (std::size_t i = 0; i < latest.size(); ++i)
            text += (i ? ", " : " ") + std::to_string(latest[i]);
        root->addSubview(whiteLabel(Rect{{40, y + 8}, {width - 80, 24}}, text, Font::systemFontOfSize(15),
                                    TextAlignmentLeft)
                             .get());
    }
    struct Arrow {
        const char* title;
        float x;
        int tag;
        Selector<Object*> action;
    } arrows[] = {{"<", 8, kPreviousTag, SEL(LeaderboardViewController, showPrevious)},
                  {">", width - 134, kNextTag, SEL(LeaderboardViewController, showNext)}};
    // Both arrows are always added but are hidden when only one board is listed.
    const bool others = GameService::shared()->leaderboards().size() > 1;
    for (const Arrow& arrow : arrows) {
        Ref<Button> button = Button::buttonWithType(ButtonType::RoundedRect);
        button->setFrame(Rect{{arrow.x, 8}, {36, 32}});
        button->setTitle(arrow.title, ControlStateNormal);
        button->addTarget(this, arrow.action, ControlEventTouchUpInside);
        button->setTag(arrow.tag);
        button->setHidden(!others);
        root->addSubview(button.get());
    }
    Ref<Button> doneButton = Button::buttonWithType(ButtonType::RoundedRect);
    doneButton->setFrame(Rect{{width - 90, 8}, {80, 32}});
    doneButton->setTitle("Done", ControlStateNormal);
    doneButton->addTarget(this, SEL(LeaderboardViewController, done), ControlEventTouchUpInside);
    doneButton->setTag(kDoneTag);
    root->addSubview(doneButton.get());
}

void LeaderboardViewController::step(int by) {
    std::vector<LeaderboardInfo> boards = GameService::shared()->leaderboards();
    // With fewer than two boards a step does nothing.
    if (boards.size() < 2) return;
    const auto count = static_cast<int>(boards.size());
    int at = 0;
    // If the shown board is not listed, at stays 0; for a category listed twice the last index
    // wins.
    for (int i = 0; i < count; ++i)
        if (boards[static_cast<std::size_t>(i)].category == shownCategory()) at = i;
    // Adding count before the modulo keeps a backward step non-negative: at 0, by -1, count 3
    // gives 2, the last board.
    shown_ = boards[static_cast<std::size_t>((at + by + count) % count)].category;
    // Rebuilds only when the view exists; otherwise loadView later shows the new board.
    if (isViewLoaded()) build();
}

void LeaderboardViewController::showPrevious(Object*) {
    step(-1);
}

void LeaderboardViewController::showNext(Object*) {
    step(1);
}

void LeaderboardViewController::done(Object*) {
    // Nothing happens when the delegate handle yields null.
    if (auto* delegate = delegate_.get()) delegate->leaderboardViewControllerDidFinish(this);
}

} // namespace platform
