// The game's frame as the player sees it: the GL view with the screen's windows (dialogs, presented
// screens, alerts) laid over it, as the game's window composites them. Main thread only.
#pragma once

#include <string>

#include "platform/gl/GLDrawable.h"
#include "tests/support/game/GameDriver.h"

namespace test {

platform::PixelBuffer screenPixels(const GameDriver& game);
// Saved like GameDriver::savePNG (PARKDASH_FRAME_DIR, or else <build>/frames); answers the path.
std::string saveScreenPNG(const GameDriver& game, const std::string& name);

} // namespace test
