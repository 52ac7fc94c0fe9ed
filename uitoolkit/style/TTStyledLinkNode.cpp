#include "uitoolkit/style/TTStyledLinkNode.h"

bool TTStyledLinkNode::initWithURL(std::string_view url, TTStyledNode* next) {
    if (!initWithNextSibling(next)) return false;
    setURL(url);
    return true;
}

bool TTStyledLinkNode::initWithText(std::string_view text, std::string_view url, TTStyledNode* next) {
    if (!TTStyledInline::initWithText(text, next)) return false;
    setURL(url);
    return true;
}
