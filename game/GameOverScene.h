// The game-over overlay: the result of the run in two lines, and buttons to play the level again, go to the
// main menu, share the score on Twitter or Facebook, and (with Game Center) see the level's leaderboard.
// Making it saves the level's statistics: once per run, since the play scene makes it once. The shares go
// through the share manager's seam with texts from the "Vintaro_ShareScore" group of "AboutUs.plist";
// a missing text is handed on empty, a missing tweet as none. Positions are points of the 480 × 320 screen
// times the content scale factor. Main thread only.
#pragma once

#include <optional>
#include <string>

#include "engine/CCLayer.h"
#include "engine/CCScene.h"
#include "game/ServiceSeams.h"

// The overlay is a share delegate that listens for nothing: the tweet shows the sign-in on the root
// controller, which becomes the delegate.
class GameOverScene : public CCLayer,
                      public ::QuibShareManagerDelegate,
                      public game::QuibGameCenterManagerDelegate {
public:
    // A new scene node holding one new overlay.
    static platform::Ref<CCScene> scene();
    bool init() override;

    // "Uh oh, 0 loads!" or "Yowza <n> loads!", and the line under it, for the run's score.
    std::string headingText() const;
    std::string bodyText() const;

    // The Facebook attachment for `score`: the name, link, description and media entries, each value a
    // JSON string, in that fixed order, without the outer braces.
    static std::string facebookAttachment(uint32_t score);
    // The tweet for `score`; none when the text is missing (the share manager then tweets its own).
    static std::optional<std::string> twitterMessage(uint32_t score);

    void onPlayAgain(platform::Object* sender);
    void onMenu(platform::Object* sender);
    void onHighScores(platform::Object* sender);
    void onTwitter(platform::Object* sender);
    void onFacebook(platform::Object* sender);

    // `controller` must be a platform view controller; anything else is ignored.
    void pushLeaderboard(platform::Object* controller) override;
    void popLeaderboard(platform::Object* controller) override;
    // A successful sign-in (no error) reports the run's score.
    void processGameCenterAuth(platform::Object* error) override;
};
