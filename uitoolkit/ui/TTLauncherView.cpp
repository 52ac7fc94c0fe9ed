/*
 * Runs a paged grid of launcher buttons. pages_ holds each page's items and buttons_ the matching
 * buttons, which are rebuilt from pages_ at the next layout whenever hasButtons_ is cleared.
 * Holding a button past kEditHoldTime begins editing: an empty trailing page is added, close
 * buttons appear, and buttons wobble with a phase shared across launchers until endEditing. While
 * editing, a touch-down lifts its button into the launcher. The finger's moves reorder both lists,
 * overflow pushes entries onward, and resting near an edge flips pages. The delegate is held
 * weakly.
 */
#include "uitoolkit/ui/TTLauncherView.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Touch.h"
#include "uitoolkit/ui/TTViewAdditions.h"

using namespace platform;

namespace {
// Shared by every launcher: neighbours tilt opposite ways, and each step flips them all.
bool wobblePhase = false;
} // namespace

// Detaches every item so none keeps pointing at this launcher, clears the scroll view's delegate,
// and stops both timers that target this view.
TTLauncherView::~TTLauncherView() {
    for (Page& page : pages_)
        for (Ref<TTLauncherItem>& item : page)
            item->setLauncher(nullptr);
    if (scrollView_) scrollView_->setDelegate(nullptr);
    cancelEditHoldTimer();
    cancelSpringLoadTimer();
}

// After a reset, the next wobble tilts even-numbered buttons negatively and odd-numbered ones
// positively.
void TTLauncherView::resetWobble() {
    wobblePhase = false;
}

bool TTLauncherView::initWithFrame(Rect frame) {
    if (!View::initWithFrame(frame)) return false;
    // The scroll view takes the full width and leaves kPageControlHeight at the bottom for the
    // pager, which layoutSubviews places there.
    scrollView_ = makeView<TTLauncherScrollView>(
        Rect{Point{0, 0}, Size{frame.size.width, frame.size.height - kPageControlHeight}});
    scrollView_->setDelegate(this);
    scrollView_->setScrollsToTop(false);
    scrollView_->setShowsVerticalScrollIndicator(false);
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setBounces(true);
    scrollView_->setAlwaysBounceHorizontal(true);
    scrollView_->setPagingEnabled(true);
    scrollView_->setAutoresizingMask(ViewAutoresizingFlexibleWidth | ViewAutoresizingFlexibleHeight);
    // Outside editing, touches reach buttons at once. beginEditing turns the delay on so that a
    // dragged icon keeps its touch.
    scrollView_->setDelaysContentTouches(false);
    scrollView_->setMultipleTouchEnabled(false);
    addSubview(scrollView_.get());

    pager_ = make<TTPageControl>();
    pager_->initWithFrame(Rect{});
    pager_->setDotStyle("launcherPageDot:");
    pager_->setAutoresizingMask(ViewAutoresizingFlexibleLeftMargin | ViewAutoresizingFlexibleRightMargin |
                                ViewAutoresizingFlexibleBottomMargin);
    // Tapping the pager scrolls to its page through pageChanged.
    pager_->addTarget(this, SEL(TTLauncherView, pageChanged), ControlEventValueChanged);
    addSubview(pager_.get());

    setAutoresizesSubviews(true);
    // Three columns by default. rowCount_ stays 0 until it is first computed from the height.
    columnCount_ = 3;
    return true;
}

// ---- pages and buttons

void TTLauncherView::setPages(const std::vector<Page>& pages) {
    // Old items are detached before the copy. An item in both the old and new lists ends up
    // attached again by the second loop.
    for (Page& page : pages_)
        for (Ref<TTLauncherItem>& item : page)
            item->setLauncher(nullptr);
    pages_ = pages;
    for (Page& page : pages_)
        for (Ref<TTLauncherItem>& item : page)
            item->setLauncher(this);
    // Buttons are thrown away and rebuilt at the next layoutSubviews.
    buttons_.clear();
    hasButtons_ = false;
    setNeedsLayout();
}

void TTLauncherView::setColumnCount(int count) {
    if (count == columnCount_) return;
    // Counts below 1 become 1. The cached row count and the buttons are both rebuilt afterwards.
    columnCount_ = std::max(1, count);
    rowCount_ = 0;
    buttons_.clear();
    hasButtons_ = false;
    setNeedsLayout();
}

int TTLauncherView::rowCount() {
    // Computed lazily and cached. A zero or negative height returns 1 without caching, so it is
    // retried once the view has a size. For example, a height of 300 with a row height of 92 gives
    // floor(3.26) = 3 rows.
    if (rowCount_ == 0) {
        float height = bounds().size.height;
        if (height <= 0) return 1;
        rowCount_ = std::max(1, static_cast<int>(std::floor(height / rowHeight())));
    }
    return rowCount_;
}

TTLauncherView::Page* TTLauncherView::pageWithItem(TTLauncherItem* item) {
    for (Page& page : pages_)
        if (std::find(page.begin(), page.end(), item) != page.end()) return &page;
    return nullptr;
}

TTLauncherView::ButtonPage* TTLauncherView::pageWithButton(TTLauncherButton* button) {
    for (ButtonPage& page : buttons_)
        if (std::find(page.begin(), page.end(), button) != page.end()) return &page;
    return nullptr;
}

TTLauncherView::Page* TTLauncherView::pageWithFreeSpace(size_t start) {
    // A page has room when it holds fewer than columnCount_ × rowCount() items. The search starts
    // at start and never wraps back to earlier pages.
    size_t perPage = static_cast<size_t>(columnCount_) * rowCount();
    for (size_t i = start; i < pages_.size(); ++i)
        if (pages_[i].size() < perPage) return &pages_[i];
    return nullptr;
}

TTLauncherButton* TTLauncherView::buttonForItem(TTLauncherItem* item) const {
    for (const ButtonPage& page : buttons_)
        for (const Ref<TTLauncherButton>& button : page)
            if (button->item() == item) return button.get();
    return nullptr;
}

TTLauncherItem* TTLauncherView::itemWithURL(const std::string& URL) const {
    for (const Page& page : pages_)
        for (const Ref<TTLauncherItem>& item : page)
            if (item->URL() == URL) return item.get();
    return nullptr;
}

// Returns {page, index within page}, or empty when the item is on no page.
std::vector<size_t> TTLauncherView::indexPathOfItem(TTLauncherItem* item) const {
    for (size_t p = 0; p < pages_.size(); ++p) {
        auto found = std::find(pages_[p].begin(), pages_[p].end(), item);
        if (found != pages_[p].end()) return {p, static_cast<size_t>(found - pages_[p].begin())};
    }
    return {};
}

void TTLauncherView::addItem(TTLauncherItem* item, bool animated) {
    Ref<TTLauncherView> keep(this);
    // Items are unique by URL. An item whose URL is already held is ignored, and the delegate is
    // not told.
    if (itemWithURL(item->URL())) return;
    item->setLauncher(this);
    // The item goes on a new first page when there are no pages. Otherwise it goes on the first
    // page with room from the current page on, or else on a new last page. currentPageIndex can be
    // negative during a bounce, hence the clamp to 0.
    if (pages_.empty()) {
        pages_.push_back(Page{Ref<TTLauncherItem>(item)});
    } else if (Page* page = pageWithFreeSpace(static_cast<size_t>(std::max(0, currentPageIndex())))) {
        page->emplace_back(item);
    } else {
        pages_.push_back(Page{Ref<TTLauncherItem>(item)});
    }
    if (Ref<TTLauncherViewDelegate> delegate = delegate_.lock()) delegate->launcherViewDidAddItem(this, item);
    // Buttons are rebuilt here only if they exist already; otherwise the next layoutSubviews makes
    // them.
    if (hasButtons_) recreateButtons();
    scrollToItem(item, animated);
}

void TTLauncherView::removeItem(TTLauncherItem* item, bool animated) {
    Ref<TTLauncherView> keep(this);
    Page* page = pageWithItem(item);
    if (!page) return;
    // The item and its button are held because erasing them from the lists may drop their last
    // references before the delegate is told and the animation ends.
    Ref<TTLauncherItem> held(item);
    Ref<TTLauncherButton> button(buttonForItem(item));
    item->setLauncher(nullptr);
    page->erase(std::find(page->begin(), page->end(), item));
    if (button) {
        ButtonPage* buttonPage = pageWithButton(button.get());
        if (buttonPage) buttonPage->erase(std::find(buttonPage->begin(), buttonPage->end(), button));
        if (animated) {
            // The button stays in removing_ until its shrink-and-fade ends. Its pointer is the
            // animation context that removeButtonDidStop matches against.
            removing_.push_back(button);
            beginAnimations({}, button.get());
            setAnimationDuration(0.2);
            setAnimationDelegate(this);
            setAnimationDidStopSelector(SEL(TTLauncherView, removeButtonDidStop));
            // Laid out inside the animation block so the remaining buttons slide into the gap
            // while this one shrinks.
            layoutButtons();
            button->setTransform(affineTransformMakeScale(0.01f, 0.01f));
            button->setAlpha(0);
            commitAnimations();
        } else {
            button->removeFromSuperview();
            layoutButtons();
        }
    }
    if (Ref<TTLauncherViewDelegate> delegate = delegate_.lock())
        delegate->launcherViewDidRemoveItem(this, item);
}

void TTLauncherView::removeButtonDidStop(std::string, bool, void* context) {
    auto found = std::find_if(removing_.begin(), removing_.end(),
                              [context](const Ref<TTLauncherButton>& b) { return b.get() == context; });
    // A context not found in removing_ is ignored, so a repeated stop removes nothing more.
    if (found == removing_.end()) return;
    Ref<TTLauncherButton> button = *found;
    removing_.erase(found);
    button->removeFromSuperview();
}

void TTLauncherView::scrollToItem(TTLauncherItem* item, bool animated) {
    std::vector<size_t> path = indexPathOfItem(item);
    if (path.empty()) return;
    // Scrolls to the start of the item's page; the item's position within the page is not used.
    scrollView_->setContentOffset(Point{path[0] * scrollView_->bounds().size.width, 0}, animated);
}

void TTLauncherView::recreateButtons() {
    Ref<TTLauncherView> keep(this);
    // Every scroll-view subview goes, the prompt label included. layoutButtons puts the prompt
    // back when it is needed.
    removeAllSubviews(scrollView_.get());
    buttons_.clear();
    hasButtons_ = true;
    for (const Page& page : pages_) {
        ButtonPage buttonPage;
        for (const Ref<TTLauncherItem>& item : page) {
            Ref<TTLauncherButton> button = make<TTLauncherButton>();
            button->initWithItem(item.get());
            // Four control events route to the launcher. Touch-down starts a hold timer, or a drag
            // while editing.
            button->addTarget(this, SEL(TTLauncherView, buttonTouchedUpInside), ControlEventTouchUpInside);
            button->addTarget(this, SEL(TTLauncherView, buttonTouchedUpOutside), ControlEventTouchUpOutside);
            button->addTarget(this, SEL(TTLauncherView, buttonTouchedDown), ControlEventTouchDown);
            button->addTarget(this, SEL(TTLauncherView, buttonTouchCancelled), ControlEventTouchCancel);
            scrollView_->addSubview(button.get());
            buttonPage.push_back(button);
        }
        buttons_.push_back(std::move(buttonPage));
    }
    layoutButtons();
}

void TTLauncherView::layoutButtons() {
    Ref<TTLauncherView> keep(this);
    // Pending layout runs first so the bounds and the scroll view's size are current.
    layoutIfNeeded();
    // Rounded up, so 320 / 3 = 106.67 gives 107. After three buttons x reaches 321, which is at
    // least the page width, so the row wraps.
    float buttonWidth = std::ceil(bounds().size.width / columnCount_);
    float buttonHeight = rowHeight();
    float pageWidth = scrollView_->bounds().size.width;
    for (size_t p = 0; p < buttons_.size(); ++p) {
        float pageX = p * pageWidth, x = pageX, y = 0;
        for (const Ref<TTLauncherButton>& button : buttons_[p]) {
            // A dragged button stays under the finger. Its slot is still counted, so the other
            // buttons leave its gap open.
            if (!button->isDragging()) {
                button->setTransform(AffineTransformIdentity);
                Rect frame{Point{x, y}, Size{buttonWidth, buttonHeight}};
                // The dragged or just-released button lives in the launcher, not the scroll view,
                // so its slot frame is converted into launcher coordinates.
                if (button == dragButton_) frame = scrollView_->convertRectToView(frame, this);
                button->setFrame(frame);
            }
            x += buttonWidth;
            if (x >= pageX + pageWidth) {
                y += buttonHeight;
                x = pageX;
            }
        }
    }
    size_t pageCount = pages_.size();
    // With one page and a prompt, the prompt fills a second page and the content is made two pages
    // wide.
    if (pageCount == 1 && !prompt_.empty()) {
        showPrompt();
        pageCount = 2;
    } else {
        removePrompt();
    }
    updateContentSize(pageCount);
}

// Walks forward from index and stops at the first page holding no more than columnCount_ ×
// rowCount() buttons. An overflowing page moves its last buttons to the front of the next page,
// adding an empty last page if needed. Each moved button takes its page's last item along when
// that page has one.
void TTLauncherView::checkButtonOverflow(size_t index) {
    size_t perPage = static_cast<size_t>(columnCount_) * rowCount();
    for (size_t i = index; i < buttons_.size() && i < pages_.size(); ++i) {
        if (buttons_[i].size() <= perPage) return;
        if (i + 1 == buttons_.size()) {
            buttons_.emplace_back();
            pages_.emplace_back();
        }
        while (buttons_[i].size() > perPage) {
            buttons_[i + 1].insert(buttons_[i + 1].begin(), buttons_[i].back());
            buttons_[i].pop_back();
            if (!pages_[i].empty()) {
                pages_[i + 1].insert(pages_[i + 1].begin(), pages_[i].back());
                pages_[i].pop_back();
            }
        }
    }
}

void TTLauncherView::updateContentSize(size_t pageCount) {
    Size size = scrollView_->bounds().size;
    scrollView_->setContentSize(Size{pageCount * size.width, size.height});
    // The pager is reset only when the page count changes.
    if (pager_->numberOfPages() != static_cast<int>(pageCount)) pager_->setNumberOfPages(pageCount);
}

void TTLauncherView::showPrompt() {
    // Only one prompt is shown, found by its tag.
    if (scrollView_->viewWithTag(kPromptTag)) return;
    Size size = scrollView_->bounds().size;
    // Placed on the second page and inset by 40 points on each side.
    Ref<Label> label = makeView<Label>(rectInset(Rect{Point{size.width, 0}, size}, 40, 40));
    label->setTag(kPromptTag);
    label->setText(prompt_);
    label->setFont(Font::boldSystemFontOfSize(17).get());
    label->setBackgroundColor(Color::clearColor().get());
    label->setTextColor(Color::colorWithRed(81 / 255.0f, 95 / 255.0f, 122 / 255.0f, 1).get());
    label->setShadowColor(Color::colorWithWhite(1, 0.6f).get());
    label->setShadowOffset(Size{0, 1});
    label->setTextAlignment(TextAlignmentCenter);
    label->setNumberOfLines(0);
    scrollView_->addSubview(label.get());
}

void TTLauncherView::removePrompt() {
    // Removes every view with the prompt tag, however many there are.
    while (View* label = scrollView_->viewWithTag(kPromptTag))
        label->removeFromSuperview();
}

void TTLauncherView::updateItemBadge(TTLauncherItem* item) {
    if (TTLauncherButton* button = buttonForItem(item)) button->updateBadge();
}

void TTLauncherView::layoutSubviews() {
    View::layoutSubviews();
    pager_->setFrame(
        Rect{Point{0, scrollView_->frame().size.height}, Size{bounds().size.width, kPageControlHeight}});
    // Buttons are built on the first layout after they were cleared, once the size is known.
    if (!hasButtons_) recreateButtons();
}

// ---- pages

int TTLauncherView::currentPageIndex() const {
    float width = scrollView_->bounds().size.width;
    if (width <= 0) return 0;
    // Page at the left edge of the visible area: an offset of 480 with a width of 320 gives 1.
    return static_cast<int>(std::floor(scrollView_->contentOffset().x / width));
}

void TTLauncherView::setCurrentPageIndex(int index) {
    scrollView_->setContentOffset(Point{index * scrollView_->bounds().size.width, 0});
}

void TTLauncherView::updatePagerWithContentOffset(Point offset) {
    float width = scrollView_->bounds().size.width;
    if (width <= 0) return;
    // Switches at the halfway point. With width 320, offset 400 gives floor(0.75) + 1 = 1, and
    // offset 480 gives floor(1) + 1 = 2.
    pager_->setCurrentPage(static_cast<int>(std::floor((offset.x - width * 0.5f) / width)) + 1);
}

void TTLauncherView::pageChanged(Object*) {
    scrollView_->setContentOffset(Point{pager_->currentPage() * scrollView_->bounds().size.width, 0});
}

void TTLauncherView::scrollViewDidEndDecelerating(ScrollView* scrollView) {
    // The pager follows the pages only once a scroll has settled.
    updatePagerWithContentOffset(scrollView->contentOffset());
}

void TTLauncherView::scrollViewWillBeginDragging(ScrollView*) {
    // Scrolling by hand means the touch was not a hold, so editing must not start.
    cancelEditHoldTimer();
}

// ---- taps and holds

void TTLauncherView::cancelEditHoldTimer() {
    // Invalidated before being dropped so a pending fire cannot begin editing. The held info is
    // cleared too.
    if (editHoldTimer_) editHoldTimer_->invalidate();
    editHoldTimer_ = nullptr;
    editHoldInfo_ = nullptr;
}

void TTLauncherView::cancelSpringLoadTimer() {
    if (springLoadTimer_) springLoadTimer_->invalidate();
    springLoadTimer_ = nullptr;
}

void TTLauncherView::buttonTouchedDown(Object* sender) {
    auto* button = dynamic_cast<TTLauncherButton*>(sender);
    if (!button) return;
    if (editing_) {
        // touchEvent is set only while the button handles touch-down, which is when this action
        // runs.
        if (!dragButton_) startDraggingButton(button, button->touchEvent());
        return;
    }
    cancelEditHoldTimer();
    // editHoldTimer later reads the event back as the info's strong reference and the button as
    // its weak one.
    editHoldInfo_ = TTUserInfo::topic({}, button->touchEvent(), button);
    editHoldTimer_ =
        RunLoop::main().scheduleTimer(kEditHoldTime, false, this, SEL(TTLauncherView, editHoldTimer));
}

void TTLauncherView::buttonTouchedUpOutside(Object* sender) {
    if (editing_) {
        // Lifting the finger off a dragged button releases it into its slot.
        if (dragButton_ && sender == dragButton_.get()) startDraggingButton(nullptr, nullptr);
        return;
    }
    cancelEditHoldTimer();
}

void TTLauncherView::buttonTouchCancelled(Object* sender) {
    // A lost finger drops a dragged icon where it is; a held one never starts editing.
    cancelEditHoldTimer();
    // Only a button still being dragged is released. One already released waits for
    // releaseButtonDidStop.
    if (dragButton_ && sender == dragButton_.get() && dragButton_->isDragging())
        startDraggingButton(nullptr, nullptr);
}

void TTLauncherView::buttonTouchedUpInside(Object* sender) {
    Ref<TTLauncherView> keep(this);
    if (editing_) {
        if (dragButton_ && sender == dragButton_.get()) startDraggingButton(nullptr, nullptr);
        return;
    }
    cancelEditHoldTimer();
    auto* button = dynamic_cast<TTLauncherButton*>(sender);
    if (!button) return;
    // The tap shows briefly; deselectButton clears it 0.3 seconds later.
    button->setSelected(true);
    performSelectorAfterDelay(this, SEL(TTLauncherView, deselectButton), button, 0.3);
    TTLauncherItem* item = button->item();
    // An item without a URL is shown selected but not reported to the delegate.
    if (item && !item->URL().empty())
        if (Ref<TTLauncherViewDelegate> delegate = delegate_.lock())
            delegate->launcherViewDidSelectItem(this, item);
}

void TTLauncherView::deselectButton(Object* button) {
    if (auto* b = dynamic_cast<TTLauncherButton*>(button)) b->setSelected(false);
}

void TTLauncherView::editHoldTimer(Timer*) {
    Ref<TTLauncherView> keep(this);
    // The info is taken and both fields are cleared first, so one hold fires only once.
    Ref<TTUserInfo> info = editHoldInfo_;
    editHoldTimer_ = nullptr;
    editHoldInfo_ = nullptr;
    // Editing begins even if the held button has gone; only the drag needs the button.
    beginEditing();
    Ref<TTLauncherButton> button(info ? dynamic_cast<TTLauncherButton*>(info->weakRef()) : nullptr);
    if (!button) return;
    button->setSelected(false);
    button->setHighlighted(false);
    startDraggingButton(button.get(), dynamic_cast<Event*>(info->strongRef()));
}

// ---- editing

void TTLauncherView::beginEditing() {
    Ref<TTLauncherView> keep(this);
    editing_ = true;
    // Delayed content touches make TTLauncherScrollView leave an icon's touch to the icon, so a
    // drag moves the icon, not the pages.
    scrollView_->setDelaysContentTouches(true);
    removePrompt();
    for (ButtonPage& page : buttons_)
        for (Ref<TTLauncherButton>& button : page) {
            button->setEditing(true);
            // closeButton creates the close button here for deletable items. Other items return
            // null and get no target.
            if (TTButton* close = button->closeButton())
                close->addTarget(this, SEL(TTLauncherView, closeButtonTouchedUpInside),
                                 ControlEventTouchUpInside);
        }
    // An empty last page gives an icon somewhere to be dragged to. endEditing removes any page
    // left empty.
    pages_.emplace_back();
    buttons_.emplace_back();
    updateContentSize(pages_.size());
    wobble();
    if (Ref<TTLauncherViewDelegate> delegate = delegate_.lock()) delegate->launcherViewDidBeginEditing(this);
}

void TTLauncherView::closeButtonTouchedUpInside(Object* sender) {
    for (ButtonPage& page : buttons_)
        for (Ref<TTLauncherButton>& button : page)
            if (button->closeButton() == sender) {
                Ref<TTLauncherItem> item(button->item());
                removeItem(item.get(), true);
                return;
            }
}

void TTLauncherView::endEditing() {
    Ref<TTLauncherView> keep(this);
    editing_ = false;
    scrollView_->setDelaysContentTouches(false);
    // Transforms and close-button fades animate over 0.3 seconds. Close buttons are detached only
    // once the animation stops.
    beginAnimations();
    setAnimationDuration(0.3);
    setAnimationDelegate(this);
    setAnimationDidStopSelector(SEL(TTLauncherView, endEditingAnimationDidStop));
    for (ButtonPage& page : buttons_)
        for (Ref<TTLauncherButton>& button : page) {
            button->setTransform(AffineTransformIdentity);
            if (button->isEditing())
                if (TTButton* close = button->closeButton()) close->setAlpha(0);
        }
    commitAnimations();
    // Walks backward so that erasing does not shift pages still to be checked. The matching button
    // page is erased with each empty page.
    for (size_t i = pages_.size(); i-- > 0;)
        if (pages_[i].empty()) {
            pages_.erase(pages_.begin() + i);
            if (i < buttons_.size()) buttons_.erase(buttons_.begin() + i);
        }
    layoutButtons();
    if (Ref<TTLauncherViewDelegate> delegate = delegate_.lock()) delegate->launcherViewDidEndEditing(this);
}

void TTLauncherView::endEditingAnimationDidStop(std::string, bool, void*) {
    if (editing_) return; // editing began again meanwhile
    // Close buttons are dropped only now, after their fade has finished.
    for (ButtonPage& page : buttons_)
        for (Ref<TTLauncherButton>& button : page)
            button->setEditing(false);
}

void TTLauncherView::wobble() {
    // Once editing ends, no further step is scheduled and the cycle stops.
    if (!editing_) return;
    beginAnimations();
    bool rotated = false;
    int k = 0;
    for (ButtonPage& page : buttons_)
        for (Ref<TTLauncherButton>& button : page) {
            if (button != dragButton_) {
                // Buttons alternate by their running count across all pages, the dragged one
                // included. The shared phase flips after each step, so each button tilts the other
                // way next time.
                bool positive = (k % 2 == 0) == wobblePhase;
                button->setTransform(
                    affineTransformMakeRotation(positive ? kWobbleRadians : -kWobbleRadians));
                rotated = true;
            }
            ++k;
        }
    // If any button rotated, the animation's stop calls wobbleDidStop for the next step. With none
    // (no buttons, or only the dragged one), a delayed call keeps the cycle going and replaces any
    // earlier pending wobble.
    if (rotated) {
        setAnimationDuration(kWobbleStep);
        setAnimationDelegate(this);
        setAnimationDidStopSelector(SEL(TTLauncherView, wobbleDidStop));
        wobblePhase = !wobblePhase;
    } else {
        // Only the wobble's own: a page flip's pause and a tap's deselection must still come.
        Selector<> step(&TTLauncherView::wobble, "wobble");
        cancelPreviousPerformRequests(this, step);
        performSelectorAfterDelay(this, step, kWobbleStep);
    }
    commitAnimations();
}

void TTLauncherView::wobbleDidStop(std::string, bool, void*) {
    wobble();
}

// ---- dragging

void TTLauncherView::startDraggingButton(TTLauncherButton* button, Event* event) {
    Ref<TTLauncherView> keep(this);
    // The new button is held because moving it out of the scroll view may drop its last other
    // reference.
    Ref<TTLauncherButton> held(button);
    cancelSpringLoadTimer();
    if (button) {
        button->setTransform(AffineTransformIdentity);
        // Moves the button from the scroll view into the launcher, keeping its on-screen position,
        // so it can be dragged above every page.
        Point origin = scrollView_->convertPointToView(button->frame().origin, this);
        addSubview(button);
        setOrigin(button, origin);
        button->layoutIfNeeded();
    }
    beginAnimations();
    setAnimationDuration(0.2);
    // A button still being dragged is put back first, and layoutButtons animates it to its slot
    // within the same block.
    if (dragButton_ && dragButton_->isDragging()) {
        dragButton_->setSelected(false);
        dragButton_->setHighlighted(false);
        dragButton_->setDragging(false);
        layoutButtons();
    }
    if (button) {
        dragButton_ = held;
        ButtonPage* page = pageWithButton(button);
        // The button's starting slot on its page. updateTouch compares the finger's slot against
        // it.
        positionOrigin_ =
            page ? static_cast<int>(std::find(page->begin(), page->end(), button) - page->begin()) : 0;
        Touch* touch = event ? event->allTouches().anyObject() : nullptr;
        dragTouch_ = touch;
        // The touch is held weakly. Its start point and the button's centre give the offset kept
        // while dragging.
        touchOrigin_ = touch ? touch->locationInView(scrollView_.get()) : Point{};
        dragOrigin_ = button->center();
        button->setDragging(true);
        // Paging is off while dragging, so only the spring-load timer changes pages.
        scrollView_->setScrollEnabled(false);
    } else {
        // On release, the animation's stop moves the button back into the scroll view.
        setAnimationDelegate(this);
        setAnimationDidStopSelector(SEL(TTLauncherView, releaseButtonDidStop));
        scrollView_->setScrollEnabled(true);
    }
    commitAnimations();
}

void TTLauncherView::releaseButtonDidStop(std::string, bool, void*) {
    Ref<TTLauncherButton> button = dragButton_;
    if (!button || button->isDragging()) return; // a new drag took it meanwhile
    // Converted to scroll-view coordinates so the button stays where it landed on the current
    // page.
    Point origin = convertPointToView(button->frame().origin, scrollView_.get());
    scrollView_->addSubview(button.get());
    setOrigin(button.get(), origin);
    dragButton_ = nullptr;
}

void TTLauncherView::touchesMoved(const TouchSet& touches, Event* event) {
    View::touchesMoved(touches, event);
    Ref<Touch> touch = dragTouch_.lock();
    // Only moves of the dragged touch count, and none while a spring-loaded page flip is under
    // way.
    if (dragButton_ && dragButton_->isDragging() && !springing_ && touch && touches.contains(touch.get()))
        updateTouch();
}

void TTLauncherView::touchesEnded(const TouchSet& touches, Event* event) {
    View::touchesEnded(touches, event);
    Ref<Touch> touch = dragTouch_.lock();
    // Forgets the drag touch once it lifts. The button stays dragged until its touch-up action
    // releases it.
    if (touch && touches.contains(touch.get())) dragTouch_ = nullptr;
}

void TTLauncherView::updateTouch() {
    Ref<TTLauncherView> keep(this);
    Ref<Touch> touch = dragTouch_.lock();
    Ref<TTLauncherButton> button = dragButton_;
    if (!touch || !button) return;
    Point location = touch->locationInView(scrollView_.get());
    // The button follows the finger at the offset it was picked up with.
    button->setCenter(
        Point{location.x - touchOrigin_.x + dragOrigin_.x, location.y - touchOrigin_.y + dragOrigin_.y});

    Size size = button->frame().size;
    float x = location.x - scrollView_->contentOffset().x;
    // Slot under the finger, by rounding. At x 230 with 107×92 buttons and y 100, this gives
    // lround(2.15) = 2 plus 3 × lround(1.09) = 3, so slot 5.
    int q = static_cast<int>(std::lroundf(x / size.width) +
                             columnCount_ * std::lroundf(location.y / size.height));
    if (q != positionOrigin_) {
        size_t pageIndex = static_cast<size_t>(std::max(0, currentPageIndex()));
        if (pageIndex < buttons_.size() && pageIndex < pages_.size()) {
            // Kept within the page: a finger above or left of the grid means its start.
            q = std::clamp(q, 0, static_cast<int>(buttons_[pageIndex].size()));
            if (q != positionOrigin_) {
                // The item and button are removed from wherever they are, which after a page flip
                // may be another page, then inserted at the slot on the current page.
                Ref<TTLauncherItem> item(button->item());
                if (Page* page = pageWithItem(item.get()))
                    page->erase(std::find(page->begin(), page->end(), item));
                if (ButtonPage* page = pageWithButton(button.get()))
                    page->erase(std::find(page->begin(), page->end(), button));
                ButtonPage& buttonPage = buttons_[pageIndex];
                Page& itemPage = pages_[pageIndex];
                // Clamped again because the removal may have shortened this page.
                q = std::clamp(q, 0, static_cast<int>(buttonPage.size()));
                buttonPage.insert(buttonPage.begin() + q, button);
                // The item index is limited to the item page's own length in case the two lists
                // differ.
                itemPage.insert(itemPage.begin() + std::min<size_t>(q, itemPage.size()), item);
                int old = positionOrigin_;
                positionOrigin_ = q;
                // If the insertion pushed the page past capacity, its last entries move on to the
                // following pages.
                checkButtonOverflow(pageIndex);
                if (q != old) {
                    if (Ref<TTLauncherViewDelegate> delegate = delegate_.lock())
                        delegate->launcherViewDidMoveItem(this, item.get());
                    beginAnimations();
                    setAnimationDuration(0.3);
                    layoutButtons();
                    commitAnimations();
                }
            }
        }
    }

    // The button counts as near an edge when its centre is within kSpringLoadDistance button
    // widths of the scroll view's left or right side.
    float edge = kSpringLoadDistance * size.width;
    float centre = button->center().x;
    bool left = centre - edge < 0;
    bool right = (scrollView_->bounds().size.width - centre) - edge < 0;
    if (!left && !right) {
        cancelSpringLoadTimer();
    } else if (!springLoadTimer_) {
        springLeft_ = left;
        springLoadTimer_ =
            RunLoop::main().scheduleTimer(kSpringLoadTime, false, this, SEL(TTLauncherView, springLoadTimer));
    }
}

void TTLauncherView::springLoadTimer(Timer*) {
    springLoadTimer_ = nullptr;
    float width = scrollView_->bounds().size.width;
    float x = scrollView_->contentOffset().x;
    if (springLeft_) {
        x -= width;
        // There is no page beyond the first or last here. The flip is dropped, and the next move
        // starts a new timer.
        if (x < 0) return;
        // The drag origin shifts by a page the other way, so the button stays under the finger at
        // the new content offset.
        dragOrigin_.x += width;
    } else {
        x += width;
        if (x > scrollView_->contentSize().width - width) return;
        dragOrigin_.x -= width;
    }
    scrollView_->setContentOffset(Point{x, 0}, true);
    updatePagerWithContentOffset(scrollView_->contentOffset());
    // -1 matches no slot, so the next move re-inserts the button on the new page.
    positionOrigin_ = -1;
    // Moves are ignored until springingDidStop runs 0.3 seconds later, while the scroll animates.
    springing_ = true;
    performSelectorAfterDelay(this, Selector<>(&TTLauncherView::springingDidStop, "springingDidStop"), 0.3);
}

void TTLauncherView::springingDidStop() {
    springing_ = false;
}
