// Shared by the extension tests: a director on a 480 × 320 view running an empty scene, a fresh bundle to
// put generated pictures in, fresh sprite caches, and fingers placed at GL points.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "engine/CCScene.h"
#include "engine/CCSpriteFrameCache.h"
#include "engine/CCTextureCache.h"
#include "engine/CCTouchDispatcher.h"
#include "platform/ui/Window.h"
#include "tests/support/Assertions.h"
#include "tests/support/engine/DirectorFixture.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/TempSandbox.h"
#include "tests/support/TouchDriver.h"

class ExtensionsTest : public test::DirectorFixture {
protected:
    void SetUp() override {
        CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        DirectorFixture::SetUp();
        window = platform::makeView<platform::Window>(platform::makeRect(0, 0, 480, 320));
        window->makeKeyAndVisible();
        scene = CCScene::node();
        director->runWithScene(scene.get());
        refreshes(1);
    }
    void TearDown() override {
        scene = nullptr;
        DirectorFixture::TearDown();
        CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        CCTouchDispatcher::purgeSharedDispatcher();
    }

    // A solid picture in the bundle under `name`.
    std::string addPicture(const std::string& name, int width, int height,
                           fixtures::Rgba8 color = {255, 255, 255, 255}) {
        auto png = fixtures::makePNG(width, height, fixtures::solid(color));
        return sandbox.addBundleFile(name, std::string(png.begin(), png.end()));
    }

    // Fingers at GL points (the view is 480 × 320 points, GL's y goes up).
    static platform::Point screen(CGPoint gl) { return platform::Point{gl.x, 320 - gl.y}; }
    static CCTouchDispatcher* dispatcher() { return CCTouchDispatcher::sharedDispatcher(); }
    void down(CGPoint gl, int finger = 0) {
        platform::Ref<platform::Touch> touch = driver.down(screen(gl), finger);
        dispatcher()->touchesBegan(platform::TouchSet{touch.get()}, nullptr);
    }
    void move(CGPoint gl, int finger = 0) {
        platform::Ref<platform::Touch> touch = driver.move(screen(gl), finger);
        dispatcher()->touchesMoved(platform::TouchSet{touch.get()}, nullptr);
    }
    void up(int finger = 0) {
        platform::Ref<platform::Touch> touch = driver.up(finger);
        dispatcher()->touchesEnded(platform::TouchSet{touch.get()}, nullptr);
    }
    void tap(CGPoint gl) {
        down(gl);
        up();
    }

    fixtures::TempSandbox sandbox;
    platform::Ref<platform::Window> window;
    platform::Ref<CCScene> scene;
    test::TouchDriver driver{clock};
};
