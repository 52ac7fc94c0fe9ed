// A message row: title, caption, text, time stamp and the sender's picture.
#pragma once

#include <optional>
#include <string>

#include "platform/foundation/Value.h"
#include "uitoolkit/ui/TTTableTextItem.h"

// A text item whose text is the message body; it adds a title, caption, time stamp and picture
// address, all archived.
class TTTableMessageItem : public TTTableTextItem {
public:
    static platform::Ref<TTTableMessageItem>
    itemWithTitle(const std::string& title, const std::string& caption, const std::string& text,
                  std::optional<platform::Date> timestamp, const std::string& URL = {}) {
        // Same as the six-argument form, with an empty picture address.
        return itemWithTitle(title, caption, text, timestamp, std::string(), URL);
    }
    // Empty strings leave that field unset; a timestamp with no value means the row shows no time.
    static platform::Ref<TTTableMessageItem>
    itemWithTitle(const std::string& title, const std::string& caption, const std::string& text,
                  std::optional<platform::Date> timestamp, const std::string& imageURL,
                  const std::string& URL);

    const std::string& title() const { return title_; }
    void setTitle(const std::string& title) { title_ = title; }
    const std::string& caption() const { return caption_; }
    void setCaption(const std::string& caption) { caption_ = caption; }
    // No value means no time stamp; setObject then never creates the timestamp label for this
    // item.
    const std::optional<platform::Date>& timestamp() const { return timestamp_; }
    void setTimestamp(std::optional<platform::Date> timestamp) { timestamp_ = timestamp; }
    const std::string& imageURL() const { return imageURL_; }
    void setImageURL(const std::string& URL) { imageURL_ = URL; }

    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    bool initWithCoder(platform::KeyedUnarchiver& coder) override;

private:
    std::string title_, caption_, imageURL_;
    std::optional<platform::Date> timestamp_;
};
