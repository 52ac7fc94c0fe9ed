// An inline element ("span"); the base of bold, italic and link nodes.
#pragma once

#include "uitoolkit/style/TTStyledElement.h"

class TTStyledInline : public TTStyledElement {};
