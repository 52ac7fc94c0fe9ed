#include "uitoolkit/style/TTStyledButtonNode.h"

bool TTStyledButtonNode::initWithURL(std::string_view url, TTStyledNode* next) {
    if (!initWithNextSibling(next)) return false;
    setURL(url);
    return true;
}

bool TTStyledButtonNode::initWithText(std::string_view text, std::string_view url, TTStyledNode* next) {
    if (!TTStyledInlineBlock::initWithText(text, next)) return false;
    setURL(url);
    return true;
}
