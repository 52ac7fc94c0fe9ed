/*
 * Implements View's geometry, hierarchy, layout, hit testing and coordinate conversion. Geometry
 * is stored as center, bounds and transform, and the frame is computed from them. A change of the
 * bounds' size first autoresizes the subviews, then marks the view for layout; a view in a window
 * then queues a layout pass on the main run loop. Each view owns its subviews through Refs and
 * points back to its superview without owning it. Every move goes through moveToSuperview, which
 * sends the will/did hooks in a fixed order. Hit testing and conversion chain transformToSuperview
 * up to the root.
 */
#include "platform/ui/View.h"

#include <algorithm>

#include "platform/foundation/Exception.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"

namespace platform {

namespace {

// Views in a window are laid out on the next pass of the main run loop.
void scheduleLayoutPass() {
    // Each call queues its own pass, and that pass lays out every window.
    RunLoop::main().perform([] { Application::sharedApplication()->layoutWindows(); });
}

// One axis of autoresizing: the flexible parts among margin-before, size and margin-after share the change
// of the superview's length in proportion to their current lengths (evenly when those are all zero).
void autoresizeAxis(float oldLength, float newLength, float& origin, float& size, bool flexBefore,
                    bool flexSize, bool flexAfter) {
    float delta = newLength - oldLength;
    // Each true flag counts as 1, so flexible is the number of flexible parts.
    int flexible = flexBefore + flexSize + flexAfter;
    // Nothing changes when the length stays the same or when no part may flex.
    if (delta == 0 || flexible == 0) return;
    float before = flexBefore ? origin : 0;
    float middle = flexSize ? size : 0;
    float after = flexAfter ? oldLength - origin - size : 0;
    float total = before + middle + after;
    float beforeShare, sizeShare;
    if (total > 0) {
        // Example: old length 100, new length 200, origin 10, size 50, with the left margin and
        // size flexible: delta 100 splits 10:50, so the origin becomes 26.67 and the size 133.33.
        // The fixed right margin stays 40.
        beforeShare = delta * before / total;
        sizeShare = delta * middle / total;
    } else {
        // When every flexible part has zero length, each one takes an even share, for example
        // delta/2 each with two flexible parts.
        beforeShare = flexBefore ? delta / flexible : 0;
        sizeShare = flexSize ? delta / flexible : 0;
    }
    origin += beforeShare;
    // A shrink can't make the size negative; the origin is not clamped.
    size = std::max(0.0f, size + sizeShare);
}

} // namespace

View::~View() {
    // Subviews may outlive this view through other Refs, so their back pointers are cleared, as is
    // the layer's.
    for (auto& subview : subviews_)
        subview->superview_ = nullptr;
    if (layer_) layer_->view_ = nullptr;
}

Ref<Layer> View::makeLayer() {
    return make<Layer>();
}

Layer* View::layer() {
    if (!layer_) {
        layer_ = makeLayer();
        // makeLayer is virtual, so a subclass that answers null trips this assertion.
        PLATFORM_ASSERT(layer_, "layer: makeLayer must answer a layer");
        layer_->view_ = this;
    }
    return layer_.get();
}

bool View::initWithFrame(Rect frame) {
    setFrame(frame);
    return true;
}

// ---- geometry

Rect View::frame() const {
    // The bounds' size is centred on the origin, transformed, then moved to the center. Example:
    // bounds 100x40 with the identity transform and center (60,30) give a frame at (10,10) sized
    // 100x40. The bounds' origin plays no part.
    Rect local{{-bounds_.size.width / 2, -bounds_.size.height / 2}, bounds_.size};
    Rect r = rectApplyAffineTransform(local, transform_);
    r.origin.x += center_.x;
    r.origin.y += center_.y;
    return r;
}

void View::setFrame(Rect frame) {
    // Standardizing turns negative sizes into positive ones. The transform is ignored: the frame's
    // middle becomes the center and its size the bounds' size.
    frame = rectStandardize(frame);
    Size old = bounds_.size;
    center_ = Point{rectMidX(frame), rectMidY(frame)};
    bounds_.size = frame.size;
    // Only a change of size autoresizes subviews and asks for layout; a frame that only moves does
    // neither.
    if (!(old == bounds_.size)) boundsSizeChanged(old);
}

void View::setBounds(Rect bounds) {
    Size old = bounds_.size;
    bounds_ = bounds;
    // Changing only the bounds' origin scrolls the content without any layout.
    if (!(old == bounds_.size)) boundsSizeChanged(old);
}

void View::setCenter(Point center) {
    // Center and transform changes trigger no layout.
    center_ = center;
}

void View::setTransform(const AffineTransform& transform) {
    transform_ = transform;
}

void View::setContentScaleFactor(float scale) {
    // Values of 0 or less, and repeats of the current scale, are ignored.
    if (scale <= 0 || scale == contentScaleFactor_) return;
    contentScaleFactor_ = scale;
    setNeedsLayout(); // the content's pixel size changed
}

void View::setAlpha(float alpha) {
    alpha_ = std::clamp(alpha, 0.0f, 1.0f);
}

Size View::sizeThatFits(Size) const {
    return bounds_.size;
}

void View::sizeToFit() {
    // The frame's origin is kept, so with the identity transform the top-left corner stays in
    // place.
    setFrame(Rect{frame().origin, sizeThatFits(bounds_.size)});
}

void View::boundsSizeChanged(Size oldSize) {
    // Subviews are resized first, so the layout that follows sees their new frames.
    if (autoresizesSubviews_) autoresizeSubviews(oldSize);
    setNeedsLayout();
}

void View::autoresizeSubviews(Size oldSize) {
    // A copy is iterated because setFrame is virtual and an override may change the subviews.
    for (auto& subview : std::vector<Ref<View>>(subviews_)) {
        unsigned mask = subview->autoresizingMask_;
        if (mask == ViewAutoresizingNone) continue;
        // bounds_.size is already the new size here, while oldSize gives the length the margins
        // were measured against.
        Rect f = subview->frame();
        autoresizeAxis(oldSize.width, bounds_.size.width, f.origin.x, f.size.width,
                       mask & ViewAutoresizingFlexibleLeftMargin, mask & ViewAutoresizingFlexibleWidth,
                       mask & ViewAutoresizingFlexibleRightMargin);
        autoresizeAxis(oldSize.height, bounds_.size.height, f.origin.y, f.size.height,
                       mask & ViewAutoresizingFlexibleTopMargin, mask & ViewAutoresizingFlexibleHeight,
                       mask & ViewAutoresizingFlexibleBottomMargin);
        subview->setFrame(f);
    }
}

// ---- hierarchy

Window* View::window() const {
    const View* view = this;
    // Only a root that is a Window counts, so a view in a detached tree answers null.
    while (view->superview_)
        view = view->superview_;
    return dynamic_cast<Window*>(const_cast<View*>(view));
}

int View::indexOfSubview(const View* view) const {
    for (size_t i = 0; i < subviews_.size(); ++i)
        if (subviews_[i] == view) return static_cast<int>(i);
    return -1;
}

bool View::isDescendantOfView(const View* view) const {
    for (const View* v = this; v; v = v->superview_)
        if (v == view) return true;
    return false;
}

void View::addSubview(View* view) {
    PLATFORM_ASSERT(view, "addSubview: the view must be non-null");
    insertSubview(view, static_cast<int>(subviews_.size()));
}

void View::insertSubview(View* view, int index) {
    PLATFORM_ASSERT(view, "insertSubview: the view must be non-null");
    // This is true when view is this view or one of its ancestors, which would make a cycle.
    PLATFORM_ASSERT(!isDescendantOfView(view), "A view cannot be added to itself or to one of its subviews");
    PLATFORM_ASSERT(index >= 0, "insertSubview: index %d is negative", index);
    moveToSuperview(view, index);
}

void View::insertSubviewAboveSubview(View* view, View* sibling) {
    int at = indexOfSubview(sibling);
    PLATFORM_ASSERT(at >= 0, "insertSubview: the sibling is not a subview");
    // Removing the view first can shift the sibling down by one.
    if (view && view->superview_ == this && indexOfSubview(view) < at) --at;
    // Example: with subviews [A,B,C], putting A above C sets at to 2, then to 1, and inserting A
    // at 2 after its removal gives [B,C,A].
    insertSubview(view, at + 1);
}

void View::insertSubviewBelowSubview(View* view, View* sibling) {
    int at = indexOfSubview(sibling);
    PLATFORM_ASSERT(at >= 0, "insertSubview: the sibling is not a subview");
    // Same shift as above: with [A,B,C], putting A below C inserts at 1 after A's removal, giving
    // [B,A,C].
    if (view && view->superview_ == this && indexOfSubview(view) < at) --at;
    insertSubview(view, at);
}

void View::moveToSuperview(View* view, int index) {
    // The Ref keeps the view alive once its old superview's vector lets go of it.
    Ref<View> keep(view);
    // A move within the same superview only reorders it: no hooks are sent and no layout is asked
    // for.
    if (view->superview_ == this) {
        subviews_.erase(subviews_.begin() + indexOfSubview(view));
        // The clamp comes after the removal, so an index equal to the old count still means the
        // top.
        index = std::min(index, static_cast<int>(subviews_.size()));
        subviews_.insert(subviews_.begin() + index, keep);
        return;
    }
    // Both windows are read before anything changes, to decide whether the subtree changes window.
    Window* oldWindow = view->window();
    Window* newWindow = window();
    // Hook order: willMoveToSuperview, willMoveToWindow on the subtree, the old superview's
    // willRemoveSubview, the move itself, didMoveToWindow on the subtree, didMoveToSuperview, then
    // didAddSubview.
    view->willMoveToSuperview(this);
    if (oldWindow != newWindow) tellWillMoveToWindow(view, newWindow);
    if (View* old = view->superview_) {
        old->willRemoveSubview(view);
        old->subviews_.erase(old->subviews_.begin() + old->indexOfSubview(view));
        view->superview_ = nullptr;
    }
    index = std::min(index, static_cast<int>(subviews_.size()));
    subviews_.insert(subviews_.begin() + index, keep);
    view->superview_ = this;
    if (oldWindow != newWindow) tellDidMoveToWindow(view);
    view->didMoveToSuperview();
    didAddSubview(view);
    // A view arriving in a window is laid out on the next pass, even when nothing marked it.
    if (newWindow && oldWindow != newWindow) scheduleLayoutPass();
}

void View::removeFromSuperview() {
    View* old = superview_;
    if (!old) return;
    // Erasing it from the superview may drop the last other Ref, so this keeps the view alive
    // until the method returns.
    Ref<View> keep(this);
    Window* oldWindow = window();
    willMoveToSuperview(nullptr);
    if (oldWindow) tellWillMoveToWindow(this, nullptr);
    old->willRemoveSubview(this);
    // A first responder leaving the window stops being it.
    if (oldWindow) {
        auto* responder = dynamic_cast<View*>(oldWindow->firstResponder());
        if (responder && responder->isDescendantOfView(this)) responder->resignFirstResponder();
    }
    old->subviews_.erase(old->subviews_.begin() + old->indexOfSubview(this));
    superview_ = nullptr;
    if (oldWindow) tellDidMoveToWindow(this);
    didMoveToSuperview();
}

void View::bringSubviewToFront(View* view) {
    // The same-superview path of moveToSuperview clamps this index after removal, so the view
    // lands on top.
    if (view && view->superview_ == this) moveToSuperview(view, static_cast<int>(subviews_.size()));
}

void View::sendSubviewToBack(View* view) {
    if (view && view->superview_ == this) moveToSuperview(view, 0);
}

void View::exchangeSubviewAtIndex(int index1, int index2) {
    int count = static_cast<int>(subviews_.size());
    PLATFORM_ASSERT(index1 >= 0 && index1 < count && index2 >= 0 && index2 < count,
                    "exchangeSubviewAtIndex: index %d or %d is outside 0...%d", index1, index2, count - 1);
    // Only the order changes; no hooks are sent.
    std::swap(subviews_[index1], subviews_[index2]);
}

View* View::viewWithTag(int tag) {
    // Preorder: this view, then each subview's subtree from back to front.
    if (tag_ == tag) return this;
    for (auto& subview : subviews_)
        if (View* found = subview->viewWithTag(tag)) return found;
    return nullptr;
}

void View::tellWillMoveToWindow(View* view, Window* window) {
    view->willMoveToWindow(window);
    // Subviews are iterated from a copy because the hooks may change the hierarchy.
    for (auto& subview : std::vector<Ref<View>>(view->subviews_))
        tellWillMoveToWindow(subview.get(), window);
}

void View::tellDidMoveToWindow(View* view) {
    // Out of every window, its pixels go until it is shown again.
    if (view->layer_ && !view->window()) view->layer_->discardBackingStore();
    view->didMoveToWindow();
    for (auto& subview : std::vector<Ref<View>>(view->subviews_))
        tellDidMoveToWindow(subview.get());
}

void View::didAddSubview(View*) {}
void View::willRemoveSubview(View*) {}
void View::willMoveToSuperview(View*) {}
void View::didMoveToSuperview() {}
void View::willMoveToWindow(Window*) {}
void View::didMoveToWindow() {}

// ---- layout

void View::setNeedsLayout() {
    // Only the first mark queues a pass. Outside a window the mark waits for layoutIfNeeded.
    if (needsLayout_) return;
    needsLayout_ = true;
    if (window()) scheduleLayoutPass();
}

void View::layoutIfNeeded() {
    // The Ref keeps this view alive in case layoutSubviews removes it from its superview.
    Ref<View> keep(this);
    if (needsLayout_) {
        // The flag is cleared before layoutSubviews, so a setNeedsLayout made during it marks the
        // view again for a later pass.
        needsLayout_ = false;
        layoutSubviews();
    }
    // Subviews are visited even when this view needed no layout.
    for (auto& subview : std::vector<Ref<View>>(subviews_))
        subview->layoutIfNeeded();
}

void View::layoutSubviews() {}

void View::drawRect(Rect) {}

// ---- hit testing and conversion

bool View::pointInside(Point point, Event*) const {
    // The bounds' origin counts, so a scrolled bounds moves the area that takes touches.
    return rectContainsPoint(bounds_, point);
}

View* View::hitTest(Point point, Event* event) {
    if (hidden_ || !userInteractionEnabled_ || alpha_ < 0.01f || !pointInside(point, event)) return nullptr;
    // Subviews are searched from back to front in reverse order of the vector, so the frontmost
    // view that hits wins.
    for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
        View* subview = it->get();
        Point local =
            pointApplyAffineTransform(point, affineTransformInvert(subview->transformToSuperview()));
        if (View* hit = subview->hitTest(local, event)) return hit;
    }
    return this;
}

AffineTransform View::transformToSuperview() const {
    float midX = bounds_.origin.x + bounds_.size.width / 2;
    float midY = bounds_.origin.y + bounds_.size.height / 2;
    // It subtracts the bounds' middle, applies the transform, then adds the center. With bounds
    // (0,0,100,40), center (60,30) and the identity, the point (0,0) maps to (10,10), matching
    // frame().
    AffineTransform t = affineTransformConcat(affineTransformMakeTranslation(-midX, -midY), transform_);
    return affineTransformConcat(t, affineTransformMakeTranslation(center_.x, center_.y));
}

AffineTransform View::transformToRootSpace() const {
    AffineTransform t = transformToSuperview();
    // This view's mapping comes first, then each ancestor's, up to the root.
    for (const View* v = superview_; v; v = v->superview_)
        t = affineTransformConcat(t, v->transformToSuperview());
    return t;
}

namespace {
// The view a null conversion target stands for: the window, else the topmost superview.
const View* conversionTarget(const View* self, const View* view) {
    if (view) return view;
    if (Window* window = self->window()) return window;
    while (self->superview())
        self = self->superview();
    return self;
}
} // namespace

Point View::convertPointToView(Point point, const View* view) const {
    const View* target = conversionTarget(this, view);
    if (target == this) return point;
    // Both views go through the space above their roots, so the conversion works between any views
    // whose roots share that space.
    Point root = pointApplyAffineTransform(point, transformToRootSpace());
    return pointApplyAffineTransform(root, affineTransformInvert(target->transformToRootSpace()));
}

Point View::convertPointFromView(Point point, const View* view) const {
    const View* source = conversionTarget(this, view);
    if (source == this) return point;
    Point root = pointApplyAffineTransform(point, source->transformToRootSpace());
    return pointApplyAffineTransform(root, affineTransformInvert(transformToRootSpace()));
}

Rect View::convertRectToView(Rect rect, const View* view) const {
    const View* target = conversionTarget(this, view);
    if (target == this) return rect;
    // One combined transform is applied, so the rectangle becomes the bounding box of its four
    // converted corners.
    AffineTransform t =
        affineTransformConcat(transformToRootSpace(), affineTransformInvert(target->transformToRootSpace()));
    return rectApplyAffineTransform(rect, t);
}

Rect View::convertRectFromView(Rect rect, const View* view) const {
    const View* source = conversionTarget(this, view);
    if (source == this) return rect;
    AffineTransform t =
        affineTransformConcat(source->transformToRootSpace(), affineTransformInvert(transformToRootSpace()));
    return rectApplyAffineTransform(rect, t);
}

Responder* View::nextResponder() const {
    // A view without a superview answers null here.
    return superview_;
}

} // namespace platform
