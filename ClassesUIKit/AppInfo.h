// One application of the more-apps feed. Main thread (made on it by the feed parser).
#pragma once

#include <optional>
#include <string>

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

class AppInfo : public platform::Object {
public:
    // `iconPath` (feed text) is kept as a path inside the application bundle; empty: no icon path.
    bool initWithData(const std::string& title, const std::string& released, const std::string& category,
                      const std::string& iconPath, const std::string& storeUrl);

    // The bytes of the file at the icon path; none when there is no path, no such file, or the path would
    // leave the bundle (the feed is untrusted).
    std::optional<platform::Bytes> GetIconData() const;

    const std::string& Title() const { return Title_; }
    void setTitle(std::string text) { Title_ = std::move(text); }
    // None when the feed gave no "description".
    const std::optional<std::string>& Description() const { return Description_; }
    void setDescription(std::optional<std::string> text) { Description_ = std::move(text); }
    const std::string& Category() const { return Category_; }
    void setCategory(std::string text) { Category_ = std::move(text); }
    const std::string& Released() const { return Released_; }
    void setReleased(std::string text) { Released_ = std::move(text); }
    const std::string& IconUrl() const { return IconUrl_; }
    void setIconUrl(std::string url) { IconUrl_ = std::move(url); }
    const std::string& StoreUrl() const { return StoreUrl_; }
    void setStoreUrl(std::string url) { StoreUrl_ = std::move(url); }
    // Points; 0 until the screen has measured the description.
    float DescriptionHeight() const { return DescriptionHeight_; }
    void setDescriptionHeight(float height) { DescriptionHeight_ = height; }

private:
    std::string Title_;
    std::optional<std::string> Description_;
    std::string Category_, Released_, IconUrl_, IconPath_, StoreUrl_;
    float DescriptionHeight_ = 0;
};
