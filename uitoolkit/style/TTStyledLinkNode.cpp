/*
 * Sets up a link node from a URL alone or from text plus a URL, and archives the URL under "URL"
 * after the inline fields, writing nothing for an empty URL.
 */
#include "uitoolkit/style/TTStyledLinkNode.h"

// The node gets only a next sibling and a URL; any text comes from elsewhere.
bool TTStyledLinkNode::initWithURL(std::string_view url, TTStyledNode* next) {
    if (!initWithNextSibling(next)) return false;
    setURL(url);
    return true;
}

// Text goes through the inline base, which also links `next`.
bool TTStyledLinkNode::initWithText(std::string_view text, std::string_view url, TTStyledNode* next) {
    if (!TTStyledInline::initWithText(text, next)) return false;
    setURL(url);
    return true;
}

void TTStyledLinkNode::encodeWithCoder(platform::KeyedArchiver& coder) const {
    TTStyledInline::encodeWithCoder(coder);
    if (!URL_.empty()) coder.encodeValue(platform::Value(URL_), "URL");
}

bool TTStyledLinkNode::initWithCoder(platform::KeyedUnarchiver& coder) {
    if (!TTStyledInline::initWithCoder(coder)) return false;
    URL_ = coder.decodeValue("URL").stringValue();
    return true;
}
