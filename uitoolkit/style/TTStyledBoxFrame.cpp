#include "uitoolkit/style/TTStyledBoxFrame.h"

TTStyledBoxFrame::~TTStyledBoxFrame() {
    if (!firstChildFrame_) return;
    std::vector<platform::Ref<TTStyledFrame>> pending;
    pending.push_back(std::move(firstChildFrame_));
    releaseIteratively(pending);
}

void TTStyledBoxFrame::drawInRect(platform::Rect) {
    drawChildren();
}

void TTStyledBoxFrame::drawChildren() {
    for (TTStyledFrame* frame = firstChildFrame_.get(); frame; frame = frame->nextFrame())
        frame->drawInRect(frame->bounds());
}

platform::Font* TTStyledBoxFrame::font() const {
    return firstChildFrame_ ? firstChildFrame_->font() : nullptr;
}

TTStyledBoxFrame* TTStyledBoxFrame::hitTestSelf(platform::Point point) {
    if (!platform::rectContainsPoint(bounds(), point)) return nullptr;
    if (firstChildFrame_) {
        if (TTStyledBoxFrame* inner = firstChildFrame_->hitTest(point)) return inner;
    }
    return this;
}

void TTStyledBoxFrame::detachOwned(std::vector<platform::Ref<TTStyledFrame>>& into) {
    if (firstChildFrame_) into.push_back(std::move(firstChildFrame_));
    TTStyledFrame::detachOwned(into);
}
