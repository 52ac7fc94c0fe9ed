/*
 * Implements animation value storage and layer behaviour: setters forward redisplay to the owning
 * view, and sublayers form a tree, held by strong references downward and a raw superlayer pointer
 * upward. Each running animation is a record of key, animation and a timer on the main run loop.
 * The timer holds the layer weakly, and when it fires it calls finish, which removes the record
 * and reports finished true. removeAnimationForKey, removeAllAnimations and replacement report
 * false through the same stopped helper.
 */
#include "platform/ui/Layer.h"

#include <algorithm>
#include <utility>

#include "platform/foundation/Exception.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Color.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Image.h"
#include "platform/ui/View.h"

namespace platform {

namespace {
// This is a shared empty value with static lifetime, so a reference to it stays valid for any
// caller.
const Value kNoValue;
} // namespace

void Animation::setValue(const std::string& key, Value value) {
    // A value stored under an existing key replaces the old one.
    values_[key] = std::move(value);
}

const Value& Animation::valueForKey(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? kNoValue : it->second;
}

Layer::Layer() = default;

Layer::~Layer() {
    // Sublayers held elsewhere would otherwise keep a pointer to this freed layer.
    for (Ref<Layer>& sublayer : sublayers_)
        sublayer->superlayer_ = nullptr;
    discardBackingStore();
    // Gone with the view: nothing more is reported.
    for (auto& r : running_)
        r.timer->invalidate();
}

void Layer::setCornerRadius(float radius) {
    // A negative radius clamps to 0.
    cornerRadius_ = std::max(0.0f, radius);
    if (view_) view_->setNeedsDisplay();
}

void Layer::setContents(Image* image) {
    // Setting the same image does not schedule a redraw.
    if (image == contents_.get()) return;
    contents_.reset(image);
    if (view_) view_->setNeedsDisplay();
}

void Layer::setNeedsDisplay() {
    if (view_) view_->setNeedsDisplay();
}

void Layer::display() {}

bool Layer::masksToBounds() const {
    // Without a view this getter returns false, and setMasksToBounds does nothing.
    return view_ && view_->clipsToBounds();
}

void Layer::setMasksToBounds(bool masks) {
    if (view_) view_->setClipsToBounds(masks);
}

void Layer::stopped(Running running, bool finished) {
    // Invalidating the timer keeps it from calling finish later; the delegate is told only if it
    // is still alive.
    running.timer->invalidate();
    if (Ref<AnimationDelegate> delegate = running.animation->lockedDelegate())
        delegate->animationDidStop(running.animation.get(), finished);
}

void Layer::addAnimation(Animation* animation, const std::string& key) {
    PLATFORM_ASSERT(animation, "addAnimation: the animation must be non-null");
    PLATFORM_ASSERT(RunLoop::main().isCurrentThread(), "addAnimation: animations belong to the main thread");
    // This holds the layer across delegate calls, which may drop its last other reference.
    Ref<Layer> keep(this);
    // An empty key becomes a unique generated key from the counter; the generated prefix is what
    // animationKeys leaves out.
    std::string name = key.empty() ? "\x01" + std::to_string(unnamed_++) : key;
    // An animation under the same key stops first, with finished false, before the new one starts.
    removeAnimationForKey(name);
    Ref<Animation> held(animation);
    // The timer holds the layer weakly, so it never keeps the layer alive; if the layer is gone,
    // nothing happens. A duration of 0 fires after 0.25 s.
    Weak<Layer> layer(this);
    Ref<Timer> timer =
        RunLoop::main().scheduleTimer(animation->effectiveDuration(), false, [layer, held](Timer*) {
            if (Ref<Layer> l = layer.lock()) l->finish(held.get());
        });
    running_.push_back(Running{name, held, timer});
    // The delegate hears of the start after registration, so animationForKey already finds the
    // animation.
    if (Ref<AnimationDelegate> delegate = animation->lockedDelegate()) delegate->animationDidStart(animation);
}

void Layer::finish(Animation* animation) {
    Ref<Layer> keep(this);
    // The match is by pointer; if the animation was already removed, nothing is reported.
    auto it = std::find_if(running_.begin(), running_.end(),
                           [animation](const Running& r) { return r.animation.get() == animation; });
    if (it == running_.end()) return;
    // The record is erased before reporting, so the delegate sees the layer without it and may add
    // another under the same key.
    Running done = std::move(*it);
    running_.erase(it);
    stopped(std::move(done), true);
}

Animation* Layer::animationForKey(const std::string& key) const {
    for (auto& r : running_)
        if (r.key == key) return r.animation.get();
    return nullptr;
}

std::vector<std::string> Layer::animationKeys() const {
    std::vector<std::string> keys;
    for (auto& r : running_)
        if (r.key.empty() || r.key[0] != '\x01') keys.push_back(r.key);
    return keys;
}

void Layer::removeAnimationForKey(const std::string& key) {
    auto it =
        std::find_if(running_.begin(), running_.end(), [&key](const Running& r) { return r.key == key; });
    if (it == running_.end()) return;
    Ref<Layer> keep(this);
    Running done = std::move(*it);
    running_.erase(it);
    stopped(std::move(done), false);
}

void Layer::removeAllAnimations() {
    Ref<Layer> keep(this);
    // Records are moved out first, so animations that delegates add during the stops land in the
    // fresh list and are not stopped.
    std::vector<Running> all = std::move(running_);
    running_.clear();
    for (auto& r : all)
        stopped(std::move(r), false);
}

void Layer::insertSublayer(Layer* layer, int index) {
    PLATFORM_ASSERT(layer && layer != this, "insertSublayer: no layer, or the layer itself");
    // This keeps the layer alive while it leaves its old superlayer, which may be its only owner.
    Ref<Layer> keep(layer);
    layer->removeFromSuperlayer();
    // The index is clamped: -2 becomes 0, and 10 with 3 sublayers becomes 3, an append.
    index = std::clamp(index, 0, static_cast<int>(sublayers_.size()));
    sublayers_.insert(sublayers_.begin() + index, keep);
    layer->superlayer_ = this;
}

void Layer::removeFromSuperlayer() {
    // The pointer is cleared before the erase, which may release this layer.
    Layer* parent = std::exchange(superlayer_, nullptr);
    if (!parent) return;
    auto& siblings = parent->sublayers_;
    auto it =
        std::find_if(siblings.begin(), siblings.end(), [&](const Ref<Layer>& l) { return l.get() == this; });
    if (it != siblings.end()) siblings.erase(it); // may release this layer: last
}

void Layer::drawInContext(GraphicsContext&) {}

void GradientLayer::drawInContext(GraphicsContext& context) {
    // With no colours, nothing is drawn.
    if (colors_.empty()) return;
    Size size = frame().size;
    context.saveGState();
    context.clipToRect(Rect{{0, 0}, size});
    // Unit points are scaled by the frame size: the default (0.5, 0) to (0.5, 1) on a 100×40 frame
    // runs from (50, 0) to (50, 40).
    context.drawLinearGradient(colors_, {}, Point{startPoint_.x * size.width, startPoint_.y * size.height},
                               Point{endPoint_.x * size.width, endPoint_.y * size.height});
    context.restoreGState();
}

} // namespace platform
