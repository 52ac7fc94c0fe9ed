// A line break ("br", or a line break of plain text when those are parsed).
#pragma once

#include "uitoolkit/style/TTStyledBlock.h"

class TTStyledLineBreakNode : public TTStyledBlock {};
