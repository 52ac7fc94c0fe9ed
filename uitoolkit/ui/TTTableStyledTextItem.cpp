/*
 * Builds styled-text items and archives the document under "text" after the linked item's URL. The
 * margin and padding are not archived.
 */
#include "uitoolkit/ui/TTTableStyledTextItem.h"

platform::Ref<TTTableStyledTextItem> TTTableStyledTextItem::itemWithText(TTStyledText* text,
                                                                         const std::string& URL,
                                                                         const std::string& accessoryURL) {
    auto item = platform::make<TTTableStyledTextItem>();
    item->setText(text);
    item->setURL(URL);
    item->setAccessoryURL(accessoryURL);
    return item;
}

void TTTableStyledTextItem::encodeWithCoder(platform::KeyedArchiver& coder) const {
    TTTableLinkedItem::encodeWithCoder(coder);
    // A null document, or one that does not support Coding, writes no "text" key.
    encodeArchivable(coder, text_.get(), "text");
}

bool TTTableStyledTextItem::initWithCoder(platform::KeyedUnarchiver& coder) {
    if (!TTTableLinkedItem::initWithCoder(coder)) return false;
    // Reads back only an object of class TTStyledText under the same key.
    text_ = coder.decodeObjectOfClass<TTStyledText>("text");
    return true;
}
