// A row with a text, a subtitle and a picture; and the row that loads a model's next page.
#pragma once

#include <string>

#include "platform/ui/Image.h"
#include "uitoolkit/network/TTModel.h"
#include "uitoolkit/ui/TTTableTextItem.h"

class TTTableSubtitleItem : public TTTableTextItem {
public:
    // Text-only form: no picture and no default image; the URL and accessory URL default to empty
    // strings.
    static platform::Ref<TTTableSubtitleItem> itemWithText(const std::string& text,
                                                           const std::string& subtitle,
                                                           const std::string& URL = {},
                                                           const std::string& accessoryURL = {}) {
        return makeWithSubtitle<TTTableSubtitleItem>(text, subtitle, {}, nullptr, URL, accessoryURL);
    }
    // Picture form; defaultImage may be null, as the other factories pass.
    static platform::Ref<TTTableSubtitleItem>
    itemWithText(const std::string& text, const std::string& subtitle, const std::string& imageURL,
                 platform::Image* defaultImage, const std::string& URL = {},
                 const std::string& accessoryURL = {}) {
        return makeWithSubtitle<TTTableSubtitleItem>(text, subtitle, imageURL, defaultImage, URL,
                                                     accessoryURL);
    }
    // The text, subtitle, picture and URL form (its plain overload would take the accessory URL).
    static platform::Ref<TTTableSubtitleItem> itemWithTextImageURL(const std::string& text,
                                                                   const std::string& subtitle,
                                                                   const std::string& imageURL,
                                                                   const std::string& URL) {
        return makeWithSubtitle<TTTableSubtitleItem>(text, subtitle, imageURL, nullptr, URL, {});
    }

    const std::string& subtitle() const { return subtitle_; }
    void setSubtitle(const std::string& subtitle) { subtitle_ = subtitle; }
    // Address of the row's picture.
    const std::string& imageURL() const { return imageURL_; }
    void setImageURL(const std::string& URL) { imageURL_ = URL; }
    // Shown until the picture has loaded; not archived.
    platform::Image* defaultImage() const { return defaultImage_.get(); }
    // Stored in a platform::Ref through reset; passing null clears it.
    void setDefaultImage(platform::Image* image) { defaultImage_.reset(image); }

    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    bool initWithCoder(platform::KeyedUnarchiver& coder) override;

protected:
    // Shared by both classes so that each factory returns its own type: makeWithText builds Self
    // and sets text, URL and accessory URL, then the subtitle fields are set. Self must derive
    // from TTTableSubtitleItem.
    template <class Self>
    static platform::Ref<Self> makeWithSubtitle(const std::string& text, const std::string& subtitle,
                                                const std::string& imageURL, platform::Image* defaultImage,
                                                const std::string& URL, const std::string& accessoryURL) {
        auto item = makeWithText<Self>(text, URL, accessoryURL);
        item->setSubtitle(subtitle);
        item->setImageURL(imageURL);
        item->setDefaultImage(defaultImage);
        return item;
    }

private:
    // Empty strings mean no subtitle and no picture: TTTableSubtitleItemCell then sizes and lays
    // out a one-line row and, without a default image, makes no picture view.
    std::string subtitle_, imageURL_;
    platform::Ref<platform::Image> defaultImage_;
};

// The row at the end of a page: selecting it loads the model's next page. Neither `model` nor `isLoading`
// is archived.
class TTTableMoreButton : public TTTableSubtitleItem {
public:
    // The same three factory forms as the parent, building a TTTableMoreButton so that the model
    // and loading state can be set on the result.
    static platform::Ref<TTTableMoreButton> itemWithText(const std::string& text, const std::string& subtitle,
                                                         const std::string& URL = {},
                                                         const std::string& accessoryURL = {}) {
        return makeWithSubtitle<TTTableMoreButton>(text, subtitle, {}, nullptr, URL, accessoryURL);
    }
    static platform::Ref<TTTableMoreButton> itemWithText(const std::string& text, const std::string& subtitle,
                                                         const std::string& imageURL,
                                                         platform::Image* defaultImage,
                                                         const std::string& URL = {},
                                                         const std::string& accessoryURL = {}) {
        return makeWithSubtitle<TTTableMoreButton>(text, subtitle, imageURL, defaultImage, URL, accessoryURL);
    }
    static platform::Ref<TTTableMoreButton> itemWithTextImageURL(const std::string& text,
                                                                 const std::string& subtitle,
                                                                 const std::string& imageURL,
                                                                 const std::string& URL) {
        return makeWithSubtitle<TTTableMoreButton>(text, subtitle, imageURL, nullptr, URL, {});
    }

    // The model whose next page the row loads (held).
    TTModel* model() const { return model_.get(); }
    // Held in a platform::Ref; null leaves the row with no model.
    void setModel(TTModel* model) { model_.reset(model); }
    // The row shows a spinning indicator.
    bool isLoading() const { return isLoading_; }
    // TTTableMoreButtonCell reads this only in setObject, to start or stop its indicator.
    void setIsLoading(bool loading) { isLoading_ = loading; }

private:
    platform::Ref<TTModel> model_;
    // Starts false, so a new row shows no indicator.
    bool isLoading_ = false;
};
