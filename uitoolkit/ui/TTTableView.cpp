/*
 * Extends the platform table view with three behaviours. A highlighted styled-text label, set
 * through setHighlightedLabel, blocks row selection and, when a touch ends, opens its highlighted
 * link or button URL or runs the node's default action. A non-zero contentOrigin_ keeps the
 * content tall enough to scroll to that offset and holds the offset across reloads, resizes and
 * requests for the top. In the plain style with showShadows_ on, gradient layers are laid out
 * after each layout pass and scroll: one at the top of the visible area, one above the first row
 * and one below the last.
 */
#include "uitoolkit/ui/TTTableView.h"

#include <algorithm>

#include "uitoolkit/style/TTStyledButtonNode.h"
#include "uitoolkit/style/TTStyledLinkNode.h"
#include "uitoolkit/ui/TTNavigator.h"

using namespace platform;

TTTableView::~TTTableView() = default;

void TTTableView::setHighlightedLabel(TTStyledTextLabel* label) {
    // Setting the same label again keeps its highlight; a different label, or null, first clears
    // the old label's node.
    if (label == highlightedLabel_.get()) return;
    if (highlightedLabel_) highlightedLabel_->setHighlightedNode(nullptr);
    highlightedLabel_.reset(label);
}

void TTTableView::selectRowAtIndexPath(IndexPath indexPath, bool animated, TableViewScrollPosition position) {
    // A tap on a highlighted link must not also select the row under it.
    if (highlightedLabel_) return;
    TableView::selectRowAtIndexPath(indexPath, animated, position);
}

void TTTableView::setContentOffset(Point offset, bool animated) {
    // With scrolling off, every offset request is dropped.
    if (!isScrollEnabled()) return;
    // A reload or resize asks for the top; the origin stays in sight instead.
    if (contentOrigin_ != 0 && contentOffset().y == contentOrigin_ && offset.y == 0) return;
    ScrollView::setContentOffset(offset, animated);
    // The origin shadow is pinned at contentOffset.y, so it must move with each scroll.
    if (showShadows_ && style() == TableViewStyle::Plain) layoutShadows();
}

void TTTableView::setContentSize(Size size) {
    if (contentOrigin_ == 0) {
        TableView::setContentSize(size);
        return;
    }
    float y = contentOffset().y;
    // The content is at least the view height plus the origin, so the origin can be scrolled to:
    // bounds 400, origin 44 and content 300 become 444.
    size.height = std::max(size.height, bounds().size.height + contentOrigin_);
    TableView::setContentSize(size);
    // Reapplies the earlier y through ScrollView, bypassing this class's own filter.
    ScrollView::setContentOffset(Point{contentOffset().x, y}, false);
}

void TTTableView::reloadData() {
    float y = contentOffset().y;
    TableView::reloadData();
    // The offset is restored only when an origin is set; the highlight is cleared because the rows
    // it pointed into are reloaded.
    if (contentOrigin_ != 0) ScrollView::setContentOffset(Point{contentOffset().x, y}, false);
    setHighlightedLabel(nullptr);
}

void TTTableView::setShowShadows(bool show) {
    if (show == showShadows_) return;
    showShadows_ = show;
    // Turning shadows off removes all three layers; turning them on builds them in the next
    // layout.
    if (!show) {
        for (Ref<GradientLayer>* shadow : {&originShadow_, &topShadow_, &bottomShadow_})
            if (*shadow) (*shadow)->removeFromSuperlayer();
    }
    setNeedsLayout();
}

Ref<GradientLayer> TTTableView::shadowAsInverse(bool inverse) {
    Ref<GradientLayer> shadow = make<GradientLayer>();
    // Inverse shadows are kInverseShadowHeight tall and half as dark.
    shadow->setFrame(makeRect(0, 0, bounds().size.width, inverse ? kInverseShadowHeight : kShadowHeight));
    Ref<Color> dark = Color::colorWithRed(0, 0, 0, inverse ? 0.25f : 0.5f);
    // Fades to the background colour at zero alpha, or to plain clear when there is no background
    // colour.
    Ref<Color> clear =
        backgroundColor() ? backgroundColor()->colorWithAlphaComponent(0) : Color::clearColor();
    // Inverse runs from clear to dark, so it darkens downward toward the first row it sits above.
    if (inverse)
        shadow->setColors({clear, dark});
    else
        shadow->setColors({dark, clear});
    return shadow;
}

void TTTableView::layoutSubviews() {
    TableView::layoutSubviews();
    if (showShadows_ && style() == TableViewStyle::Plain) layoutShadows();
}

void TTTableView::layoutShadows() {
    // Bottom-most in a layer: over the layer's own drawing, under everything else placed there.
    auto putAtBack = [](Layer* host, GradientLayer* shadow) {
        // Inserted only when not already first, so repeated layouts do not reorder the layers.
        if (host->sublayers().empty() || host->sublayers().front().get() != shadow)
            host->insertSublayer(shadow, 0);
    };
    if (!originShadow_) originShadow_ = shadowAsInverse(false);
    putAtBack(layer(), originShadow_.get());
    // Tracks the top of the visible area.
    originShadow_->setFrame(makeRect(0, contentOffset().y, bounds().size.width, kShadowHeight));

    std::vector<IndexPath> rows = indexPathsForVisibleRows();
    // With no visible rows, only the origin shadow stays.
    if (rows.empty()) {
        if (topShadow_) topShadow_->removeFromSuperlayer();
        if (bottomShadow_) bottomShadow_->removeFromSuperlayer();
        return;
    }
    IndexPath first = rows.front(), last = rows.back();
    // The top shadow shows only while row 0 of section 0 is visible, placed just above it inside
    // that cell's layer.
    if (first == IndexPath{0, 0}) {
        TableViewCell* cell = cellForRowAtIndexPath(first);
        if (!topShadow_) topShadow_ = shadowAsInverse(true);
        putAtBack(cell->layer(), topShadow_.get());
        topShadow_->setFrame(
            makeRect(0, -kInverseShadowHeight, cell->frame().size.width, kInverseShadowHeight));
    } else if (topShadow_) {
        topShadow_->removeFromSuperlayer();
    }
    int lastSection = numberOfSections() - 1;
    // The bottom shadow shows only while the last row of the last section is visible, hung below
    // that cell.
    if (last.section == lastSection && last.row == numberOfRowsInSection(lastSection) - 1) {
        TableViewCell* cell = cellForRowAtIndexPath(last);
        if (!bottomShadow_) bottomShadow_ = shadowAsInverse(false);
        putAtBack(cell->layer(), bottomShadow_.get());
        bottomShadow_->setFrame(
            makeRect(0, cell->frame().size.height, cell->frame().size.width, kShadowHeight));
    } else if (bottomShadow_) {
        bottomShadow_->removeFromSuperlayer();
    }
}

void TTTableView::touchesBegan(const TouchSet& touches, Event* event) {
    // Keeps the view alive through the base handling and the delegate callback.
    Ref<TTTableView> keep(this);
    TableView::touchesBegan(touches, event);
    if (highlightedLabel_)
        if (Touch* touch = touches.anyObject()) highlightStartPoint_ = touch->locationInView(this);
    if (auto* delegate = dynamic_cast<TTTableViewTouchDelegate*>(this->delegate()))
        delegate->tableViewTouchesBegan(this, touches, event);
}

void TTTableView::touchesEnded(const TouchSet& touches, Event* event) {
    Ref<TTTableView> keep(this);
    TableView::touchesEnded(touches, event);
    if (highlightedLabel_) {
        // The node is held in a Ref for the rest of the dispatch, while its URL is opened or its
        // action runs.
        Ref<TTStyledElement> node(highlightedLabel_->highlightedNode());
        if (auto* link = dynamic_cast<TTStyledLinkNode*>(node.get()))
            TTOpenURL(link->URL());
        else if (auto* button = dynamic_cast<TTStyledButtonNode*>(node.get()))
            TTOpenURL(button->URL());
        else if (node)
            node->performDefaultAction();
    }
    // The delegate hears every touch end, after any link has been opened.
    if (auto* delegate = dynamic_cast<TTTableViewTouchDelegate*>(this->delegate()))
        delegate->tableViewTouchesEnded(this, touches, event);
}
