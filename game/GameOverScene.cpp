/*
 * Builds the game-over layer: a background picture, menu, play-again, Twitter and Facebook
 * buttons, a high-score button only when Game Center is available, and two text lines made from
 * the current score. Making the layer also saves the best score. The share buttons fill the shared
 * share manager with texts read from a plist group, with %SCORE% replaced by the score. The
 * high-score button makes the layer the Game Center manager's delegate, so the push, pop and
 * sign-in callbacks below come back to it.
 */
#include "game/GameOverScene.h"

#include <initializer_list>
#include <utility>

#include "ClassesUIKit/CJSONDataSerializer.h"
#include "engine/CCBitmapFontAtlas.h"
#include "engine/CCDirector.h"
#include "engine/CCFileUtils.h"
#include "engine/CCSprite.h"
#include "game/AppDelegate.h"
#include "game/ChooseLevelMenuu.h"
#include "game/GameHUD.h"
#include "game/GameSounds.h"
#include "game/Leaderboards.h"
#include "game/LevelMenu.h"
#include "game/MainMenu.h"
#include "game/MenuSupport.h"
#include "platform/foundation/Strings.h"
#include "platform/ui/ViewController.h"

using platform::Ref;

namespace {

// Passed as the group to readPlist, so every share text is read from that group of AboutUs.plist.
const std::string kShareGroup = "Vintaro_ShareScore";

// Reads the plist again on each call; callers index the result by key.
platform::Value shareTexts() {
    return game::QuibConfiguration::sharedInstance()->readPlist("AboutUs.plist", &kShareGroup);
}

// Replaces every %SCORE%; the search resumes after the inserted number, so replaced text is not
// searched again. Example: "Yowza %SCORE% loads!" with 12 gives "Yowza 12 loads!".
std::string withScore(std::string text, uint32_t score) {
    const std::string placeholder = "%SCORE%", value = platform::format("%u", score);
    for (size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + value.size()))
        text.replace(at, placeholder.size(), value);
    return text;
}

// `"key":"value"` with the value escaped as a JSON string, so that no text can break what is sent.
std::string entry(const char* key, const std::string& value) {
    CJSONDataSerializer json;
    std::optional<platform::Bytes> quoted = json.serializeString(value);
    // When the serializer gives nothing, the value falls back to an empty JSON string, so the key
    // is still written.
    return platform::format("\"%s\":", key) + (quoted ? std::string(quoted->begin(), quoted->end()) : "\"\"");
}

// Puts commas between entries and adds no brackets; callers add braces or brackets. Example: {"a",
// "b"} gives "a,b".
std::string joined(std::initializer_list<std::string> entries) {
    std::string text;
    for (const std::string& e : entries)
        text += (text.empty() ? "" : ",") + e;
    return text;
}

} // namespace

Ref<CCScene> GameOverScene::scene() {
    return game::sceneWithLayer<GameOverScene>();
}

bool GameOverScene::init() {
    if (!CCLayer::init()) return false;
    const CGSize win = game::menuWinSize();
    const float s = game::menuScale();
    game::loadFrameList("buttons.plist");
    // The picture is placed by its lower-left corner at the origin; a missing file leaves no
    // picture and init still succeeds.
    if (Ref<CCSprite> picture =
            CCSprite::spriteWithFile(CCFileUtils::deviceSpecificFileName("2029_winlosescreen.png"))) {
        picture->setAnchorPoint(CGPointMake(0, 0));
        picture->setPosition(CGPointMake(0, 0));
        addChild(picture.get());
    }

    struct Button {
        const char *normal, *pressed;
        CCMenuItemSelector handler;
        CGPoint position;
    };
    // Positions are unscaled; each is multiplied by the menu scale s when its button is added.
    const Button buttons[] = {
        {"2027_menubtn.png", "2027_menubtn_down.png", SEL(GameOverScene, onMenu), {359, 208}},
        {"2029_playagainbtn.png", "2029_playagainbtn_down.png", SEL(GameOverScene, onPlayAgain), {321, 99}},
        {"2029_tweetbtn.png", "2029_tweetbtn_down.png", SEL(GameOverScene, onTwitter), {153, 111}},
        {"2029_facebookbtn.png", "2029_facebookbtn_down.png", SEL(GameOverScene, onFacebook), {147, 75}},
    };
    for (const Button& b : buttons)
        game::addButton(this, b.normal, b.pressed, this, b.handler,
                        CGPointMake(b.position.x * s, b.position.y * s));
    // Without Game Center this button is never added, so onHighScores cannot be reached.
    if (game::QuibGameCenterManager::isGameCenterAvailable())
        game::addButton(this, "2029_highscorebtn.png", "2029_highscorebtn_down.png", this,
                        SEL(GameOverScene, onHighScores), CGPointMake(119 * s, 240 * s));

    const std::string font = CCFileUtils::deviceSpecificFileName("levelscreen.fnt");
    // Both lines use the same font, are centred on the window width and sit on their bottom edge,
    // the heading at 175 scaled points and 1.25× larger, the body at 150.
    if (Ref<CCBitmapFontAtlas> heading = CCBitmapFontAtlas::bitmapFontAtlasWithString(headingText(), font)) {
        heading->setPosition(CGPointMake(win.width / 2, 175 * s));
        heading->setScale(1.25f);
        heading->setAnchorPoint(CGPointMake(0.5f, 0));
        addChild(heading.get());
    }
    if (Ref<CCBitmapFontAtlas> body = CCBitmapFontAtlas::bitmapFontAtlasWithString(bodyText(), font)) {
        body->setPosition(CGPointMake(win.width / 2, 150 * s));
        body->setAnchorPoint(CGPointMake(0.5f, 0));
        addChild(body.get());
    }

    // Runs at the end of init, so each overlay built saves the score once.
    GameHUD::saveBestScore();
    return true;
}

std::string GameOverScene::headingText() const {
    const uint32_t score = GameHUD::getScore();
    // A score of 0 picks the first line, giving "Uh oh, 0 loads!"; any other score, say 7, gives
    // "Yowza 7 loads!".
    return withScore(score == 0 ? "Uh oh, %SCORE% loads!" : "Yowza %SCORE% loads!", score);
}

std::string GameOverScene::bodyText() const {
    const uint32_t score = GameHUD::getScore();
    // Same choice as the heading: 0 picks the first line, any other score the second.
    return withScore(score == 0 ? "You're a potty pooper!" : "You're a potty champion!", score);
}

std::optional<std::string> GameOverScene::twitterMessage(uint32_t score) {
    const platform::Value tweet = shareTexts()["TwitterTweet"];
    // A missing or non-string TwitterTweet gives no message rather than an empty one.
    if (!tweet.isString()) return std::nullopt;
    return withScore(tweet.stringValue(), score);
}

// The store link is written twice, as the attachment's href and as the media item's href; only the
// description gets the score.
std::string GameOverScene::facebookAttachment(uint32_t score) {
    const platform::Value texts = shareTexts();
    const std::string store = texts["FacebookiTuneStoreUrl"].stringValue();
    const std::string media =
        "{" +
        joined({entry("type", "image"), entry("src", texts["FacebookAppIconUrl"].stringValue()),
                entry("href", store)}) +
        "}";
    // Entries come out as name, href, description, then media, a JSON array holding the one object
    // built above.
    return joined({entry("name", texts["FacebookTitle"].stringValue()), entry("href", store),
                   entry("description", withScore(texts["FacebookDescription"].stringValue(), score)),
                   "\"media\":[" + media + "]"});
}

void GameOverScene::onPlayAgain(platform::Object*) {
    GameSounds::buttonPressed();
    game::fadeTo(LevelMenu::scene());
}

void GameOverScene::onMenu(platform::Object*) {
    GameSounds::buttonPressed();
    game::fadeTo(MainMenu::scene());
}

// Unlike the other buttons, this one plays no button sound.
void GameOverScene::onHighScores(platform::Object*) {
    // The same normalised name the score is reported under, so the board shown is the one reported to.
    const std::string category = game::leaderboardCategory(ChooseLevelMenuu::getLevel());
    game::QuibGameCenterManager* manager = game::QuibGameCenterManager::sharedManager();
    // Routes pushLeaderboard and popLeaderboard back to this layer.
    manager->setDelegate(this);
    // An empty category is passed as null rather than as an empty name.
    manager->showLeaderboardWithCategory(category.empty() ? nullptr : &category);
}

void GameOverScene::onTwitter(platform::Object*) {
    GameSounds::buttonPressed();
    game::QuibShareManager* share = game::QuibShareManager::sharedInstance();
    AppDelegate* app = AppDelegate::current();
    // The root controller becomes the share delegate when it implements that interface; otherwise
    // dynamic_cast gives null and the manager gets no delegate.
    share->setDelegate(app ? dynamic_cast<game::QuibShareManagerDelegate*>(app->controller()) : nullptr);
    share->setTwitterMessage(twitterMessage(GameHUD::getScore()));
    share->shareViaTwitter();
}

// Leaves the share manager's delegate as it is.
void GameOverScene::onFacebook(platform::Object*) {
    GameSounds::buttonPressed();
    game::QuibShareManager* share = game::QuibShareManager::sharedInstance();
    share->setFacebookAttachment(facebookAttachment(GameHUD::getScore()));
    share->shareViaFacebook();
}

void GameOverScene::pushLeaderboard(platform::Object* controller) {
    // Anything that is not a platform view controller, or a missing app or root controller, ends
    // the call without presenting anything.
    auto* leaderboard = dynamic_cast<platform::ViewController*>(controller);
    AppDelegate* app = AppDelegate::current();
    if (!leaderboard || !app || !app->controller()) return;
    app->controller()->presentModalViewController(leaderboard, true);
}

void GameOverScene::popLeaderboard(platform::Object*) {
    AppDelegate* app = AppDelegate::current();
    // Asks the root controller to dismiss its modal controller, animated; without an app or
    // controller nothing happens.
    if (app && app->controller()) app->controller()->dismissModalViewControllerAnimated(true);
}

void GameOverScene::processGameCenterAuth(platform::Object* error) {
    // A sign-in error leaves the score unreported.
    if (!error) GameHUD::reportScore();
}
