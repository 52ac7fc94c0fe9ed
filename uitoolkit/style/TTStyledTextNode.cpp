/*
 * Initialises a text node with its run and next sibling, and archives the run under "text" after
 * the base node's own fields; an empty run writes no "text" key.
 */
#include "uitoolkit/style/TTStyledTextNode.h"

bool TTStyledTextNode::initWithText(std::string_view text, TTStyledNode* next) {
    text_ = text;
    return initWithNextSibling(next);
}

void TTStyledTextNode::encodeWithCoder(platform::KeyedArchiver& coder) const {
    TTStyledNode::encodeWithCoder(coder);
    if (!text_.empty()) coder.encodeValue(platform::Value(text_), "text");
}

bool TTStyledTextNode::initWithCoder(platform::KeyedUnarchiver& coder) {
    if (!TTStyledNode::initWithCoder(coder)) return false;
    text_ = coder.decodeValue("text").stringValue();
    return true;
}
