/*
 * Drives the game headless for tests. The constructor makes a temporary home and points the game's
 * environment variables at it and at the bundle. Launch resets process-wide state and starts the
 * application delegate, and every touch or wait then advances the manual clock one refresh at a
 * time and runs one main-loop pass. Helpers convert between GL pixels and screen points, find
 * buttons, persons and toilets in the node tree, and fold scores, persons, markers and the score
 * file into one FNV-1a value. The destructor quits, restores the environment and deletes the
 * temporary home.
 */
#include "tests/support/game/GameDriver.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "audio/CDAudioManager.h"
#include "audio/SimpleAudioEngine.h"
#include "engine/CCActionManager.h"
#include "engine/CCBitmapFontAtlas.h"
#include "engine/CCConfiguration.h"
#include "engine/CCDirectorServices.h"
#include "engine/CCFileUtils.h"
#include "engine/CCScheduler.h"
#include "engine/CCSpriteFrameCache.h"
#include "engine/CCTexture2D.h"
#include "engine/CCTextureCache.h"
#include "engine/CCTouchDispatcher.h"
#include "engine/CCTransition.h"
#include "game/AboutTamblewickController.h"
#include "game/ChooseLevelMenuu.h"
#include "game/GameConfig.h"
#include "game/GameHUD.h"
#include "game/GameObjects.h"
#include "game/GameRandom.h"
#include "game/GameScene.h"
#include "game/IncomingMarker.h"
#include "game/MovingObject.h"
#include "game/ObjectDefs.h"
#include "game/ServiceSeams.h"
#include "game/TargetObjects.h"
#include "platform/audio/AudioSession.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/gl/DisplayLink.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Device.h"
#include "platform/ui/Screen.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/game/ShareServices.h"

namespace test {

namespace {

// Copies the value so it survives later setenv or unsetenv calls; an unset variable gives nullopt,
// which restoreEnv turns back into an unset variable.
std::optional<std::string> env(const char* name) {
    if (const char* v = std::getenv(name)) return std::string(v);
    return std::nullopt;
}

void restoreEnv(const char* name, const std::optional<std::string>& value) {
    if (value)
        setenv(name, value->c_str(), 1);
    else
        unsetenv(name);
}

// FNV-1a, 64 bits.
struct Fnv1a {
    // Each byte is XORed in and then multiplied by the prime, so both the byte values and their
    // order change the result.
    uint64_t value = 14695981039346656037ull;
    void bytes(const void* data, size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) {
            value ^= p[i];
            value *= 1099511628211ull;
        }
    }
    void u32(uint32_t v) { bytes(&v, sizeof v); }
    void i32(int32_t v) { bytes(&v, sizeof v); }
    // Floats are hashed by their bit pattern, so 0.0f and -0.0f differ and even the smallest
    // movement changes the hash.
    void f32(float f) {
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        u32(bits);
    }
};

// True only when the node and every ancestor up to the root are visible; a null node counts as
// visible.
bool visibleUpTo(const CCNode* node) {
    for (; node; node = node->parent())
        if (!node->visible()) return false;
    return true;
}

// Depth-first, parent before children; `found` doubles as the stop flag, so the first match in
// child order wins and the rest of the tree is skipped. The frame is matched against the cached
// frame object.
void findButtonIn(CCNode* node, CCSpriteFrame* frame, CCMenuItemSprite*& found) {
    if (found || !node) return;
    if (auto* item = dynamic_cast<CCMenuItemSprite*>(node)) {
        auto* image = dynamic_cast<CCSprite*>(item->normalImage());
        if (item->isEnabled() && image && image->isFrameDisplayed(frame) && visibleUpTo(item)) {
            found = item;
            return;
        }
    }
    if (CCArray* children = node->children())
        for (unsigned i = 0; i < children->count(); ++i)
            findButtonIn(static_cast<CCNode*>(children->objectAtIndex(i)), frame, found);
}

} // namespace

// An unknown frame name gives no cached frame, so the search is skipped and null is returned.
CCMenuItemSprite* findButton(const std::string& frameName) {
    CCSpriteFrame* frame = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frameName);
    CCMenuItemSprite* found = nullptr;
    if (frame) findButtonIn(CCDirector::sharedDirector()->runningScene(), frame, found);
    return found;
}

// A position is in its parent's space, so it is converted through the parent; a parentless node's
// position is taken as world space already.
CGPoint worldPosition(const CCNode* node) {
    return node->parent() ? node->parent()->convertToWorldSpace(node->position()) : node->position();
}

// Ids start at 1 and rise by one per effect; stopEffect ignores them.
uint32_t RecordedSounds::playEffect(const std::string& file) {
    effects.push_back(file);
    return ++lastId_;
}

void RecordedSounds::playBackgroundMusic(const std::string& file) {
    music.push_back("play " + file);
    playing_ = true;
}

void RecordedSounds::stopBackgroundMusic() {
    music.push_back("stop");
    playing_ = false;
}

GameDriver::GameDriver(Options options) : options_(std::move(options)) {
    // mkdtemp replaces the trailing six Xs in place, so `pattern` becomes the path of the created
    // directory.
    std::string pattern = (std::filesystem::temp_directory_path() / "parkdash-driver-XXXXXX").string();
    if (!mkdtemp(pattern.data())) ADD_FAILURE() << "cannot create a temporary home";
    root_ = pattern;
    home_ = root_ + "/home";
    platform::createDirectory(home_);
    // The prior values are kept so the destructor can put the environment back as it found it,
    // including PARKDASH_SEED, which only launch sets.
    oldHome_ = env("PARKDASH_HOME");
    oldBundle_ = env("PARKDASH_BUNDLE");
    oldSeed_ = env("PARKDASH_SEED");
    setenv("PARKDASH_HOME", home_.c_str(), 1);
    setenv("PARKDASH_BUNDLE", options_.bundle.c_str(), 1);
}

// quit resets process state even when nothing was launched, so the process is always left as a new
// one would be.
GameDriver::~GameDriver() {
    quit();
    restoreEnv("PARKDASH_HOME", oldHome_);
    restoreEnv("PARKDASH_BUNDLE", oldBundle_);
    restoreEnv("PARKDASH_SEED", oldSeed_);
    platform::Bundle::setMainBundlePath("");
    platform::UserDefaults::resetStandardUserDefaults();
    if (!root_.empty()) platform::removeItem(root_);
}

void GameDriver::resetProcessState() {
    platform::Application* application = platform::Application::sharedApplication();
    application->setDelegate(nullptr);
    CCDirector::purgeSharedDirector();
    platform::RunLoop& loop = platform::RunLoop::main();
    loop.adoptCurrentThread();
    loop.reset();
    CCActionManager::purgeSharedManager();
    CCScheduler::purgeSharedScheduler();
    CCTouchDispatcher::purgeSharedDispatcher();
    CCSpriteFrameCache::purgeSharedSpriteFrameCache();
    CCTextureCache::purgeSharedTextureCache();
    CCBitmapFontAtlas::purgeCachedData();
    CCConfiguration::purgeSharedConfiguration();
    // The content scale and default pixel format are static engine settings that a launch can
    // change, so they go back to 1 and RGBA8888 here.
    CCFileUtils::setContentScaleFactor(1);
    CCTexture2D::setDefaultAlphaPixelFormat(CCPixelFormatRGBA8888);
    ccDirectorServices() = ccDefaultDirectorServices();
    SimpleAudioEngine::end();
    CDAudioManager::resetForTesting();
    platform::AudioSession::purgeShared();
    platform::NotificationCenter::defaultCenter().reset();
    platform::AlertView::resetVisibleAlerts();
    platform::Application::resetSharedApplication();
    platform::Screen::resetMainScreen();
    platform::Device::resetCurrentDevice();
    platform::UserDefaults::resetStandardUserDefaults();
    // The game's class-level values.
    ChooseLevelMenuu::resetLevel();
    GameHUD::resetStatistics();
    GameSounds::reset();
    GameRandom::reset();
    game::resetServiceSeams();
    resetShareServices();
    ObjectDefs::reset();
    GameConfig::reset();
    AboutTamblewickController::close();
}

void GameDriver::setSeedVariable() const {
    if (options_.seed)
        setenv("PARKDASH_SEED", std::to_string(*options_.seed).c_str(), 1);
    else
        unsetenv("PARKDASH_SEED");
}

bool GameDriver::launch() {
    // Launching again without quitting first terminates the running application, so two launches
    // never overlap.
    if (app_) quit();
    resetProcessState();
    platform::Bundle::setMainBundlePath(options_.bundle);
    setSeedVariable();
    platform::Screen::mainScreen()->setScale(options_.scale);
    // The hook runs after the reset and after the bundle, seed and scale are set, so services it
    // installs are not wiped by resetProcessState and are in place when the delegate starts.
    if (beforeLaunch_) beforeLaunch_();
    // A fresh recorder for each launch: the sound lists start empty, and the game's first sound
    // request already reaches it.
    sounds_ = platform::make<RecordedSounds>();
    GameSounds::setPlayer(sounds_);
    app_ = platform::make<AppDelegate>();
    platform::Application* application = platform::Application::sharedApplication();
    application->setDelegate(app_.get());
    if (!application->launch()) return false;
    // The two refreshes run only when the delegate accepted the launch.
    frames(2);
    return true;
}

void GameDriver::quit() {
    if (app_) {
        platform::Application::sharedApplication()->terminate();
        platform::Application::sharedApplication()->setDelegate(nullptr);
        app_ = nullptr; // releases the director it made
    }
    resetProcessState();
}

bool GameDriver::relaunch() {
    quit();
    return launch();
}

int GameDriver::framesFor(double seconds) const {
    // Example: at 60 Hz, 0.5 s is 30 periods. Rounding error can put the quotient a hair above 30,
    // and the 1e-6 keeps ceil at 30 rather than 31. 1.1 s gives 66 frames.
    return int(std::ceil(seconds / platform::DisplayLink::kRefreshPeriod - 1e-6));
}

// Each refresh first moves the manual clock by exactly one period, then runs one main-loop pass,
// then calls the observer, so timing in a test depends only on frame counts.
void GameDriver::frames(int n) {
    for (int i = 0; i < n; ++i) {
        clock_.advance(platform::DisplayLink::kRefreshPeriod);
        platform::RunLoop::main().runOnce();
        if (afterFrame) afterFrame();
    }
}

void GameDriver::run(double seconds) {
    frames(framesFor(seconds));
}

void GameDriver::down(platform::Point point) {
    touches_.down(0, point);
    frames(1);
}

void GameDriver::move(platform::Point point) {
    touches_.move(0, point);
    frames(1);
}

void GameDriver::up(platform::Point point) {
    touches_.up(0, point);
    frames(1);
}

void GameDriver::tap(platform::Point point) {
    // No refresh runs between the down and the up; up then runs one refresh, so a tap costs a
    // single frame.
    touches_.down(0, point);
    up(point);
}

void GameDriver::drag(const std::vector<platform::Point>& way) {
    // An empty way does nothing; a single point gives a down and an up at that point with no move.
    if (way.empty()) return;
    down(way.front());
    for (size_t i = 1; i + 1 < way.size(); ++i)
        move(way[i]);
    // The last point gets its own move before the up, so the lift happens where the finger already
    // is.
    if (way.size() > 1) move(way.back());
    up(way.back());
}

// GL pixels have a bottom-left origin and screen points a top-left one. With scale 2 and a window
// height of 640, GL (100, 600) becomes screen (50, 20).
platform::Point GameDriver::screenPoint(CGPoint gl) const {
    const float s = director()->contentScaleFactor();
    return platform::Point{gl.x / s, (director()->winSize().height - gl.y) / s};
}

CGPoint GameDriver::glPoint(platform::Point screen) const {
    const float s = director()->contentScaleFactor();
    // The inverse of screenPoint: screen (50, 20) at scale 2 and height 640 gives GL (100, 600).
    return CGPoint{screen.x * s, director()->winSize().height - screen.y * s};
}

CCScene* GameDriver::runningScene() const {
    CCScene* scene = director()->runningScene();
    // A transition scene is reported as null, so screen<T>() and its callers see no layer until
    // the transition is over.
    return dynamic_cast<CCTransitionScene*>(scene) ? nullptr : scene;
}

CCNode* GameDriver::firstLayer() const {
    CCScene* scene = runningScene();
    if (!scene || !scene->children() || scene->children()->count() == 0) return nullptr;
    return static_cast<CCNode*>(scene->children()->objectAtIndex(0));
}

std::vector<MovingObject*> GameDriver::persons() const {
    std::vector<MovingObject*> found;
    GameScene* scene = GameScene::instance();
    GameObjects* layer = scene ? scene->gameObjects() : nullptr;
    if (!layer || !layer->children()) return found;
    // Only MovingObject children are kept, in layer order; with no play scene the list is empty.
    for (unsigned i = 0; i < layer->children()->count(); ++i)
        if (auto* person = dynamic_cast<MovingObject*>(layer->children()->objectAtIndex(i)))
            found.push_back(person);
    return found;
}

std::vector<TargetObject*> GameDriver::toilets() const {
    std::vector<TargetObject*> found;
    GameScene* scene = GameScene::instance();
    TargetObjects* layer = scene ? scene->targetObjects() : nullptr;
    if (!layer || !layer->children()) return found;
    // Only TargetObject children are kept; with no play scene the list is empty.
    for (unsigned i = 0; i < layer->children()->count(); ++i)
        if (auto* toilet = dynamic_cast<TargetObject*>(layer->children()->objectAtIndex(i)))
            found.push_back(toilet);
    return found;
}

// The button counts as on screen when its world x lies strictly between 0 and the window width in
// GL pixels; otherwise up to four swipes are tried.
bool GameDriver::tapButton(const std::string& frameName) {
    CCMenuItemSprite* item = button(frameName);
    // A button on a later page of a paged layer: swipe to it, as a player would.
    for (int swipes = 0; item && swipes < 4; ++swipes) {
        const float x = worldPosition(item).x;
        if (x > 0 && x < director()->winSize().width) break;
        const float w = director()->winSize().width / director()->contentScaleFactor();
        std::vector<platform::Point> way;
        // Nine points from 0.8 to 0.32 of the width, in screen points at height 250, drag
        // leftwards by about half a screen. Half a second then lets the layer settle before the
        // button is looked up again.
        for (int i = 0; i <= 8; ++i)
            way.push_back(platform::Point{w * (0.8f - 0.06f * float(i)), 250});
        drag(way);
        run(0.5);
        item = button(frameName);
    }
    if (!item) {
        ADD_FAILURE() << "no button showing " << frameName;
        return false;
    }
    // After four swipes the button is tapped wherever it is; the tap goes to its anchor position
    // converted to screen points.
    tap(screenPoint(worldPosition(item)));
    return true;
}

bool GameDriver::tapButtonAndWait(const std::string& frameName) {
    if (!tapButton(frameName)) return false;
    // 1.1 s is 66 refreshes, a little more than the 1 s fade.
    run(1.1);
    return true;
}

platform::PixelBuffer GameDriver::pixels() const {
    return director()->openGLView()->layer()->readPixels();
}

std::string GameDriver::savePNG(const std::string& name) const {
    // A PARKDASH_FRAME_DIR set to the empty string counts as unset.
    std::string dir;
    if (auto set = env("PARKDASH_FRAME_DIR"); set && !set->empty())
        dir = *set;
    else
        dir = std::string(PARKDASH_BUILD_DIR) + "/frames";
    platform::createDirectory(dir);
    platform::PixelBuffer frame = pixels();
    auto png = fixtures::makePNG(frame.width, frame.height, [&](int x, int y, int, int) {
        platform::PixelBuffer::RGBA c = frame.at(x, y);
        // Alpha is written as 255 so the PNG shows the frame opaque.
        return fixtures::Rgba8{c.r, c.g, c.b, 255};
    });
    const std::string path = dir + "/" + name + ".png";
    EXPECT_TRUE(platform::writeFileAtomically(path, png.data(), png.size())) << path;
    return path;
}

uint64_t GameDriver::stateHash() const {
    Fnv1a h;
    h.u32(GameHUD::getScore());
    h.u32(GameHUD::bestScore());
    h.u32(GameHUD::runsPlayed());
    h.u32(GameHUD::avgLoads());
    h.u32(GameHUD::loadsCompleted());
    // Persons are hashed in layer order and markers in child order, so a change of order alters
    // the hash just as a change of position does.
    for (MovingObject* person : persons()) {
        h.i32(person->def().type);
        h.i32(person->state());
        h.f32(person->position().x);
        h.f32(person->position().y);
        h.f32(person->rotation());
    }
    GameScene* scene = GameScene::instance();
    IncomingMarker* markers = scene && scene->gameObjects() ? scene->gameObjects()->marker() : nullptr;
    if (markers && markers->children()) {
        for (unsigned i = 0; i < markers->children()->count(); ++i) {
            auto* marker = static_cast<CCNode*>(markers->children()->objectAtIndex(i));
            h.i32(marker->tag());
            h.f32(marker->position().x);
            h.f32(marker->position().y);
            h.f32(marker->rotation());
        }
    }
    // A missing score file adds no bytes.
    if (auto bytes = platform::readFile(GameHUD::getScoresFile())) h.bytes(bytes->data(), bytes->size());
    return h.value;
}

} // namespace test
