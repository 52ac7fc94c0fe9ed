// Small numeric helpers of the engine.
#pragma once

#include <cstdint>

// The smallest power of two not below `x`; a power of two is answered unchanged, 0 gives 0, and values
// above 2^31 wrap to 0.
extern "C" uint32_t ccNextPOT(uint32_t x);
