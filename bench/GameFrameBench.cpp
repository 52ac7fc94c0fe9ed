// The busiest frame of a run, headless: level 4 at 960 × 640 (scale 2) with 8 persons walking (three of
// them panicking, with their glows), 3 paths being drawn, entry markers, the ducks on their ponds and the
// score display. The application is launched as the program does, on a bundle the generator draws once.
//
// BM_BusiestPlayFrame: one display refresh (the director ticks and draws the scene and GL finishes the
// frame). Game time is held still (scheduler time scale 0), so every frame draws the same scene.
// BM_PlayTick: one 0.1 s tick of the persons layer (person-to-person tests, the physics step, the spawn
// decision); the scene is built again, untimed, before any panic can run out.
// With PARKDASH_FRAME_DIR set, the busiest frame is written there as busiest-frame.png.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/CCDirector.h"
#include "engine/EAGLView.h"
#include "engine/CCScheduler.h"
#include "engine/CCTransition.h"
#include "game/AppDelegate.h"
#include "game/ChooseLevelMenuu.h"
#include "game/GameObjects.h"
#include "game/GamePaths.h"
#include "game/GameScene.h"
#include "game/GameSounds.h"
#include "game/IncomingMarker.h"
#include "game/LevelGeometry.h"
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
#include "platform/ui/ImageCodec.h"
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
        static std::string removed;
        removed = root_;
        std::atexit([] { platform::removeItem(removed); });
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
        // The cast stands on the grass, apart (no crash), off the ponds and the bridge.
        const CGSize w = director->winSize();
        const float s = director->contentScaleFactor();
        struct Cast {
            int type;
            float x, y; // points of the 480 × 320 screen
        } cast[] = {{0, 60, 160},  {1, 130, 215}, {2, 150, 100}, {3, 110, 290},
                    {4, 380, 260}, {5, 400, 160}, {0, 440, 110}, {1, 365, 95}};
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
        // Three paths still being drawn, each from its person half way to the window centre, on persons
        // whose way meets no obstacle.
        const std::vector<game::ObstaclePolygon> obstacles =
            game::LevelGeometry::obstaclePolygonsInPixels(4, s);
        auto clear = [&](CGPoint p) {
            for (const game::ObstaclePolygon& polygon : obstacles) {
                bool in = false;
                for (int a = 0, b = polygon.count - 1; a < polygon.count; b = a++) {
                    const game::LevelPoint u = polygon.vertices[a], v = polygon.vertices[b];
                    if ((u.y > p.y) != (v.y > p.y) && p.x < (v.x - u.x) * (p.y - u.y) / (v.y - u.y) + u.x)
                        in = !in;
                }
                if (in) return false;
            }
            return true;
        };
        int paths = 0;
        for (MovingObject* person : people) {
            if (paths == 3) break;
            const CGPoint from = person->position();
            const CGPoint to{(from.x + w.width / 2) / 2, (from.y + w.height / 2) / 2};
            std::vector<CGPoint> points;
            bool ok = true;
            for (int j = 1; j <= 12; ++j) {
                points.push_back(CGPoint{from.x + (to.x - from.x) * float(j) / 12,
                                         from.y + (to.y - from.y) * float(j) / 12});
                ok = ok && clear(points.back());
            }
            if (!ok) continue;
            Ref<Path> path = Path::path();
            scene->paths()->addChild(path.get());
            for (int j = 0; j < 9; ++j)
                path->addPoint(points[size_t(j)]);
            path->setDrawingEndPoint(points.back());
            person->startPathFollow(path.get());
            person->onPathPointAdded();
            ++paths;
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

// Kept to the end of the process: the GL context it draws with is a per-thread value, gone before
// function-level statics would be destroyed.
HeadlessGame& game() {
    static HeadlessGame* instance = new HeadlessGame;
    return *instance;
}

// The frame drawn last, as <PARKDASH_FRAME_DIR>/<name>.png when that is set (to look at the scene).
void saveFrame(const std::string& name) {
    const char* dir = std::getenv("PARKDASH_FRAME_DIR");
    if (!dir || !*dir) return;
    const platform::PixelBuffer frame = CCDirector::sharedDirector()->openGLView()->layer()->readPixels();
    std::vector<uint8_t> png;
    std::string error;
    if (platform::codec::encodePNG(frame.rgba.data(), frame.width, frame.height, size_t(frame.width) * 4,
                                   platform::ImagePixelFormat::RGBX8, png, error))
        platform::writeFileAtomically(std::string(dir) + "/" + name + ".png", png.data(), png.size());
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
    saveFrame("busiest-frame");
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
