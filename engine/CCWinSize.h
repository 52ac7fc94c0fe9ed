// The window size in GL pixels, for the few engine parts that need it but must not depend on the
// director. The director installs its answer when it is made; until then (and in tests that install
// their own) the size is what the installed function answers, or zero when none is installed.
// Main thread only.
#pragma once

#include "engine/ccTypes.h"

using CCWinSizeFunction = CGSize (*)();

// Null removes the installed function.
void ccSetWinSizeFunction(CCWinSizeFunction function);
CGSize ccWinSize();
