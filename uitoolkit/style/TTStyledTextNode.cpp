#include "uitoolkit/style/TTStyledTextNode.h"

bool TTStyledTextNode::initWithText(std::string_view text, TTStyledNode* next) {
    text_ = text;
    return initWithNextSibling(next);
}
