// Frames of the game at level 4, 960 × 640 (scale 2). The application is launched as the program does, on
// a bundle the generator draws once, seeded; with a display (Xvfb will do) it runs in a window as the
// program does, and frames are presented there; without one it runs headless.
//
// BM_BusiestPlayFrame: the busiest frame of a run (8 persons walking, three of them panicking with their
// glows, 3 paths being drawn, entry markers, the ducks on their ponds and the score), one display refresh
// with game time held still (scheduler time scale 0), so every frame draws the same scene.
// BM_PlayTick: one 0.1 s tick of the persons layer (person-to-person tests, the physics step, the spawn
// decision) in that scene.
// BM_BusyRunFrame (needs the window): whole frames of a busy run as a player sees them: 12 persons walking
// (the late game's spawning keeps them coming), 6 drawn paths, markers and the score, game time advancing
// one refresh per frame. One iteration is the program's own frame step: window events, a pass of the run
// loop, and the display refresh in which the director ticks the scheduler (the persons' tick with the
// physics step, actions, timers), draws the scene and presents it into the window. The CPU column is the
// whole process's (the rasteriser's threads count); mainCPU is the main thread's alone. When the run
// ends (a crash), it is built again untimed.
// BM_BusyRunFrameParts: the same frames taken apart, each part timed on its own: tick (the scheduler),
// physics (the world step inside the tick, by the physics engine's own clock), draw (the scene drawn and
// GL finished) and present (into the window).
// With PARKDASH_FRAME_DIR set, the busiest frame and a busy-run frame are written there as PNG files.
//
// Log lines of the game go into a capture while these run, so that only the table is printed.
#include <benchmark/benchmark.h>

#include <time.h>

#include <box2d/box2d.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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
#include "game/GameHUD.h"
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
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/gl/DisplayLink.h"
#include "platform/gl/GLES.h"
#include "platform/gl/GLWindow.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageCodec.h"
#include "platform/ui/Screen.h"
#include "platform/ui/WindowHost.h"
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

// Seconds of CPU the calling thread has used.
double threadCPU() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double wallClock() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The process's resident memory in MB, from /proc.
double residentMB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024;
    return 0;
}

// Where a person of the cast stands: points of the 480 × 320 screen.
struct Cast {
    int type;
    float x, y;
};

// The application launched at scale 2 in a temporary home, on a generated bundle, seeded; in a window when
// one opens.
class Game {
public:
    Game() {
        platform::LogCapture quiet;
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
        // As the program does: the window first, so the game's contexts draw where the window shows them.
        const char* display = std::getenv("DISPLAY");
        if (display && *display) host_ = platform::WindowHost::open("Park Dash benchmark");
        app_ = platform::make<AppDelegate>();
        platform::Application::sharedApplication()->setDelegate(app_.get());
        ready_ = platform::Application::sharedApplication()->launch();
        frames(2);
    }
    bool ready() const { return ready_; }
    bool windowed() const { return host_ != nullptr; }

    void frames(int n) {
        for (int i = 0; i < n; ++i)
            frame();
    }
    void frame() {
        clock_.advance(platform::DisplayLink::kRefreshPeriod);
        if (host_)
            host_->runFrame();
        else
            platform::RunLoop::main().runOnce();
    }
    void advanceClock() { clock_.advance(platform::DisplayLink::kRefreshPeriod); }

    // A new run of level 4 with the busiest frame's cast; answers its persons layer.
    GameObjects* busiestRun() {
        static const Cast cast[] = {{0, 60, 160},  {1, 130, 215}, {2, 150, 100}, {3, 110, 290},
                                    {4, 380, 260}, {5, 400, 160}, {0, 440, 110}, {1, 365, 95}};
        return run(cast, 8, 3, 9, 0);
    }

    // A new run of level 4 late in the game (the score keeps new persons coming) with 12 persons, none
    // panicking, 6 of them on drawn paths; answers its persons layer.
    GameObjects* busyRun() {
        static const Cast cast[] = {{0, 60, 160},  {1, 130, 215}, {2, 150, 100}, {0, 110, 290},
                                    {1, 380, 260}, {2, 400, 160}, {0, 440, 110}, {1, 365, 95},
                                    {2, 40, 60},   {0, 250, 40},  {1, 460, 300}, {2, 300, 300}};
        return run(cast, 12, 6, 12, 300);
    }

private:
    // The cast stands on the grass, apart (no crash), off the ponds and the bridge. `paths` persons whose
    // way to the window centre meets no obstacle get a path of `pathPoints` points towards it.
    GameObjects* run(const Cast* cast, int count, int paths, int pathPoints, int score) {
        CCDirector* director = CCDirector::sharedDirector();
        CCScheduler::sharedScheduler()->setTimeScale(1);
        ChooseLevelMenuu::setLevel(4);
        director->replaceScene(GameScene::scene().get());
        frames(2);
        GameScene* scene = GameScene::instance();
        if (!scene || !scene->gameObjects() || !scene->paths()) return nullptr;
        GameHUD::resetScore();
        for (int i = 0; i < score; ++i)
            GameHUD::increaseScore();
        GameObjects* objects = scene->gameObjects();
        const CGSize w = director->winSize();
        const float s = director->contentScaleFactor();
        std::vector<MovingObject*> people;
        for (int i = 0; i < count; ++i) {
            const Cast& c = cast[i];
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
            people.push_back(person.get());
        }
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
        int drawn = 0;
        for (MovingObject* person : people) {
            if (drawn == paths) break;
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
            for (int j = 0; j < pathPoints; ++j)
                path->addPoint(points[size_t(j)]);
            if (pathPoints < 12) path->setDrawingEndPoint(points.back());
            person->startPathFollow(path.get());
            person->onPathPointAdded();
            ++drawn;
        }
        paths_ = drawn;
        // Half a second of play: walks, glows and markers under way.
        frames(30);
        return objects;
    }

public:
    int paths() const { return paths_; }

private:
    platform::ScopedManualClock clock_;
    std::string root_;
    std::unique_ptr<platform::WindowHost> host_;
    Ref<AppDelegate> app_;
    bool ready_ = false;
    int paths_ = 0;
};

// Kept to the end of the process: the GL context it draws with is a per-thread value, gone before
// function-level statics would be destroyed.
Game& game() {
    static Game* instance = new Game;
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

int personCount() {
    GameScene* scene = GameScene::instance();
    if (!scene || !scene->gameObjects() || !scene->gameObjects()->children()) return 0;
    return int(scene->gameObjects()->children()->count());
}

double rasterThreads() {
    const char* threads = std::getenv("LP_NUM_THREADS");
    return threads && *threads ? std::atof(threads) : -1;
}

void BM_BusiestPlayFrame(benchmark::State& state) {
    platform::LogCapture quiet;
    Game& g = game();
    if (!g.ready() || !g.busiestRun()) {
        state.SkipWithError("the game did not launch");
        return;
    }
    CCScheduler::sharedScheduler()->setTimeScale(0);
    for (auto _ : state) {
        g.frames(1);
        glFinish();
    }
    CCScheduler::sharedScheduler()->setTimeScale(1);
    saveFrame("busiest-frame");
    state.counters["persons"] = personCount();
    state.counters["window"] = g.windowed() ? 1 : 0;
}
BENCHMARK(BM_BusiestPlayFrame)->Unit(benchmark::kMillisecond);

void BM_PlayTick(benchmark::State& state) {
    platform::LogCapture quiet;
    Game& g = game();
    GameObjects* objects = g.ready() ? g.busiestRun() : nullptr;
    if (!objects) {
        state.SkipWithError("the game did not launch");
        return;
    }
    // The panicking persons end the run after 130 ticks; the ticks are timed in runs of 100, each on the
    // scene built again untimed, and few enough that the building does not outlast the ticks many times.
    int ticks = 0;
    for (auto _ : state) {
        if (++ticks % 100 == 0) {
            state.PauseTiming();
            objects = g.busiestRun();
            state.ResumeTiming();
        }
        objects->update(0.1f);
    }
}
BENCHMARK(BM_PlayTick)->Unit(benchmark::kMicrosecond)->Iterations(500);

// Rebuilds the busy run, untimed, when it has ended; answers false when it cannot be built.
bool keepBusy(benchmark::State& state, Game& g, int& rebuilds) {
    GameScene* scene = GameScene::instance();
    if (scene && scene->isPlaying() && personCount() >= 12) return true;
    state.PauseTiming();
    const bool built = g.busyRun() != nullptr;
    ++rebuilds;
    state.ResumeTiming();
    return built;
}

bool startBusyRun(benchmark::State& state, Game& g) {
    if (!g.ready()) {
        state.SkipWithError("the game did not launch");
        return false;
    }
    if (!g.windowed()) {
        state.SkipWithError("no window (run under xvfb-run -a)");
        return false;
    }
    if (!g.busyRun()) {
        state.SkipWithError("the busy run could not be built");
        return false;
    }
    return true;
}

void BM_BusyRunFrame(benchmark::State& state) {
    platform::LogCapture quiet;
    Game& g = game();
    if (!startBusyRun(state, g)) return;
    int rebuilds = 0;
    double mainCPU = 0, persons = 0;
    for (auto _ : state) {
        if (!keepBusy(state, g, rebuilds)) break;
        const double t = threadCPU();
        g.frame();
        mainCPU += threadCPU() - t;
        persons += personCount();
        quiet.clear();
    }
    saveFrame("busy-run-frame");
    state.counters["mainCPU_ms"] = benchmark::Counter(mainCPU * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["persons"] = benchmark::Counter(persons, benchmark::Counter::kAvgIterations);
    state.counters["paths"] = g.paths();
    state.counters["rebuilds"] = rebuilds;
    state.counters["lpThreads"] = rasterThreads();
    state.counters["rssMB"] = residentMB();
}
BENCHMARK(BM_BusyRunFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_BusyRunFrameParts(benchmark::State& state) {
    platform::LogCapture quiet;
    Game& g = game();
    if (!startBusyRun(state, g)) return;
    CCDirector* director = CCDirector::sharedDirector();
    int rebuilds = 0;
    struct Part {
        double cpu = 0, wall = 0;
    } tick, draw, present;
    double physics = 0;
    auto timed = [](Part& part, auto&& work) {
        const double c = threadCPU(), w = wallClock();
        work();
        part.cpu += threadCPU() - c;
        part.wall += wallClock() - w;
    };
    for (auto _ : state) {
        if (!keepBusy(state, g, rebuilds)) break;
        g.advanceClock();
        GameScene* scene = GameScene::instance();
        timed(tick,
              [] { CCScheduler::sharedScheduler()->tick(float(platform::DisplayLink::kRefreshPeriod)); });
        if (scene && scene->gameObjects() && scene->gameObjects()->world())
            physics += scene->gameObjects()->world()->GetProfile().step * 1e-3;
        // The director's drawing, step by step, then GL made to finish it.
        timed(draw, [&] {
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            glPushMatrix();
            director->applyOrientation();
            glEnableClientState(GL_VERTEX_ARRAY);
            glEnableClientState(GL_COLOR_ARRAY);
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            glEnable(GL_TEXTURE_2D);
            if (CCScene* running = director->runningScene()) running->visit();
            glDisable(GL_TEXTURE_2D);
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);
            glDisableClientState(GL_COLOR_ARRAY);
            glDisableClientState(GL_VERTEX_ARRAY);
            glPopMatrix();
            glFinish();
        });
        timed(present, [&] { director->openGLView()->swapBuffers(); });
        quiet.clear();
    }
    const auto avg = [](double seconds) {
        return benchmark::Counter(seconds * 1e3, benchmark::Counter::kAvgIterations);
    };
    state.counters["tickCPU_ms"] = avg(tick.cpu);
    state.counters["tickWall_ms"] = avg(tick.wall);
    state.counters["physics_ms"] = avg(physics);
    state.counters["drawCPU_ms"] = avg(draw.cpu);
    state.counters["drawWall_ms"] = avg(draw.wall);
    state.counters["presentCPU_ms"] = avg(present.cpu);
    state.counters["presentWall_ms"] = avg(present.wall);
    state.counters["rebuilds"] = rebuilds;
    state.counters["lpThreads"] = rasterThreads();
}
BENCHMARK(BM_BusyRunFrameParts)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

} // namespace
