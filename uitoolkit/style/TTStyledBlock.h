// A block element ("div", "p"): it starts and ends its own lines.
#pragma once

#include "uitoolkit/style/TTStyledElement.h"

class TTStyledBlock : public TTStyledElement {};
