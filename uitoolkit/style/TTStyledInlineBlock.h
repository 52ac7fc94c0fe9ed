// An element laid out in the line but boxed as a whole; the base of buttons.
#pragma once

#include "uitoolkit/style/TTStyledElement.h"

class TTStyledInlineBlock : public TTStyledElement {};
