/*
 * Archives the picture address under "imageURL" after the text item's fields; the default image
 * and style are not written.
 */
#include "uitoolkit/ui/TTTableImageItem.h"

void TTTableImageItem::encodeWithCoder(platform::KeyedArchiver& coder) const {
    TTTableTextItem::encodeWithCoder(coder);
    encodeText(coder, imageURL_, "imageURL");
}

bool TTTableImageItem::initWithCoder(platform::KeyedUnarchiver& coder) {
    if (!TTTableTextItem::initWithCoder(coder)) return false;
    imageURL_ = decodeText(coder, "imageURL");
    return true;
}
