// Italic text ("i").
#pragma once

#include "uitoolkit/style/TTStyledInline.h"

class TTStyledItalicNode : public TTStyledInline {
public:
    // Wraps only the first child's description in slashes; an empty element gives "//".
    std::string description() const override { return "/" + TTStyledInline::description() + "/"; }
};
