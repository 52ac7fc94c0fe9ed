/*
 * Archives the subtitle and then the picture address after the text item's fields, each only when
 * non-empty, and reads them back in the same order.
 */
#include "uitoolkit/ui/TTTableSubtitleItem.h"

void TTTableSubtitleItem::encodeWithCoder(platform::KeyedArchiver& coder) const {
    TTTableTextItem::encodeWithCoder(coder);
    encodeText(coder, subtitle_, "subtitle");
    encodeText(coder, imageURL_, "imageURL");
}

bool TTTableSubtitleItem::initWithCoder(platform::KeyedUnarchiver& coder) {
    if (!TTTableTextItem::initWithCoder(coder)) return false;
    subtitle_ = decodeText(coder, "subtitle");
    imageURL_ = decodeText(coder, "imageURL");
    return true;
}
