/*
 * Keeps one installed size function; ccWinSize calls it, or answers zero when none is set.
 */
#include "engine/CCWinSize.h"

namespace {
CCWinSizeFunction winSizeFunction = nullptr;
} // namespace

void ccSetWinSizeFunction(CCWinSizeFunction function) {
    winSizeFunction = function;
}

CGSize ccWinSize() {
    return winSizeFunction ? winSizeFunction() : CGSizeZero;
}
