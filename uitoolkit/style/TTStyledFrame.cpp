/*
 * A frame owns the rest of its list through nextFrame_. The destructor moves that reference into a
 * pending stack that releaseIteratively drains: each popped frame that holds its last reference
 * first hands over what it owns. Box frames extend detachOwned to add their child lists the same
 * way. hitTest walks the same list and returns the first box frame that any frame reports.
 */
#include "uitoolkit/style/TTStyledFrame.h"

TTStyledFrame::~TTStyledFrame() {
    if (!nextFrame_) return;
    std::vector<platform::Ref<TTStyledFrame>> pending;
    pending.push_back(std::move(nextFrame_));
    releaseIteratively(pending);
}

bool TTStyledFrame::initWithElement(TTStyledElement* element) {
    element_ = element;
    return true;
}

TTStyledBoxFrame* TTStyledFrame::hitTest(platform::Point point) {
    for (TTStyledFrame* frame = this; frame; frame = frame->nextFrame()) {
        if (TTStyledBoxFrame* hit = frame->hitTestSelf(point)) return hit;
    }
    return nullptr;
}

void TTStyledFrame::detachOwned(std::vector<platform::Ref<TTStyledFrame>>& into) {
    // Moving the reference out empties nextFrame_, so this frame's own destruction frees nothing
    // further.
    if (nextFrame_) into.push_back(std::move(nextFrame_));
}

void TTStyledFrame::releaseIteratively(std::vector<platform::Ref<TTStyledFrame>>& pending) {
    while (!pending.empty()) {
        platform::Ref<TTStyledFrame> frame = std::move(pending.back());
        pending.pop_back();
        // A frame that someone else still holds keeps its list intact; only a frame about to be
        // freed gives its owned frames to the loop.
        if (frame && frame->retainCount() == 1) frame->detachOwned(pending);
    }
}
