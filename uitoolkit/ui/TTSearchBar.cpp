/*
 * Builds and lays out a search bar: a styled box view drawn behind a search text field, an
 * optional search icon inside the field and an optional Cancel button on the right. Most
 * properties pass straight to the field, and the field's editing events drive the bar.
 * Begin-editing scrolls the enclosing scroll view to the bar and animates the table's section
 * index off screen, widening the field and box by the index width. End-editing reverses that
 * animation. Layout leaves room for the index only while the field is not editing, so both paths
 * agree on the widths.
 */
#include "uitoolkit/ui/TTSearchBar.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "uitoolkit/network/TTGlobalCore.h"
#include "uitoolkit/network/TTURLCache.h"
#include "uitoolkit/style/TTDefaultStyleSheet.h"
#include "uitoolkit/style/TTStyleSheet.h"
#include "uitoolkit/ui/TTButton.h"
#include "uitoolkit/ui/TTScreenMetrics.h"
#include "uitoolkit/ui/TTViewAdditions.h"

using namespace platform;

namespace {

constexpr const char* kSearchIconURL = "bundle://Zodov20.bundle/images/searchIcon.png";

TableView* enclosingTable(View* view) {
    return ancestorOrSelfWithClass<TableView>(view->superview());
}

} // namespace

TTSearchBar::TTSearchBar() = default;
TTSearchBar::~TTSearchBar() = default;

// Order matters: the box view must exist before setTextFieldStyle styles it, and the field before
// setFont and setShowsSearchIcon reach it. showsSearchIcon_ starts false, so the closing
// setShowsSearchIcon(true) is what installs the icon.
bool TTSearchBar::initWithFrame(Rect frame) {
    if (!TTView::initWithFrame(frame)) return false;
    boxView_ = make<TTView>();
    boxView_->initWithFrame(Rect{});
    boxView_->setBackgroundColor(Color::clearColor().get());
    addSubview(boxView_.get());

    searchField_ = make<TTSearchTextField>();
    searchField_->initWithFrame(Rect{});
    searchField_->setPlaceholder(TTLocalizedString("Search", ""));
    searchField_->setAutocapitalizationType(TextAutocapitalizationType::None);
    searchField_->addTarget(this, SEL(TTSearchBar, textFieldDidBeginEditing), ControlEventEditingDidBegin);
    searchField_->addTarget(this, SEL(TTSearchBar, textFieldDidEndEditing), ControlEventEditingDidEnd);
    addSubview(searchField_.get());

    TTStyleSheet* sheet = TTStyleSheet::globalStyleSheet();
    auto* defaults = dynamic_cast<TTDefaultStyleSheet*>(sheet);
    if (defaults) tintColor_ = defaults->searchBarTintColor();
    if (sheet) {
        setStyle(sheet->styleWithSelector("searchBar").get());
        setTextFieldStyle(sheet->styleWithSelector("searchTextField").get());
    }
    if (defaults) {
        if (Ref<Font> font = defaults->font()) setFont(font.get());
    }
    setShowsSearchIcon(true);
    return true;
}

// The style is held here and also applied to the box view, which draws the rounded field
// background; the text field itself is not styled.
void TTSearchBar::setTextFieldStyle(TTStyle* style) {
    textFieldStyle_.reset(style);
    boxView_->setStyle(style);
}

void TTSearchBar::setShowsCancelButton(bool shows) {
    // Returning early on an unchanged value means the hide branch only runs when a button exists.
    if (shows == showsCancelButton()) return;
    if (shows) {
        cancelButton_ = TTButton::buttonWithStyle("blackToolbarButton:", TTLocalizedString("Cancel", ""));
        cancelButton_->addTarget(this, SEL(TTSearchBar, cancelTapped), ControlEventTouchUpInside);
        addSubview(cancelButton_.get());
    } else {
        cancelButton_->removeFromSuperview();
        cancelButton_ = nullptr;
    }
    setNeedsLayout();
}

// Resigning ends editing, which fires textFieldDidEndEditing and brings the section index back.
void TTSearchBar::cancelTapped(Object* sender) {
    (void)sender;
    searchField_->resignFirstResponder();
}

// The early return keeps a repeated call from building a second icon view.
void TTSearchBar::setShowsSearchIcon(bool shows) {
    if (shows == showsSearchIcon_) return;
    showsSearchIcon_ = shows;
    if (shows) {
        Ref<ImageView> icon = make<ImageView>();
        icon->initWithImage(TTURLCache::sharedCache()->imageForURL(kSearchIconURL).get());
        icon->sizeToFit();
        icon->setContentMode(ViewContentMode::Left);
        Rect f = icon->frame();
        // The image sits at the left edge (Left content mode), so the extra 4 points become a gap
        // between the icon and the text.
        f.size.width += 4;
        icon->setFrame(f);
        searchField_->setLeftView(icon.get());
        searchField_->setLeftViewMode(TextFieldViewMode::Always);
    } else {
        searchField_->setLeftView(nullptr);
        searchField_->setLeftViewMode(TextFieldViewMode::Never);
    }
    setNeedsLayout();
}

// The height is the font's line height plus 20, but never under the default row height; a line
// height of 18 gives 38, so the default wins.
Size TTSearchBar::sizeThatFits(Size size) const {
    float line = font()->ttLineHeight();
    return {size.width, std::max(line + 20, ttkDefaultRowHeight)};
}

// Worked case: W=320, H=44, L=18, icon shown, no index or Cancel gives a box of (5, 9, 310, 26)
// and a field of (15, 0, 300, 44). A 60-point Cancel adds cw=72: the box narrows to 238, and the
// button goes at x=255, y=7, 60×30.
void TTSearchBar::layoutSubviews() {
    TTView::layoutSubviews();
    float W = ::width(this), H = ::height(this), L = font()->ttLineHeight();
    // While editing the index has been animated away (showIndexView(false)), so no room is kept
    // for it.
    float iw = editing() ? 0 : indexViewWidth();
    // Without the icon the field moves 4 points further right and narrows by the same amount.
    float lp = showsSearchIcon_ ? 0 : 4;
    float cw = 0;
    if (cancelButton_) {
        cancelButton_->sizeToFit();
        cw = ::width(cancelButton_.get()) + 12;
    }
    boxView_->setFrame(makeRect(5, std::floor(H * 0.5f - (L + 8) * 0.5f), W - (iw + 10 + cw), L + 8));
    searchField_->setFrame(makeRect(lp + 15, 0, W - (iw + lp + 20 + cw), H));
    if (cancelButton_)
        cancelButton_->setFrame(makeRect(::right(boxView_.get()) + 12, std::floor(H * 0.5f - 15),
                                         ::width(cancelButton_.get()), 30));
}

// Finds the nearest TableView above the bar and returns its index view's width, or 0 with no table
// or no index.
float TTSearchBar::indexViewWidth() {
    TableView* table = enclosingTable(this);
    return table && table->indexView() ? ::width(table->indexView()) : 0;
}

// The moves are relative to the current frames, so show and hide calls must alternate. Two hides
// in a row would push the index and widen the views twice. Example with a 320 width and a 15-point
// index: showing sets the index left to 301, and hiding shifts it 19 further right.
void TTSearchBar::showIndexView(bool show) {
    TableView* table = enclosingTable(this);
    View* index = table ? table->indexView() : nullptr;
    if (!index) return;
    float indexWidth = ::width(index), w = indexViewWidth();
    View::beginAnimations();
    View::setAnimationDuration(0.3);
    if (show) {
        setLeft(index, ::width(this) - (indexWidth + 4));
        index->setAlpha(1);
        setWidth(searchField_.get(), ::width(searchField_.get()) - w);
        setWidth(boxView_.get(), ::width(boxView_.get()) - w);
    } else {
        setLeft(index, ::left(index) + indexWidth + 4);
        index->setAlpha(0);
        setWidth(searchField_.get(), ::width(searchField_.get()) + w);
        setWidth(boxView_.get(), ::width(boxView_.get()) + w);
    }
    View::commitAnimations();
}

// Finds the bar's position in the scroll view's content and animates the vertical offset there,
// keeping the horizontal offset; nothing happens outside a scroll view or when it is already
// there.
void TTSearchBar::scrollToTop() {
    ScrollView* scroll = ancestorOrSelfWithClass<ScrollView>(superview());
    if (!scroll) return;
    float y = offsetFromView(this, scroll).y;
    if (y != scroll->contentOffset().y)
        scroll->setContentOffset(makePoint(scroll->contentOffset().x, y), true);
}

// Scroll first, then animate the index away, so the widened views match the scrolled position.
void TTSearchBar::textFieldDidBeginEditing(Object* sender) {
    (void)sender;
    scrollToTop();
    showIndexView(false);
}

void TTSearchBar::textFieldDidEndEditing(Object* sender) {
    (void)sender;
    showIndexView(true);
}
