// A home-screen grid of icons on pages that scroll sideways, with a page control below. A tap reports the
// item; holding an icon 1 s enters editing: icons wobble, deletable ones show a close button, and the held
// icon follows the finger, pushing a full page's last icon on to the next page; held near the left or right
// edge it flips the page after a moment. Editing ends only through `endEditing`, which drops empty pages.
//
// Timers run on the main run loop (the manual clock in tests). Main thread only.
#pragma once

#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/View.h"
#include "uitoolkit/network/TTUserInfo.h"
#include "uitoolkit/ui/TTLauncherButton.h"
#include "uitoolkit/ui/TTLauncherItem.h"
#include "uitoolkit/ui/TTLauncherScrollView.h"
#include "uitoolkit/ui/TTLauncherViewDelegate.h"
#include "uitoolkit/ui/TTPageControl.h"

class TTLauncherView : public platform::View, public platform::ScrollViewDelegate {
public:
    using Page = std::vector<platform::Ref<TTLauncherItem>>;
    using ButtonPage = std::vector<platform::Ref<TTLauncherButton>>;

    static constexpr float kRowHeight = 103;
    static constexpr float kPageControlHeight = 20;
    static constexpr double kEditHoldTime = 1.0;   // seconds
    static constexpr double kSpringLoadTime = 0.5; // seconds
    static constexpr double kWobbleStep = 0.07;    // seconds
    static constexpr float kWobbleRadians = 0.02617994f;
    static constexpr float kSpringLoadDistance = 0.18f; // of the dragged icon's width
    static constexpr int kPromptTag = 997;

    ~TTLauncherView() override;
    bool initWithFrame(platform::Rect frame) override;

    const std::vector<Page>& pages() const { return pages_; }
    // Copies; the items' launcher becomes this one (the old items' is cleared); buttons are made anew.
    void setPages(const std::vector<Page>& pages);
    int columnCount() const { return columnCount_; }
    void setColumnCount(int count);
    // The view's height in whole rows, at least 1; kept until the column count changes (not while the
    // view has no height).
    int rowCount();
    float rowHeight() const { return kRowHeight; }
    // Shown on an empty second page while there is a single page.
    const std::string& prompt() const { return prompt_; }
    void setPrompt(std::string prompt) { prompt_ = std::move(prompt); }
    TTLauncherViewDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(TTLauncherViewDelegate* delegate) { delegate_ = delegate; }
    bool isEditing() const { return editing_; }
    TTLauncherScrollView* scrollView() const { return scrollView_.get(); }
    TTPageControl* pager() const { return pager_.get(); }
    // Parallel to the pages once laid out; empty before.
    const std::vector<ButtonPage>& buttons() const { return buttons_; }
    TTLauncherButton* buttonForItem(TTLauncherItem* item) const;
    // The icon that follows the finger (until it is back in place after the drop).
    TTLauncherButton* draggedButton() const { return dragButton_.get(); }

    int currentPageIndex() const;
    void setCurrentPageIndex(int index);

    // Nothing when an item with an equal URL is there already.
    void addItem(TTLauncherItem* item, bool animated);
    void removeItem(TTLauncherItem* item, bool animated);
    // The first item, page by page, with this URL; null when none.
    TTLauncherItem* itemWithURL(const std::string& URL) const;
    // {page, position}; empty when absent.
    std::vector<size_t> indexPathOfItem(TTLauncherItem* item) const;
    void scrollToItem(TTLauncherItem* item, bool animated);
    void beginEditing();
    void endEditing();

    void recreateButtons();
    void layoutButtons();
    // Moves what does not fit on page `index` to the front of the next, making pages as needed.
    void checkButtonOverflow(size_t index);
    void updateItemBadge(TTLauncherItem* item);
    void startDraggingButton(TTLauncherButton* button, platform::Event* event);

    void layoutSubviews() override;
    void touchesMoved(const platform::TouchSet& touches, platform::Event* event) override;
    void touchesEnded(const platform::TouchSet& touches, platform::Event* event) override;

    void scrollViewDidEndDecelerating(platform::ScrollView* scrollView) override;
    void scrollViewWillBeginDragging(platform::ScrollView* scrollView) override;

    // Tests: the wobble's shared phase back to its start.
    static void resetWobble();

private:
    Page* pageWithItem(TTLauncherItem* item);
    ButtonPage* pageWithButton(TTLauncherButton* button);
    Page* pageWithFreeSpace(size_t start);
    void updateContentSize(size_t pageCount);
    void updatePagerWithContentOffset(platform::Point offset);
    void showPrompt();
    void removePrompt();
    void wobble();
    void updateTouch();
    void cancelEditHoldTimer();
    void cancelSpringLoadTimer();

    // Targets of controls, timers, delayed performs and animations.
    void pageChanged(platform::Object* sender);
    void buttonTouchedDown(platform::Object* sender);
    void buttonTouchedUpInside(platform::Object* sender);
    void buttonTouchedUpOutside(platform::Object* sender);
    void buttonTouchCancelled(platform::Object* sender);
    void closeButtonTouchedUpInside(platform::Object* sender);
    void deselectButton(platform::Object* button);
    void editHoldTimer(platform::Timer* timer);
    void springLoadTimer(platform::Timer* timer);
    void springingDidStop();
    void wobbleDidStop(std::string animationID, bool finished, void* context);
    void removeButtonDidStop(std::string animationID, bool finished, void* context);
    void releaseButtonDidStop(std::string animationID, bool finished, void* context);
    void endEditingAnimationDidStop(std::string animationID, bool finished, void* context);

    std::vector<Page> pages_;
    std::vector<ButtonPage> buttons_;
    bool hasButtons_ = false;
    int columnCount_ = 3;
    int rowCount_ = 0; // 0: not known yet
    std::string prompt_;
    platform::Ref<TTLauncherScrollView> scrollView_;
    platform::Ref<TTPageControl> pager_;
    platform::Ref<platform::Timer> editHoldTimer_, springLoadTimer_;
    platform::Ref<TTUserInfo> editHoldInfo_;
    bool springLeft_ = false;
    platform::Ref<TTLauncherButton> dragButton_;
    platform::Weak<platform::Touch> dragTouch_;
    int positionOrigin_ = 0;
    platform::Point dragOrigin_, touchOrigin_;
    bool editing_ = false, springing_ = false;
    platform::Weak<TTLauncherViewDelegate> delegate_;
    // Buttons fading out after removal, until their animation stops.
    std::vector<platform::Ref<TTLauncherButton>> removing_;
};
