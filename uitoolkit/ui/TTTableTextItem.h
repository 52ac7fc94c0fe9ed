// The text items: a row with a main text, and the field-less kinds that only choose how a cell shows it.
#pragma once

#include <string>

#include "uitoolkit/ui/TTTableItem.h"

// The subclasses below differ from it mainly by type: TTTableTextItemCell picks font, colour and
// alignment by testing which one an item is.
class TTTableTextItem : public TTTableLinkedItem {
public:
    // The URL and accessory URL default to empty strings.
    static platform::Ref<TTTableTextItem> itemWithText(const std::string& text, const std::string& URL = {},
                                                       const std::string& accessoryURL = {}) {
        return makeWithText<TTTableTextItem>(text, URL, accessoryURL);
    }

    const std::string& text() const { return text_; }
    void setText(const std::string& text) { text_ = text; }

    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    bool initWithCoder(platform::KeyedUnarchiver& coder) override;

protected:
    // Builds Self with platform::make and sets the three strings through the setters, so each
    // subclass factory returns its own type; Self must provide setText, setURL and
    // setAccessoryURL.
    template <class Self>
    static platform::Ref<Self> makeWithText(const std::string& text, const std::string& URL,
                                            const std::string& accessoryURL) {
        auto item = platform::make<Self>();
        item->setText(text);
        item->setURL(URL);
        item->setAccessoryURL(accessoryURL);
        return item;
    }

private:
    // Archived under the key "text"; starts empty.
    std::string text_;
};

// The key text shown beside or above `text`.
class TTTableCaptionItem : public TTTableTextItem {
public:
    // The argument order is text, then caption; both are required.
    static platform::Ref<TTTableCaptionItem> itemWithText(const std::string& text, const std::string& caption,
                                                          const std::string& URL = {},
                                                          const std::string& accessoryURL = {}) {
        return makeWithCaption<TTTableCaptionItem>(text, caption, URL, accessoryURL);
    }

    const std::string& caption() const { return caption_; }
    void setCaption(const std::string& caption) { caption_ = caption; }

    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    bool initWithCoder(platform::KeyedUnarchiver& coder) override;

protected:
    // Like makeWithText, then sets the caption; used by the caption item and both of its display
    // variants.
    template <class Self>
    static platform::Ref<Self> makeWithCaption(const std::string& text, const std::string& caption,
                                               const std::string& URL, const std::string& accessoryURL) {
        auto item = makeWithText<Self>(text, URL, accessoryURL);
        item->setCaption(caption);
        return item;
    }

private:
    // Archived under "caption", after the parent's fields.
    std::string caption_;
};

// The caption on the right.
class TTTableRightCaptionItem : public TTTableCaptionItem {
public:
    static platform::Ref<TTTableRightCaptionItem> itemWithText(const std::string& text,
                                                               const std::string& caption,
                                                               const std::string& URL = {},
                                                               const std::string& accessoryURL = {}) {
        return makeWithCaption<TTTableRightCaptionItem>(text, caption, URL, accessoryURL);
    }
};

// The caption in small type under the text.
class TTTableSubtextItem : public TTTableCaptionItem {
public:
    static platform::Ref<TTTableSubtextItem> itemWithText(const std::string& text, const std::string& caption,
                                                          const std::string& URL = {},
                                                          const std::string& accessoryURL = {}) {
        return makeWithCaption<TTTableSubtextItem>(text, caption, URL, accessoryURL);
    }
};

// A row drawn as a centred button text.
class TTTableButton : public TTTableTextItem {
public:
    // TTTableTextItemCell centres it in the button font and link colour, removes the accessory and
    // uses the cell selection style.
    static platform::Ref<TTTableButton> itemWithText(const std::string& text, const std::string& URL = {},
                                                     const std::string& accessoryURL = {}) {
        return makeWithText<TTTableButton>(text, URL, accessoryURL);
    }
};

// A row drawn in the link colour.
class TTTableLink : public TTTableTextItem {
public:
    // Link colour in the table font, left-aligned.
    static platform::Ref<TTTableLink> itemWithText(const std::string& text, const std::string& URL = {},
                                                   const std::string& accessoryURL = {}) {
        return makeWithText<TTTableLink>(text, URL, accessoryURL);
    }
};

// A centred summary text.
class TTTableSummaryItem : public TTTableTextItem {
public:
    // Summary font and sub-text colour, centred.
    static platform::Ref<TTTableSummaryItem>
    itemWithText(const std::string& text, const std::string& URL = {}, const std::string& accessoryURL = {}) {
        return makeWithText<TTTableSummaryItem>(text, URL, accessoryURL);
    }
};

// Text in the style sheet's plain font, over as many lines as it needs.
class TTTableLongTextItem : public TTTableTextItem {
public:
    // Measured and drawn in the sheet's plain font and wrapped with no line limit; the measured
    // height is capped at 2000.
    static platform::Ref<TTTableLongTextItem>
    itemWithText(const std::string& text, const std::string& URL = {}, const std::string& accessoryURL = {}) {
        return makeWithText<TTTableLongTextItem>(text, URL, accessoryURL);
    }
};

// Text in the plain font and the sheet's sub-text colour.
class TTTableGrayTextItem : public TTTableTextItem {
public:
    // Also measured in the plain font.
    static platform::Ref<TTTableGrayTextItem>
    itemWithText(const std::string& text, const std::string& URL = {}, const std::string& accessoryURL = {}) {
        return makeWithText<TTTableGrayTextItem>(text, URL, accessoryURL);
    }
};
