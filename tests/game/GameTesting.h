// Helpers for the game's tests: a play scene holding only the layers a test gives, a level's statistics file
// left by an earlier launch, and a guard that puts every process-wide value of the game back as at launch
// (before and after the test).
#pragma once

#include <stdexcept>
#include <string>

#include "game/BackgroundObjects.h"
#include "game/AboutTamblewickController.h"
#include "game/ChooseLevelMenuu.h"
#include "game/GameConfig.h"
#include "game/GameHUD.h"
#include "game/GameObjects.h"
#include "game/GamePaths.h"
#include "game/ObjectDefs.h"
#include "game/GameRandom.h"
#include "game/GameScene.h"
#include "game/GameSounds.h"
#include "game/ServiceSeams.h"
#include "game/TargetObjects.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/Paths.h"
#include "tests/support/game/ShareServices.h"

struct GameTesting {
    struct Layers {
        GameHUD* hud = nullptr;
        TargetObjects* targetObjects = nullptr;
        GamePaths* paths = nullptr;
        GameObjects* objects = nullptr;
        BackgroundObjects* backgroundObjects = nullptr;
    };
    // A play scene (initialised as a layer, the current instance) holding the given layers at their z.
    static platform::Ref<GameScene> sceneWith(const Layers& layers) {
        auto scene = platform::make<GameScene>();
        if (!scene->init()) return nullptr;
        if (layers.hud) {
            scene->hud_ = layers.hud;
            scene->addChild(layers.hud, 10, -1);
        }
        if (layers.targetObjects) {
            scene->targetObjects_ = layers.targetObjects;
            scene->addChild(layers.targetObjects, 5, -1);
        }
        if (layers.paths) {
            scene->paths_ = layers.paths;
            scene->addChild(layers.paths, 6, -1);
        }
        if (layers.backgroundObjects) {
            scene->backgroundObjects_ = layers.backgroundObjects;
            scene->addChild(layers.backgroundObjects, 2, -1);
        }
        if (layers.objects) {
            scene->objects_ = layers.objects;
            scene->addChild(layers.objects, 8, -1);
        }
        return scene;
    }

    // The current level's statistics file as an earlier launch left it (average 0), read as the level
    // screen reads it.
    static void loadStatistics(uint32_t best, uint32_t runs, uint32_t loads) {
        platform::KeyedArchiver archive;
        archive.encodeInt(best, "bestScore");
        archive.encodeInt(runs, "runsPlayed");
        archive.encodeInt(0, "avgLoads");
        archive.encodeInt(loads, "loadsCompleted");
        const std::string path = GameHUD::getScoresFile();
        if (!platform::createDirectory(platform::stringByDeletingLastPathComponent(path)) ||
            !platform::writeFileAtomically(path, archive.finishEncoding()))
            throw std::runtime_error("cannot write " + path);
        GameHUD::forceScoresReload();
        GameHUD::loadBestScore();
    }

    static void resetGameState() {
        ChooseLevelMenuu::resetLevel();
        GameHUD::resetStatistics();
        GameSounds::reset();
        GameRandom::reset();
        game::resetServiceSeams();
        test::resetShareServices();
        ObjectDefs::reset();
        GameConfig::reset();
        AboutTamblewickController::close();
    }
};

// Resets the game's process-wide values when made and when gone.
struct GameStateGuard {
    GameStateGuard() { GameTesting::resetGameState(); }
    ~GameStateGuard() { GameTesting::resetGameState(); }
};
