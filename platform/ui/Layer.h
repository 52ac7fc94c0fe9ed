// What a view draws on: its corner radius, its contents image and its running animations. Every view has
// one (`View::layer`), made on first use by the view's `makeLayer`; it belongs to the view.
//
// A layer with a contents image shows that bitmap stretched over its view's bounds in place of the view's
// `drawRect`. Before a view that needs display is drawn, its layer is asked to `display`: a subclass sets
// or clears the contents there; the base keeps what it has.
//
// Otherwise what the view's `drawRect` drew is kept in the layer's backing store: pixels of the view's
// bounds at the render's scale, drawn again only when the view needs display or its bounds or the scale
// changed, and composited on every render. The store goes when the view leaves its window, on a memory
// warning (Renderer::discardBackingStores) and with the layer; the next render draws it again.
//
// A rounded layer fills its background colour within the rounded bounds; when its view clips
// (`masksToBounds` is the view's `clipsToBounds`), content and subviews are clipped to the rounded bounds
// too (Renderer.h).
//
// Animations added to a layer change nothing while they run: the layer shows its final state at once, and
// the animation ends `duration` seconds later on the main run loop (platform::Clock), when it leaves the
// layer and its delegate hears `animationDidStop` with finished true. An animation removed before its end
// stops then, with finished false; one whose layer went with its view is not reported. Main thread only.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/foundation/Geometry.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

namespace platform {

class Animation;
class Color;
class GraphicsContext;
class Image;
class Layer;
class Timer;
class View;

// The platform's timing function names.
inline constexpr const char* kMediaTimingFunctionLinear = "linear";
inline constexpr const char* kMediaTimingFunctionEaseIn = "easeIn";
inline constexpr const char* kMediaTimingFunctionEaseOut = "easeOut";
inline constexpr const char* kMediaTimingFunctionEaseInEaseOut = "easeInEaseOut";
inline constexpr const char* kMediaTimingFunctionDefault = "default";

// Every operation is optional. Implementers derive from platform::Object too (held weakly).
class AnimationDelegate {
public:
    virtual ~AnimationDelegate() = default;
    virtual void animationDidStart(Animation* animation) { (void)animation; }
    virtual void animationDidStop(Animation* animation, bool finished) {
        (void)animation;
        (void)finished;
    }
};

class Animation : public Object {
public:
    static Ref<Animation> animation() { return make<Animation>(); }

    // Seconds; 0 means the default of 0.25.
    double duration() const { return duration_; }
    void setDuration(double duration) { duration_ = duration; }
    double effectiveDuration() const { return duration_ > 0 ? duration_ : 0.25; }
    const std::string& timingFunction() const { return timingFunction_; }
    void setTimingFunction(std::string name) { timingFunction_ = std::move(name); }
    AnimationDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(AnimationDelegate* delegate) { delegate_ = delegate; }
    // The delegate while it lives, held for a call.
    Ref<AnimationDelegate> lockedDelegate() const { return delegate_.lock(); }
    // Values the caller keeps with the animation, read back when it stops.
    void setValue(const std::string& key, Value value);
    // Null when nothing is stored under the key.
    const Value& valueForKey(const std::string& key) const;

private:
    double duration_ = 0;
    std::string timingFunction_ = kMediaTimingFunctionDefault;
    Weak<AnimationDelegate> delegate_;
    std::map<std::string, Value> values_;
};

// The platform's transition types and subtypes.
inline constexpr const char* kTransitionFade = "fade";
inline constexpr const char* kTransitionMoveIn = "moveIn";
inline constexpr const char* kTransitionPush = "push";
inline constexpr const char* kTransitionReveal = "reveal";
inline constexpr const char* kTransitionFromRight = "fromRight";
inline constexpr const char* kTransitionFromLeft = "fromLeft";
inline constexpr const char* kTransitionFromTop = "fromTop";
inline constexpr const char* kTransitionFromBottom = "fromBottom";

// A change of the layer's whole content (a view coming in, say), drawn as `type` from `subtype`.
class Transition : public Animation {
public:
    static Ref<Transition> animation() { return make<Transition>(); }
    const std::string& type() const { return type_; }
    void setType(std::string type) { type_ = std::move(type); }
    const std::string& subtype() const { return subtype_; }
    void setSubtype(std::string subtype) { subtype_ = std::move(subtype); }

private:
    std::string type_ = kTransitionFade;
    std::string subtype_;
};

class Layer : public Object {
public:
    Layer();
    ~Layer() override;

    // The view the layer belongs to (null once it is gone).
    View* view() const { return view_; }

    // Points; 0 for square corners.
    float cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(float radius);
    // Shown in place of the view's drawRect while set (null by default).
    Image* contents() const { return contents_.get(); }
    void setContents(Image* image);
    // Asks for `display` before the view is drawn next.
    void setNeedsDisplay();
    // Called by the renderer before it draws a view that needs display. Empty in the base.
    virtual void display();

    // Whether drawRect's pixels are kept (see above).
    bool hasBackingStore() const { return backing_ != nullptr; }
    // Drops the pixels; the view is drawn again when it is next rendered (Renderer.cpp).
    void discardBackingStore();
    struct BackingStore; // the renderer's (Renderer.cpp)

    // The view's clipsToBounds.
    bool masksToBounds() const;
    void setMasksToBounds(bool masks);

    // ---- sublayers: drawn over the view's content and under its subviews, back to front, each at its
    // frame (its superlayer's coordinates; the view's bounds coordinates for the view's own layer).
    Layer* superlayer() const { return superlayer_; }
    const std::vector<Ref<Layer>>& sublayers() const { return sublayers_; }
    void addSublayer(Layer* layer) { insertSublayer(layer, static_cast<int>(sublayers_.size())); }
    // Index 0 is the back; past the end appends. A layer with another superlayer moves here.
    void insertSublayer(Layer* layer, int index);
    void removeFromSuperlayer();
    Rect frame() const { return frame_; }
    void setFrame(Rect frame) { frame_ = frame; }
    // Draws the layer's own content in (0, 0, frame size) of the current user space. Empty here.
    virtual void drawInContext(GraphicsContext& context);

    // Adds `animation` under `key` (an empty key is a key of its own), replacing and stopping one under the
    // same key. A null animation is an assertion.
    void addAnimation(Animation* animation, const std::string& key);
    Animation* animationForKey(const std::string& key) const;
    std::vector<std::string> animationKeys() const;
    void removeAnimationForKey(const std::string& key);
    void removeAllAnimations();

private:
    friend class View;
    friend class Renderer;
    struct Running {
        std::string key;
        Ref<Animation> animation;
        Ref<Timer> timer;
    };
    void finish(Animation* animation);
    static void stopped(Running running, bool finished);

    View* view_ = nullptr;        // the view owns its layer
    Layer* superlayer_ = nullptr; // which holds this one
    std::vector<Ref<Layer>> sublayers_;
    Rect frame_;
    float cornerRadius_ = 0;
    Ref<Image> contents_;
    std::vector<Running> running_;
    int unnamed_ = 0;
    BackingStore* backing_ = nullptr; // owned
};

// A layer filled with a linear gradient through its colours, evenly spaced, from `startPoint` to
// `endPoint` (unit coordinates of the layer's frame: top to bottom by default).
class GradientLayer : public Layer {
public:
    const std::vector<Ref<Color>>& colors() const { return colors_; }
    void setColors(std::vector<Ref<Color>> colors) { colors_ = std::move(colors); }
    Point startPoint() const { return startPoint_; }
    void setStartPoint(Point point) { startPoint_ = point; }
    Point endPoint() const { return endPoint_; }
    void setEndPoint(Point point) { endPoint_ = point; }
    void drawInContext(GraphicsContext& context) override;

private:
    std::vector<Ref<Color>> colors_;
    Point startPoint_{0.5f, 0}, endPoint_{0.5f, 1};
};

} // namespace platform
