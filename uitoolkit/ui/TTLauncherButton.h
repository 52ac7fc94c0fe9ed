// A launcher icon: a vertical styled button for one item, with a badge at the image's top right and,
// while editing a deletable item, a close button at its top left. Its touches go on to the view that holds
// it (the scroll view, or the launcher while the icon is dragged). Main thread only.
#pragma once

#include "platform/ui/Touch.h"
#include "uitoolkit/ui/TTButton.h"
#include "uitoolkit/ui/TTLabel.h"
#include "uitoolkit/ui/TTLauncherItem.h"

class TTLauncherButton : public TTButton {
public:
    static constexpr float kDragScale = 1.4f;
    static constexpr float kDragAlpha = 0.7f;

    ~TTLauncherButton() override;
    // TTButton's, vertical.
    bool initWithFrame(platform::Rect frame) override;
    // The item's title (through the main bundle's strings) and image, its style or "launcherButton:".
    bool initWithItem(TTLauncherItem* item);

    TTLauncherItem* item() const { return item_.get(); }
    // Null until the item has a badge number.
    TTLabel* badge() const { return badge_.get(); }
    // Shows the item's badge number ("99+" above 99), hidden below 1.
    void updateBadge();
    // Made on first use; null for an item that cannot be deleted.
    TTButton* closeButton();

    bool isEditing() const { return editing_; }
    // Adds the close button; false drops it (a new one is made next time).
    void setEditing(bool editing);
    bool isDragging() const { return dragging_; }
    // Lifted (scaled and faded) or back; not animated here.
    void setDragging(bool dragging);
    // A dragged icon is drawn neither selected nor highlighted.
    void setSelected(bool selected) override;
    void setHighlighted(bool highlighted) override;

    // While the touch-down actions run: the event of the touch going down (the launcher drags with it).
    platform::Event* touchEvent() const { return touchEvent_.get(); }

    void touchesBegan(const platform::TouchSet& touches, platform::Event* event) override;
    void touchesMoved(const platform::TouchSet& touches, platform::Event* event) override;
    void touchesEnded(const platform::TouchSet& touches, platform::Event* event) override;
    void layoutSubviews() override;

private:
    platform::Ref<TTLauncherItem> item_;
    platform::Ref<TTLabel> badge_;
    platform::Ref<TTButton> closeButton_;
    platform::Ref<platform::Event> touchEvent_;
    bool editing_ = false, dragging_ = false;
};
