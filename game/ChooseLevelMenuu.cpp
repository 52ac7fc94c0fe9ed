#include "game/ChooseLevelMenuu.h"

#include "game/GameHUD.h"

namespace {
int gLevel = 0;
}

int ChooseLevelMenuu::getLevel() {
    return gLevel == 0 ? 1 : gLevel;
}

void ChooseLevelMenuu::setLevel(int level) {
    if (level == gLevel) return;
    GameHUD::forceScoresReload();
    gLevel = level;
}

void ChooseLevelMenuu::resetLevel() {
    gLevel = 0;
}
