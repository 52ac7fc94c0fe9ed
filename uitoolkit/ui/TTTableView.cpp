#include "uitoolkit/ui/TTTableView.h"

#include <algorithm>

#include "uitoolkit/style/TTStyledButtonNode.h"
#include "uitoolkit/style/TTStyledLinkNode.h"
#include "uitoolkit/ui/TTNavigator.h"

using namespace platform;

TTTableView::~TTTableView() = default;

void TTTableView::setHighlightedLabel(TTStyledTextLabel* label) {
    if (label == highlightedLabel_.get()) return;
    if (highlightedLabel_) highlightedLabel_->setHighlightedNode(nullptr);
    highlightedLabel_.reset(label);
}

void TTTableView::selectRowAtIndexPath(IndexPath indexPath, bool animated, TableViewScrollPosition position) {
    if (highlightedLabel_) return;
    TableView::selectRowAtIndexPath(indexPath, animated, position);
}

void TTTableView::setContentOffset(Point offset, bool animated) {
    if (!isScrollEnabled()) return;
    // A reload or resize asks for the top; the origin stays in sight instead.
    if (contentOrigin_ != 0 && contentOffset().y == contentOrigin_ && offset.y == 0) return;
    ScrollView::setContentOffset(offset, animated);
}

void TTTableView::setContentSize(Size size) {
    if (contentOrigin_ == 0) {
        TableView::setContentSize(size);
        return;
    }
    float y = contentOffset().y;
    size.height = std::max(size.height, bounds().size.height + contentOrigin_);
    TableView::setContentSize(size);
    ScrollView::setContentOffset(Point{contentOffset().x, y}, false);
}

void TTTableView::reloadData() {
    float y = contentOffset().y;
    TableView::reloadData();
    if (contentOrigin_ != 0) ScrollView::setContentOffset(Point{contentOffset().x, y}, false);
    setHighlightedLabel(nullptr);
}

void TTTableView::layoutSubviews() {
    TableView::layoutSubviews();
}

void TTTableView::touchesBegan(const TouchSet& touches, Event* event) {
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
        Ref<TTStyledElement> node(highlightedLabel_->highlightedNode());
        if (auto* link = dynamic_cast<TTStyledLinkNode*>(node.get()))
            TTOpenURL(link->URL());
        else if (auto* button = dynamic_cast<TTStyledButtonNode*>(node.get()))
            TTOpenURL(button->URL());
        else if (node)
            node->performDefaultAction();
    }
    if (auto* delegate = dynamic_cast<TTTableViewTouchDelegate*>(this->delegate()))
        delegate->tableViewTouchesEnded(this, touches, event);
}
