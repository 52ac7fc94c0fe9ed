// The score file from untrusted bytes: the statistics are read, or reset with a log line, never a crash.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzSupport.h"
#include "game/GameHUD.h"
#include "platform/foundation/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::folder(); // the sandbox home, before the first path is asked for
    platform::LogCapture quiet;
    GameHUD::resetStatistics();
    if (!platform::writeFileAtomically(GameHUD::getScoresFile(), data, size)) return 0;
    GameHUD::loadBestScore();
    (void)GameHUD::bestScore();
    GameHUD::resetStatistics();
    return 0;
}
