// Bold text ("b").
#pragma once

#include "uitoolkit/style/TTStyledInline.h"

class TTStyledBoldNode : public TTStyledInline {
public:
    // Wraps the inline description in asterisks: "word" becomes "*word*".
    std::string description() const override { return "*" + TTStyledInline::description() + "*"; }
};
