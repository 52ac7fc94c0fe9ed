// Menu tests: the generated bundle under a director, a recording sound player, fresh user defaults, and
// helpers to launch the application delegate, wait out a fade, find the running screen and touch GL
// points through the window as a player would.
#pragma once

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/CCTransition.h"
#include "game/AppDelegate.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Screen.h"
#include "tests/game/GameTesting.h"
#include "tests/game/GeneratedBundle.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/TouchDriver.h"

namespace test {

struct SoundLog : GameSoundsPlayer {
    std::vector<std::string> effects, music;
    std::vector<uint32_t> stopped;
    bool playing = false;
    float musicVolume = 0.5f, fxVolume = 0.5f;
    uint32_t lastId = 0;

    uint32_t playEffect(const std::string& file) override {
        effects.push_back(file);
        return ++lastId;
    }
    void stopEffect(uint32_t id) override { stopped.push_back(id); }
    void preloadEffect(const std::string&) override {}
    void preloadBackgroundMusic(const std::string&) override {}
    void playBackgroundMusic(const std::string& file) override {
        music.push_back("play " + file);
        playing = true;
    }
    void stopBackgroundMusic() override {
        music.push_back("stop");
        playing = false;
    }
    void pauseBackgroundMusic() override { music.push_back("pause"); }
    void resumeBackgroundMusic() override { music.push_back("resume"); }
    bool isBackgroundMusicPlaying() override { return playing; }
    float backgroundMusicVolume() override { return musicVolume; }
    void setBackgroundMusicVolume(float v) override { musicVolume = v; }
    float effectsVolume() override { return fxVolume; }
    void setEffectsVolume(float v) override { fxVolume = v; }

    int buttonSounds() const {
        return int(std::count(effects.begin(), effects.end(), "pushbuttonsound.mp3"));
    }
};

class MenuFixture : public GeneratedBundleFixture {
protected:
    void SetUp() override {
        GeneratedBundleFixture::SetUp();
        GameTesting::resetGameState();
        platform::UserDefaults::resetStandardUserDefaults();
        GameSounds::setPlayer(sounds);
    }
    void TearDown() override {
        platform::Application::sharedApplication()->setDelegate(nullptr);
        view = nullptr;
        app = nullptr; // releases the director it made
        director = nullptr;
        GameTesting::resetGameState();
        platform::UserDefaults::resetStandardUserDefaults();
        platform::Screen::resetMainScreen();
        GeneratedBundleFixture::TearDown();
    }

    // Launches the game as the program does, on a screen of the given scale.
    void launch(float screenScale = 1) {
        CCDirector::purgeSharedDirector();
        view = nullptr;
        purgeCaches();
        platform::Screen::mainScreen()->setScale(screenScale);
        app = platform::make<AppDelegate>();
        platform::Application::sharedApplication()->setDelegate(app.get());
        ASSERT_TRUE(platform::Application::sharedApplication()->launch());
        director = CCDirector::sharedDirector();
        view.reset(director->openGLView());
        refreshes(2);
    }

    // Runs `scene` at once (no transition) and draws a frame.
    void show(platform::Ref<CCScene> scene) {
        ASSERT_TRUE(scene);
        if (director->runningScene())
            director->replaceScene(scene.get());
        else
            director->runWithScene(scene.get());
        refreshes(2);
    }

    // Past a 1 s fade and the frame that follows it.
    void afterFade() { refreshes(70); }

    // The running screen's layer when it is a T, else null.
    template <class T> T* screen() const {
        CCScene* scene = director->runningScene();
        if (!scene || dynamic_cast<CCTransitionScene*>(scene) || !scene->children() ||
            scene->children()->count() == 0)
            return nullptr;
        return dynamic_cast<T*>(scene->children()->objectAtIndex(0));
    }

    // A tap at a GL pixel of the window.
    void tapGL(CGPoint gl) {
        float s = director->contentScaleFactor();
        touches.tap(platform::Point{gl.x / s, (director->winSize().height - gl.y) / s});
        refreshes(1);
    }
    void dragGL(CGPoint from, CGPoint to) {
        float s = director->contentScaleFactor();
        float h = director->winSize().height;
        touches.drag(platform::Point{from.x / s, (h - from.y) / s},
                     platform::Point{to.x / s, (h - to.y) / s});
        refreshes(1);
    }

    // The last frame as <PARKDASH_FRAME_DIR>/<name>.png, when that variable is set (to look at a screen).
    void saveFrame(const std::string& name) const {
        const char* dir = std::getenv("PARKDASH_FRAME_DIR");
        platform::PixelBuffer frame = pixels();
        if (!dir || !*dir || frame.empty()) return;
        auto png = fixtures::makePNG(frame.width, frame.height, [&](int x, int y, int, int) {
            platform::PixelBuffer::RGBA c = frame.at(x, y);
            return fixtures::Rgba8{c.r, c.g, c.b, 255};
        });
        std::ofstream(std::string(dir) + "/" + name + ".png", std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }

    platform::Ref<SoundLog> sounds = platform::make<SoundLog>();
    platform::Ref<AppDelegate> app;
    TouchDriver touches{clock};
};

} // namespace test
