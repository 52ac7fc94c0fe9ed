/*
 * Archives the text and caption fields under the keys "text" and "caption", each class writing or
 * reading its parent's fields first. A failed parent decode returns false before this class's own
 * field is read.
 */
#include "uitoolkit/ui/TTTableTextItem.h"

void TTTableTextItem::encodeWithCoder(platform::KeyedArchiver& coder) const {
    TTTableLinkedItem::encodeWithCoder(coder);
    encodeText(coder, text_, "text");
}

bool TTTableTextItem::initWithCoder(platform::KeyedUnarchiver& coder) {
    if (!TTTableLinkedItem::initWithCoder(coder)) return false;
    text_ = decodeText(coder, "text");
    return true;
}

void TTTableCaptionItem::encodeWithCoder(platform::KeyedArchiver& coder) const {
    TTTableTextItem::encodeWithCoder(coder);
    encodeText(coder, caption_, "caption");
}

bool TTTableCaptionItem::initWithCoder(platform::KeyedUnarchiver& coder) {
    if (!TTTableTextItem::initWithCoder(coder)) return false;
    caption_ = decodeText(coder, "caption");
    return true;
}
