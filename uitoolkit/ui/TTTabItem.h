// One tab's data: title, icon URL, an object the application attaches, and a badge count. The tab showing
// the item hears of badge changes. Main thread only.
#pragma once

#include <string>

#include "platform/foundation/Object.h"

class TTTab;

class TTTabItem : public platform::Object {
public:
    bool initWithTitle(std::string title);

    const std::string& title() const { return title_; }
    void setTitle(std::string title) { title_ = std::move(title); }
    // An image URL, as a button's state image takes it.
    const std::string& icon() const { return icon_; }
    void setIcon(std::string icon) { icon_ = std::move(icon); }
    // Kept.
    platform::Object* object() const { return object_.get(); }
    void setObject(platform::Object* object) { object_.reset(object); }

    int badgeNumber() const { return badgeNumber_; }
    // Negative numbers become 0 (no badge); the showing tab is told.
    void setBadgeNumber(int number);

    // The tab that shows the item (not kept); set by the tab.
    TTTab* tabBar() const { return tabBar_.get(); }
    void setTabBar(TTTab* tab);

private:
    std::string title_, icon_;
    platform::Ref<platform::Object> object_;
    int badgeNumber_ = 0;
    platform::Weak<TTTab> tabBar_;
};
