// A row with a text and a picture drawn through a style: on the left, or on the right.
#pragma once

#include <string>

#include "platform/ui/Image.h"
#include "uitoolkit/style/TTStyle.h"
#include "uitoolkit/ui/TTTableTextItem.h"

// An item that adds a picture address, a default image and a picture style to a text item; only
// the address is archived.
class TTTableImageItem : public TTTableTextItem {
public:
    // No default image and no style; the row's URL is empty unless given.
    static platform::Ref<TTTableImageItem> itemWithText(const std::string& text, const std::string& imageURL,
                                                        const std::string& URL = {}) {
        return makeWithImage<TTTableImageItem>(text, imageURL, nullptr, nullptr, URL);
    }
    static platform::Ref<TTTableImageItem> itemWithText(const std::string& text, const std::string& imageURL,
                                                        platform::Image* defaultImage,
                                                        const std::string& URL) {
        return makeWithImage<TTTableImageItem>(text, imageURL, defaultImage, nullptr, URL);
    }
    static platform::Ref<TTTableImageItem> itemWithText(const std::string& text, const std::string& imageURL,
                                                        platform::Image* defaultImage, TTStyle* imageStyle,
                                                        const std::string& URL) {
        return makeWithImage<TTTableImageItem>(text, imageURL, defaultImage, imageStyle, URL);
    }

    const std::string& imageURL() const { return imageURL_; }
    void setImageURL(const std::string& URL) { imageURL_ = URL; }
    // Shown until the picture has loaded; not archived.
    platform::Image* defaultImage() const { return defaultImage_.get(); }
    void setDefaultImage(platform::Image* image) { defaultImage_.reset(image); }
    // Draws the picture; not archived.
    TTStyle* imageStyle() const { return imageStyle_.get(); }
    void setImageStyle(TTStyle* style) { imageStyle_.reset(style); }

    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    bool initWithCoder(platform::KeyedUnarchiver& coder) override;

protected:
    // Shared by every constructor here and in the subclass, so each returns an object of the class
    // passed as Self. It first builds the text item with the text, the URL and an empty third
    // argument, then sets the three picture fields exactly as passed, null pointers included.
    template <class Self>
    static platform::Ref<Self> makeWithImage(const std::string& text, const std::string& imageURL,
                                             platform::Image* defaultImage, TTStyle* imageStyle,
                                             const std::string& URL) {
        auto item = makeWithText<Self>(text, URL, {});
        item->setImageURL(imageURL);
        item->setDefaultImage(defaultImage);
        item->setImageStyle(imageStyle);
        return item;
    }

private:
    // Empty means no picture address, and then encodeText writes no "imageURL" key.
    std::string imageURL_;
    platform::Ref<platform::Image> defaultImage_;
    platform::Ref<TTStyle> imageStyle_;
};

// Has the same fields and archiving as the image item; only the class differs, and a data source
// picks the cell for a row by the item's class.
class TTTableRightImageItem : public TTTableImageItem {
public:
    static platform::Ref<TTTableRightImageItem>
    itemWithText(const std::string& text, const std::string& imageURL, const std::string& URL = {}) {
        // Passing this class to makeWithImage makes the result a right-image item rather than a
        // TTTableImageItem.
        return makeWithImage<TTTableRightImageItem>(text, imageURL, nullptr, nullptr, URL);
    }
    static platform::Ref<TTTableRightImageItem> itemWithText(const std::string& text,
                                                             const std::string& imageURL,
                                                             platform::Image* defaultImage,
                                                             const std::string& URL) {
        return makeWithImage<TTTableRightImageItem>(text, imageURL, defaultImage, nullptr, URL);
    }
    static platform::Ref<TTTableRightImageItem> itemWithText(const std::string& text,
                                                             const std::string& imageURL,
                                                             platform::Image* defaultImage,
                                                             TTStyle* imageStyle, const std::string& URL) {
        return makeWithImage<TTTableRightImageItem>(text, imageURL, defaultImage, imageStyle, URL);
    }
};
