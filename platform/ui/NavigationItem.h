// What a navigation bar shows for one level of a navigation: a title and the items left and right of
// it. A bar keeps a stack of these and shows the top one; the level below gives the back button's title
// (its back item's title, else its own title, else "Back"). Main thread only.
#pragma once

#include <functional>
#include <string>

#include "platform/ui/BarButtonItem.h"

namespace platform {

class NavigationItem : public Object {
public:
    static Ref<NavigationItem> itemWithTitle(std::string title);

    const std::string& title() const { return title_; }
    void setTitle(std::string title);
    BarButtonItem* leftBarButtonItem() const { return left_.get(); }
    void setLeftBarButtonItem(BarButtonItem* item);
    BarButtonItem* rightBarButtonItem() const { return right_.get(); }
    void setRightBarButtonItem(BarButtonItem* item);
    // Shown on the bar for this level while a later level is on top.
    BarButtonItem* backBarButtonItem() const { return back_.get(); }
    void setBackBarButtonItem(BarButtonItem* item);
    bool hidesBackButton() const { return hidesBackButton_; }
    void setHidesBackButton(bool hides);

    // The bar holding the item is told of changes through this (one bar at a time), its bar button items'
    // included.
    void setChangeHandler(std::function<void()> handler) { changed_ = std::move(handler); }

private:
    void changed();
    void hold(Ref<BarButtonItem>& slot, BarButtonItem* item);

    std::string title_;
    Ref<BarButtonItem> left_, right_, back_;
    bool hidesBackButton_ = false;
    std::function<void()> changed_;
};

} // namespace platform
