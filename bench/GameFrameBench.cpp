// The busiest frame of a run, headless: level 4 at 960 × 640 (scale 2) with 8 persons walking (three of
// them panicking, with their glows), 3 paths being drawn, entry markers, the ducks on their ponds and the
// score display. The application is launched as the program does, on a bundle the generator draws once.
//
// BM_BusiestPlayFrame: one display refresh (the director ticks and draws the scene and GL finishes the
// frame). Game time is held still (scheduler time scale 0), so every frame draws the same scene.
// BM_PlayTick: one 0.1 s tick of the persons layer (person-to-person tests, the physics step, the spawn
// decision); the scene is built again, untimed, before any panic can run out.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/CCDirector.h"
#include "engine/CCScheduler.h"
#include "engine/CCTransition.h"
#include "game/AppDelegate.h"
#include "game/ChooseLevelMenuu.h"
#include "game/GameObjects.h"
#include "game/GamePaths.h"
#include "game/GameScene.h"
#include "game/GameSounds.h"
#include "game/IncomingMarker.h"
#include "game/MovingObject.h"
#include "game/ObjectDefs.h"
#include "game/Path.h"
#include "game/TargetObjects.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/RunLoop.h"
#include "platform/gl/DisplayLink.h"
#include "platform/gl/GLES.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "tools/assetgen/Bundle.h"

using platform::Ref;

namespace {

// Sounds are not the subject here.
struct SilentSounds : GameSoundsPlayer {
    uint32_t playEffect(const std::string&) override { return 0; }
    void stopEffect(uint32_t) override {}
    void preloadEffect(const std::string&) override {}
    void preloadBackgroundMusic(const std::string&) override {}
    void playBackgroundMusic(const std::string&) override {}
    void stopBackgroundMusic() override {}
    bool isBackgroundMusicPlaying() override { return false; }
    float backgroundMusicVolume() override { return 1; }
    void setBackgroundMusicVolume(float) override {}
    float effectsVolume() override { return 1; }
    void setEffectsVolume(float) override {}
};

// The application launched headless at scale 2 in a temporary home, on a generated bundle, seeded.
class HeadlessGame {
public:
    HeadlessGame() {
        root_ = (std::filesystem::temp_directory_path() / "parkdash-bench-XXXXXX").string();
        if (!mkdtemp(root_.data())) return;
        const std::string bundle = root_ + "/bundle", home = root_ + "/home";
        platform::createDirectory(home);
        if (!assetgen::writeBundle(bundle)) return;
        setenv("PARKDASH_HOME", home.c_str(), 1);
        setenv("PARKDASH_SEED", "1", 1);
        setenv("ALSOFT_DRIVERS", "null", 0);
        platform::Bundle::setMainBundlePath(bundle);
        platform::RunLoop::main().adoptCurrentThread();
        platform::Screen::mainScreen()->setScale(2);
        GameSounds::setPlayer(platform::make<SilentSounds>());
        app_ = platform::make<AppDelegate>();
        platform::Application::sharedApplication()->setDelegate(app_.get());
        ready_ = platform::Application::sharedApplication()->launch();
        frames(2);
    }
    ~HeadlessGame() {
        platform::Application::sharedApplication()->setDelegate(nullptr);
        app_ = nullptr;
        if (!root_.empty()) platform::removeItem(root_);
    }
    bool ready() const { return ready_; }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            clock_.advance(platform::DisplayLink::kRefreshPeriod);
            platform::RunLoop::main().runOnce();
        }
    }

    // A new run of level 4 with the busiest frame's cast; answers its persons layer.
    GameObjects* busiestRun() {
        CCDirector* director = CCDirector::sharedDirector();
        CCScheduler::sharedScheduler()->setTimeScale(1);
        ChooseLevelMenuu::setLevel(4);
        director->replaceScene(GameScene::scene().get());
        frames(2);
        GameScene* scene = GameScene::instance();
        if (!scene || !scene->gameObjects() || !scene->paths()) return nullptr;
        GameObjects* objects = scene->gameObjects();
        // The cast stands apart (no crash, no warning), away from the ponds and the bridge.
        const CGSize w = director->winSize();
        const float s = director->contentScaleFactor();
        struct Cast {
            int type;
            float x, y; // points of the 480 × 320 screen
        } cast[] = {{0, 150, 60},  {1, 250, 40},  {2, 330, 110}, {3, 170, 250},
                    {4, 300, 270}, {5, 400, 190}, {0, 60, 160},  {1, 240, 200}};
        MovingObject* people[8] = {};
        int i = 0;
        for (const Cast& c : cast) {
            Ref<MovingObject> person = ObjectDefs::sharedObjectDefs()->createMovingObjectOfType(c.type);
            objects->addBoxBodyForSprite(person.get());
            objects->addChild(person.get());
            const CGPoint p{c.x * s, c.y * s};
            person->setSpawnLocation(p);
            person->setPosition(p);
            const float direction = person->moveIntoScreen();
            person->setState(1);
            if (objects->marker()) {
                // Where such a person would have come in: beyond the nearer side edge.
                const CGPoint edge{p.x < w.width / 2 ? -200 * s : w.width + 200 * s, p.y};
                objects->marker()->addMarkerForPosition(edge, direction);
            }
            people[i++] = person.get();
        }
        // Three paths still being drawn, each from its person towards a toilet.
        TargetObjects* toilets = scene->targetObjects();
        for (int k = 0; k < 3; ++k) {
            MovingObject* person = people[k];
            Ref<Path> path = Path::path();
            scene->paths()->addChild(path.get());
            CGPoint from = person->position();
            CGPoint to = from;
            if (toilets && toilets->children() && toilets->children()->count() > unsigned(k))
                to = static_cast<CCNode*>(toilets->children()->objectAtIndex(unsigned(k)))->position();
            for (int j = 1; j <= 12; ++j)
                path->addPoint(CGPoint{from.x + (to.x - from.x) * float(j) / 16,
                                       from.y + (to.y - from.y) * float(j) / 16});
            path->setDrawingEndPoint(
                CGPoint{from.x + (to.x - from.x) * 0.8f, from.y + (to.y - from.y) * 0.8f});
            person->startPathFollow(path.get());
            person->onPathPointAdded();
        }
        // Half a second of play: walks, glows and markers under way.
        frames(30);
        return objects;
    }

private:
    platform::ScopedManualClock clock_;
    std::string root_;
    Ref<AppDelegate> app_;
    bool ready_ = false;
};

HeadlessGame& game() {
    static HeadlessGame instance;
    return instance;
}

void BM_BusiestPlayFrame(benchmark::State& state) {
    HeadlessGame& g = game();
    if (!g.ready() || !g.busiestRun()) {
        state.SkipWithError("the game did not launch headless");
        return;
    }
    CCScheduler::sharedScheduler()->setTimeScale(0);
    for (auto _ : state) {
        g.frames(1);
        glFinish();
    }
    CCScheduler::sharedScheduler()->setTimeScale(1);
    state.counters["persons"] = double(GameScene::instance()->gameObjects()->children()->count());
}
BENCHMARK(BM_BusiestPlayFrame)->Unit(benchmark::kMillisecond);

void BM_PlayTick(benchmark::State& state) {
    HeadlessGame& g = game();
    GameObjects* objects = g.ready() ? g.busiestRun() : nullptr;
    if (!objects) {
        state.SkipWithError("the game did not launch headless");
        return;
    }
    int ticks = 0;
    for (auto _ : state) {
        // The panicking persons would end the run after 130 ticks: build it again first.
        if (++ticks % 100 == 0) {
            state.PauseTiming();
            objects = g.busiestRun();
            state.ResumeTiming();
        }
        objects->update(0.1f);
    }
}
BENCHMARK(BM_PlayTick)->Unit(benchmark::kMicrosecond);

} // namespace
