/*
 * Free functions over any platform view. Frame setters read the frame, change one part and write
 * it back. screenFrame chains each view's bounds-to-superview transform up to the window. The
 * keyboard, orientation and first-responder helpers read shared platform state at the time of the
 * call.
 */
#include "uitoolkit/ui/TTViewAdditions.h"

#include <algorithm>
#include <vector>

#include "platform/ui/Application.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"

using namespace platform;

namespace {
// Each frame setter goes through here, so the view gets exactly one setFrame call holding the
// changed frame.
template <class Change> void changeFrame(View* view, Change change) {
    Rect f = view->frame();
    change(f);
    view->setFrame(f);
}

// Maps a view's bounds coordinates into its superview's: around the bounds' middle by the transform, then
// to the center.
AffineTransform toSuperview(const View* view) {
    // Example: bounds (0,0,100,50), identity transform, center (60,40): the point (0,0) becomes
    // (-50,-25) after the first translation, then (10,15), which is the frame origin.
    Rect b = view->bounds();
    AffineTransform t = affineTransformConcat(
        affineTransformMakeTranslation(-(b.origin.x + b.size.width / 2), -(b.origin.y + b.size.height / 2)),
        view->transform());
    return affineTransformConcat(t, affineTransformMakeTranslation(view->center().x, view->center().y));
}

bool interfaceIsLandscape() {
    // Follows the status bar orientation, not the device orientation, so a face-up or unknown
    // device orientation does not change the answer.
    InterfaceOrientation o = Application::sharedApplication()->statusBarOrientation();
    return o == InterfaceOrientation::LandscapeLeft || o == InterfaceOrientation::LandscapeRight;
}
} // namespace

void setLeft(View* view, float value) {
    changeFrame(view, [&](Rect& f) { f.origin.x = value; });
}

void setTop(View* view, float value) {
    changeFrame(view, [&](Rect& f) { f.origin.y = value; });
}

void setWidth(View* view, float value) {
    changeFrame(view, [&](Rect& f) { f.size.width = value; });
}

void setHeight(View* view, float value) {
    changeFrame(view, [&](Rect& f) { f.size.height = value; });
}

void setOrigin(View* view, Point value) {
    changeFrame(view, [&](Rect& f) { f.origin = value; });
}

void setSize(View* view, Size value) {
    changeFrame(view, [&](Rect& f) { f.size = value; });
}

Rect screenFrame(const View* view) {
    // The window is the root, and its frame is in screen coordinates.
    AffineTransform t = toSuperview(view);
    // Each superview's mapping is applied after the ones below it, so the walk ends with the
    // root's mapping into screen coordinates.
    for (const View* v = view->superview(); v; v = v->superview())
        t = affineTransformConcat(t, toSuperview(v));
    return rectApplyAffineTransform(view->bounds(), t);
}

Point offsetFromView(const View* view, const View* ancestor) {
    const View* superview = view->superview();
    // A view with no superview is its own root: it is at zero from itself, and otherwise its frame
    // origin is taken as it stands.
    if (!superview) return ancestor == view ? Point{} : origin(view);
    return superview->convertPointToView(origin(view), ancestor);
}

float orientationWidth(const View* view) {
    return interfaceIsLandscape() ? height(view) : width(view);
}

float orientationHeight(const View* view) {
    return interfaceIsLandscape() ? width(view) : height(view);
}

Rect frameWithKeyboardSubtracted(const View* view, float plusHeight) {
    Rect f = view->frame();
    Keyboard* keyboard = Keyboard::sharedKeyboard();
    // With the keyboard hidden, the frame comes back unchanged.
    if (!keyboard->isVisible()) return f;
    float keyboardTop = rectMinY(keyboard->frame()) - plusHeight;
    // Example: keyboard top at 264 with plusHeight 44 gives 220. A screen bottom of 400 covers
    // 180, so a height of 300 becomes 120. A height of 150 would become 0, never negative.
    float covered = rectMaxY(screenFrame(view)) - keyboardTop;
    if (covered > 0) f.size.height = std::max(0.0f, f.size.height - covered);
    return f;
}

void removeAllSubviews(View* view) {
    std::vector<Ref<View>> children = view->subviews(); // a view told of its move may change the list
    for (const Ref<View>& child : children)
        if (child->superview() == view) child->removeFromSuperview();
}

ViewController* viewController(const View* view) {
    // The walk starts at the view itself, so a controller's own view answers with that controller.
    for (const View* v = view; v; v = v->superview())
        if (ViewController* controller = v->owningController()) return controller;
    return nullptr;
}

void scrollFirstResponderIntoView(platform::ScrollView* scrollView) {
    platform::Window* window = scrollView->window();
    if (!window) return;
    // The first responder need not be a view; anything else is ignored.
    auto* responder = dynamic_cast<platform::View*>(window->firstResponder());
    if (!responder || responder == scrollView || !responder->isDescendantOfView(scrollView)) return;
    // The responder's bounds are converted into the scroll view's coordinates. The scroll happens
    // without animation.
    scrollView->scrollRectToVisible(responder->convertRectToView(responder->bounds(), scrollView), false);
}
