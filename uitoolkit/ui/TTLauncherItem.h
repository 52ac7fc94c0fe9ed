// One icon of a launcher: what it shows, what it opens, its badge and whether editing may delete it. The
// embedding application keeps items with keyed archiving; the badge is not archived. Main thread only.
#pragma once

#include <string>

#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/Object.h"

class TTLauncherView;

class TTLauncherItem : public platform::Object, public platform::Coding {
public:
    ~TTLauncherItem() override;
    // `canDelete` false in the first form.
    bool initWithTitle(std::string title, std::string image, std::string URL);
    bool initWithTitle(std::string title, std::string image, std::string URL, bool canDelete);

    // Registers the class for unarchiving (once; any thread). Done at start-up by any program that uses the
    // class, so an archive of items reads back before the first item is made.
    static void registerCodingClass();
    std::string_view className() const override { return "TTLauncherItem"; }
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    bool initWithCoder(platform::KeyedUnarchiver& coder) override;

    // The launcher that holds the item: set when it is added, cleared when it is removed.
    TTLauncherView* launcher() const;
    void setLauncher(TTLauncherView* launcher);

    const std::string& title() const { return title_; }
    void setTitle(std::string title) { title_ = std::move(title); }
    // The image URL.
    const std::string& image() const { return image_; }
    void setImage(std::string image) { image_ = std::move(image); }
    const std::string& URL() const { return URL_; }
    void setURL(std::string URL) { URL_ = std::move(URL); }
    // A style-sheet name for the button; empty means the default launcher button.
    const std::string& style() const { return style_; }
    void setStyle(std::string style) { style_ = std::move(style); }
    int badgeNumber() const { return badgeNumber_; }
    // Stored, then the launcher updates the item's button.
    void setBadgeNumber(int number);
    bool canDelete() const { return canDelete_; }
    void setCanDelete(bool canDelete) { canDelete_ = canDelete; }

private:
    platform::Weak<TTLauncherView> launcher_;
    std::string title_, image_, URL_, style_;
    int badgeNumber_ = 0;
    bool canDelete_ = false;
};
