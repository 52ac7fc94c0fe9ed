// Every sound the game plays, synthesised: short effects and the songs as short loops. MP3 files are
// encoded through libsndfile, the touch sound is a 16-bit WAV. Fixed seeds keep the bytes the same on
// every run.
#pragma once

#include "tools/assetgen/images/Output.h"

namespace assetgen {

void writeSounds(Output& out);

} // namespace assetgen
