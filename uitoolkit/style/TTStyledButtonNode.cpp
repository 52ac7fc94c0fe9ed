/*
 * Button nodes set their URL only after the base initializer succeeds, so a failed base init
 * leaves the URL unset. Archiving writes the inline block's part first and then the URL, and only
 * when it is non-empty. Decoding reads the URL back after the base part, whether or not it was
 * written.
 */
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

void TTStyledButtonNode::encodeWithCoder(platform::KeyedArchiver& coder) const {
    TTStyledInlineBlock::encodeWithCoder(coder);
    if (!URL_.empty()) coder.encodeValue(platform::Value(URL_), "URL");
}

bool TTStyledButtonNode::initWithCoder(platform::KeyedUnarchiver& coder) {
    if (!TTStyledInlineBlock::initWithCoder(coder)) return false;
    URL_ = coder.decodeValue("URL").stringValue();
    return true;
}
