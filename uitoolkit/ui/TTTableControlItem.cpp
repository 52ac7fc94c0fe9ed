/*
 * Builds and archives caption-with-control rows and caption-with-view rows. Each encodes the base
 * item first, then its caption and its control or view under fixed keys. Decoding reads them back
 * under the same keys, so the key strings must match on both sides.
 */
#include "uitoolkit/ui/TTTableControlItem.h"

platform::Ref<TTTableControlItem> TTTableControlItem::itemWithCaption(const std::string& caption,
                                                                      platform::Control* control) {
    auto item = platform::make<TTTableControlItem>();
    item->setCaption(caption);
    item->setControl(control);
    return item;
}

void TTTableControlItem::encodeWithCoder(platform::KeyedArchiver& coder) const {
    TTTableItem::encodeWithCoder(coder);
    // The control is written through encodeArchivable, which per the item's contract stores it
    // only if it can be archived.
    encodeText(coder, caption_, "caption");
    encodeArchivable(coder, control_.get(), "control");
}

bool TTTableControlItem::initWithCoder(platform::KeyedUnarchiver& coder) {
    // A failed base decode stops before any field is read.
    if (!TTTableItem::initWithCoder(coder)) return false;
    caption_ = decodeText(coder, "caption");
    control_ = coder.decodeObjectOfClass<platform::Control>("control");
    return true;
}

platform::Ref<TTTableViewItem> TTTableViewItem::itemWithCaption(const std::string& caption,
                                                                platform::View* view) {
    auto item = platform::make<TTTableViewItem>();
    item->setCaption(caption);
    item->setView(view);
    return item;
}

void TTTableViewItem::encodeWithCoder(platform::KeyedArchiver& coder) const {
    TTTableItem::encodeWithCoder(coder);
    encodeText(coder, caption_, "caption");
    encodeArchivable(coder, view_.get(), "view");
}

bool TTTableViewItem::initWithCoder(platform::KeyedUnarchiver& coder) {
    if (!TTTableItem::initWithCoder(coder)) return false;
    caption_ = decodeText(coder, "caption");
    view_ = coder.decodeObjectOfClass<platform::View>("view");
    return true;
}
