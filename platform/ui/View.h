// A rectangle of the screen and the views inside it. See Responder.h for the UI layer's error model.
//
// Geometry: `center` is the middle of the view in its superview's coordinates, `bounds` the view's own
// coordinates (its origin is where the view's content starts), and `transform` maps the bounds around the
// center; `frame` is derived from the three. Changing the bounds' size (directly or through the frame)
// resizes subviews by their autoresizing masks and asks for a layout; the layout happens on
// `layoutIfNeeded`, or for views in a window, on the next run-loop pass.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/Geometry.h"
#include "platform/foundation/Selector.h"
#include "platform/ui/Color.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Responder.h"

namespace platform {

class ViewController;
class Window;

enum class ViewContentMode {
    ScaleToFill,
    ScaleAspectFit,
    ScaleAspectFill,
    Redraw,
    Center,
    Top,
    Bottom,
    Left,
    Right,
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight,
};

// Which parts of a view's frame follow a change of its superview's size.
enum ViewAutoresizing : unsigned {
    ViewAutoresizingNone = 0,
    ViewAutoresizingFlexibleLeftMargin = 1 << 0,
    ViewAutoresizingFlexibleWidth = 1 << 1,
    ViewAutoresizingFlexibleRightMargin = 1 << 2,
    ViewAutoresizingFlexibleTopMargin = 1 << 3,
    ViewAutoresizingFlexibleHeight = 1 << 4,
    ViewAutoresizingFlexibleBottomMargin = 1 << 5,
};

// What an assistive reader says a view is (the platform's bits; combine them).
enum AccessibilityTraits : unsigned long long {
    AccessibilityTraitNone = 0,
    AccessibilityTraitButton = 1 << 0,
    AccessibilityTraitLink = 1 << 1,
    AccessibilityTraitStaticText = 1 << 6,
};

class View : public Responder {
public:
    View() = default;
    ~View() override;
    // Sets the frame; answers true. Subclasses extend it.
    virtual bool initWithFrame(Rect frame);

    // ---- geometry (points)
    Rect frame() const;
    // With a transform other than the identity, the frame's size becomes the bounds' size as it is.
    virtual void setFrame(Rect frame);
    Rect bounds() const { return bounds_; }
    virtual void setBounds(Rect bounds);
    Point center() const { return center_; }
    virtual void setCenter(Point center);
    const AffineTransform& transform() const { return transform_; }
    virtual void setTransform(const AffineTransform& transform);
    // Pixels per point of the view's content (1 unless set). A change asks for a layout, as the content's
    // size in pixels changed; values of 0 or less are ignored.
    float contentScaleFactor() const { return contentScaleFactor_; }
    virtual void setContentScaleFactor(float scale);

    // The size that fits `size` best (default: the current bounds' size), and resizing to it (the frame's
    // origin stays).
    virtual Size sizeThatFits(Size size) const;
    void sizeToFit();

    // ---- hierarchy
    View* superview() const { return superview_; }
    // Back to front.
    const std::vector<Ref<View>>& subviews() const { return subviews_; }
    // The window the view is in (itself for a window), or null.
    virtual Window* window() const;
    // Adds on top; a view already in another superview moves, one already here goes to the top.
    void addSubview(View* view);
    // Inserts at `index` (0 is the back); an index past the end appends.
    void insertSubview(View* view, int index);
    void insertSubviewAboveSubview(View* view, View* sibling);
    void insertSubviewBelowSubview(View* view, View* sibling);
    void removeFromSuperview();
    void bringSubviewToFront(View* view);
    void sendSubviewToBack(View* view);
    void exchangeSubviewAtIndex(int index1, int index2);
    bool isDescendantOfView(const View* view) const; // true for the view itself
    // Depth first, the view itself first; null when none has the tag.
    View* viewWithTag(int tag);

    // Told around moves; empty by default.
    virtual void didAddSubview(View* subview);
    virtual void willRemoveSubview(View* subview);
    virtual void willMoveToSuperview(View* newSuperview);
    virtual void didMoveToSuperview();
    virtual void willMoveToWindow(Window* newWindow);
    virtual void didMoveToWindow();

    // ---- appearance and behaviour flags
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    bool isHidden() const { return hidden_; }
    virtual void setHidden(bool hidden) { hidden_ = hidden; }
    float alpha() const { return alpha_; }
    virtual void setAlpha(float alpha);
    bool isOpaque() const { return opaque_; }
    void setOpaque(bool opaque) { opaque_ = opaque; }
    bool clipsToBounds() const { return clipsToBounds_; }
    void setClipsToBounds(bool clips) { clipsToBounds_ = clips; }
    Color* backgroundColor() const { return backgroundColor_.get(); }
    virtual void setBackgroundColor(Color* color) { backgroundColor_.reset(color); }
    ViewContentMode contentMode() const { return contentMode_; }
    void setContentMode(ViewContentMode mode) { contentMode_ = mode; }
    unsigned autoresizingMask() const { return autoresizingMask_; }
    void setAutoresizingMask(unsigned mask) { autoresizingMask_ = mask; }
    bool autoresizesSubviews() const { return autoresizesSubviews_; }
    void setAutoresizesSubviews(bool autoresizes) { autoresizesSubviews_ = autoresizes; }
    bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
    void setUserInteractionEnabled(bool enabled) { userInteractionEnabled_ = enabled; }
    bool isMultipleTouchEnabled() const { return multipleTouchEnabled_; }
    void setMultipleTouchEnabled(bool enabled) { multipleTouchEnabled_ = enabled; }
    bool isExclusiveTouch() const { return exclusiveTouch_; }
    void setExclusiveTouch(bool exclusive) { exclusiveTouch_ = exclusive; }

    // The view's layer (corner radius, contents, animations), made on first use.
    Layer* layer();
    // The layer if it was made, without making one.
    Layer* existingLayer() const { return layer_.get(); }
    // The corner radius of the layer, 0 while it has none.
    float cornerRadius() const { return layer_ ? layer_->cornerRadius() : 0; }

    // ---- accessibility: what an assistive reader finds and says. Plain fields here (not an element, no
    // label, no traits); views that compute them override the getters.
    virtual bool isAccessibilityElement() const { return accessibilityElement_; }
    void setIsAccessibilityElement(bool element) { accessibilityElement_ = element; }
    virtual std::string accessibilityLabel() const { return accessibilityLabel_; }
    void setAccessibilityLabel(std::string label) { accessibilityLabel_ = std::move(label); }
    // AccessibilityTraits bits.
    virtual unsigned long long accessibilityTraits() const { return accessibilityTraits_; }
    void setAccessibilityTraits(unsigned long long traits) { accessibilityTraits_ = traits; }

    // ---- layout
    // A new view needs a layout; so does one whose bounds' size or content scale changed.
    void setNeedsLayout();
    bool needsLayout() const { return needsLayout_; }
    // Lays out this view if it needs it, then its subviews, top down.
    void layoutIfNeeded();
    // Empty by default: subclasses place their subviews.
    virtual void layoutSubviews();

    // ---- drawing (see Renderer.h)
    // The content is drawn again on the next render (a mark made inside drawRect, by the render after).
    // New views need display. Whatever changes what drawRect draws marks the view.
    void setNeedsDisplay() { needsDisplay_ = true; }
    bool needsDisplay() const { return needsDisplay_; }
    void clearNeedsDisplay() { needsDisplay_ = false; }
    // Whether drawRect draws anything: a class that overrides drawRect answers true (while it has content
    // to draw). The renderer never calls drawRect of a view that answers false. False by default.
    virtual bool drawsContent() const { return false; }
    // Draws the view's own content into GraphicsContext::current(), whose user space is the view's bounds
    // coordinates, clipped to them. What it draws is kept in the layer's backing store and composited over
    // the background colour on every render (Renderer.h). Empty by default.
    virtual void drawRect(Rect rect);

    // ---- animations (ViewAnimation.cpp). Changes made between begin and commit, or inside the block,
    // take their final values at once; the did-stop selector or completion is called from the main run
    // loop `duration` seconds (after the delay) from the commit, with finished true. Main thread only.
    using AnimationDidStop = Selector<std::string, bool, void*>; // animation id, finished, context
    static void beginAnimations(std::string animationID = {}, void* context = nullptr);
    static void commitAnimations();
    // Seconds; 0.2 by default.
    static void setAnimationDuration(double duration);
    static void setAnimationDelay(double delay);
    // How the animation paces itself (the platform's numbers); kept for the caller's sake, as every change
    // takes its final value at once. EaseInOut by default.
    enum class AnimationCurve { EaseInOut = 0, EaseIn = 1, EaseOut = 2, Linear = 3 };
    static void setAnimationCurve(AnimationCurve curve);
    // The curve of the innermost open animation, else of the last one committed.
    static AnimationCurve animationCurve();
    // Not owned: a delegate gone by the end of the animation is not called.
    static void setAnimationDelegate(Object* delegate);
    static void setAnimationDidStopSelector(AnimationDidStop selector);
    // The whole view turned or curled between its old and new content during the animation. Like every
    // animation here it shows its final state at once; `cache` is kept for the caller's sake only.
    enum class AnimationTransition {
        None = 0,
        FlipFromLeft = 1,
        FlipFromRight = 2,
        CurlUp = 3,
        CurlDown = 4
    };
    static void setAnimationTransition(AnimationTransition transition, View* view, bool cache);
    // Whether begin/commit changes are being collected into an animation.
    static bool isAnimating();
    static void animateWithDuration(double duration, const std::function<void()>& animations,
                                    std::function<void(bool)> completion = {});

    // ---- hit testing and conversion
    // The deepest visible, interactive view containing `point` (in this view's coordinates), front first;
    // null when the point is outside or the view is hidden, transparent (alpha below 0.01) or not
    // interactive.
    virtual View* hitTest(Point point, Event* event);
    virtual bool pointInside(Point point, Event* event) const;
    // Between this view's coordinates and `view`'s; a null view means the window (or, outside a window,
    // the coordinates of the topmost superview).
    Point convertPointToView(Point point, const View* view) const;
    Point convertPointFromView(Point point, const View* view) const;
    // Rectangles convert as the bounding box of their converted corners.
    Rect convertRectToView(Rect rect, const View* view) const;
    Rect convertRectFromView(Rect rect, const View* view) const;

    // The controller this is the view of (not kept), else null.
    ViewController* owningController() const { return controller_.get(); }

    Responder* nextResponder() const override;

protected:
    // Makes the view's layer on first use; subclasses answer a layer of their own class.
    virtual Ref<Layer> makeLayer();
    Window* responderWindow() const override { return window(); }
    // Maps this view's coordinates into its superview's (the root's into its own parent space).
    AffineTransform transformToSuperview() const;
    // Maps this view's coordinates into the space above its root view (the screen for a window).
    AffineTransform transformToRootSpace() const;

private:
    void boundsSizeChanged(Size oldSize);
    void autoresizeSubviews(Size oldSize);
    void moveToSuperview(View* newSuperview, int index);
    static void tellWillMoveToWindow(View* view, Window* window);
    static void tellDidMoveToWindow(View* view);
    int indexOfSubview(const View* view) const;

    Point center_;
    Rect bounds_;
    AffineTransform transform_;
    float contentScaleFactor_ = 1;
    View* superview_ = nullptr; // the superview owns this view
    std::vector<Ref<View>> subviews_;
    int tag_ = 0;
    bool hidden_ = false, opaque_ = true, clipsToBounds_ = false;
    float alpha_ = 1;
    Ref<Color> backgroundColor_;
    ViewContentMode contentMode_ = ViewContentMode::ScaleToFill;
    unsigned autoresizingMask_ = ViewAutoresizingNone;
    bool autoresizesSubviews_ = true;
    bool userInteractionEnabled_ = true, multipleTouchEnabled_ = false, exclusiveTouch_ = false;
    bool needsLayout_ = true;
    bool needsDisplay_ = true;
    bool accessibilityElement_ = false;
    std::string accessibilityLabel_;
    unsigned long long accessibilityTraits_ = AccessibilityTraitNone;
    Ref<Layer> layer_;
    friend class ViewController;
    Weak<ViewController> controller_; // the controller this is the view of (it holds the view)
};

// A new view of class V initialised with `frame` (null when its initialiser fails).
template <class V = View> Ref<V> makeView(Rect frame) {
    Ref<V> view = make<V>();
    return view->initWithFrame(frame) ? view : nullptr;
}

} // namespace platform
