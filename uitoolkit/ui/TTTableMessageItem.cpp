/*
 * Builds message items and archives the title, caption, time stamp and picture address after the
 * text item's fields, each only when it is set. Decoding reads them back in the same order.
 */
#include "uitoolkit/ui/TTTableMessageItem.h"

platform::Ref<TTTableMessageItem>
TTTableMessageItem::itemWithTitle(const std::string& title, const std::string& caption,
                                  const std::string& text, std::optional<platform::Date> timestamp,
                                  const std::string& imageURL, const std::string& URL) {
    // The message body becomes the text item's text, and URL is the link for the row.
    auto item = makeWithText<TTTableMessageItem>(text, URL, {});
    item->setTitle(title);
    item->setCaption(caption);
    item->setTimestamp(timestamp);
    item->setImageURL(imageURL);
    return item;
}

void TTTableMessageItem::encodeWithCoder(platform::KeyedArchiver& coder) const {
    TTTableTextItem::encodeWithCoder(coder);
    encodeText(coder, title_, "title");
    encodeText(coder, caption_, "caption");
    // The time stamp is written as a date Value only when present.
    if (timestamp_) coder.encodeValue(platform::Value(*timestamp_), "timestamp");
    encodeText(coder, imageURL_, "imageURL");
}

bool TTTableMessageItem::initWithCoder(platform::KeyedUnarchiver& coder) {
    if (!TTTableTextItem::initWithCoder(coder)) return false;
    title_ = decodeText(coder, "title");
    caption_ = decodeText(coder, "caption");
    const platform::Value timestamp = coder.decodeValue("timestamp");
    // Cleared first, so a missing or non-date "timestamp" leaves the item with no time stamp
    // rather than an earlier value.
    timestamp_.reset();
    if (timestamp.isDate()) timestamp_ = platform::Date{timestamp.dateValue()};
    imageURL_ = decodeText(coder, "imageURL");
    return true;
}
