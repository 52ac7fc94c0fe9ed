// View's frame conveniences, screen places and view finding.
#include <algorithm>

#include "platform/ui/Application.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

namespace platform {

// Each setter reads the whole frame, changes one part and writes it back through setFrame, so any
// setFrame override sees the change.
void View::setLeft(float left) {
    Rect f = frame();
    f.origin.x = left;
    setFrame(f);
}

void View::setTop(float top) {
    Rect f = frame();
    f.origin.y = top;
    setFrame(f);
}

void View::setWidth(float width) {
    Rect f = frame();
    f.size.width = width;
    setFrame(f);
}

void View::setHeight(float height) {
    Rect f = frame();
    f.size.height = height;
    setFrame(f);
}

void View::setOrigin(Point origin) {
    Rect f = frame();
    f.origin = origin;
    setFrame(f);
}

void View::setSize(Size size) {
    Rect f = frame();
    f.size = size;
    setFrame(f);
}

Rect View::screenFrame() const {
    // The bounds pass through the full transform to root space, so superview offsets and view
    // transforms are both counted.
    return rectApplyAffineTransform(bounds(), transformToRootSpace());
}

Point View::offsetFromView(const View* ancestor) const {
    // Without a superview, the offset from the view itself is zero; from anything else it is the
    // view's own origin.
    if (!superview_) return ancestor == this ? Point{} : origin();
    return superview_->convertPointToView(origin(), ancestor);
}

namespace {
bool interfaceIsLandscape() {
    InterfaceOrientation o = Application::sharedApplication()->statusBarOrientation();
    return o == InterfaceOrientation::LandscapeLeft || o == InterfaceOrientation::LandscapeRight;
}
} // namespace

float View::orientationWidth() const {
    // In landscape, width and height swap, so the result is measured along the interface's axes.
    return interfaceIsLandscape() ? height() : width();
}

float View::orientationHeight() const {
    return interfaceIsLandscape() ? width() : height();
}

// Example: keyboard top 300 and plusHeight 20 give a limit of 280. A view whose screen bottom is
// 400 is covered by 120, so a height of 500 becomes 380. The height never goes below zero.
Rect View::frameWithKeyboardSubtracted(float plusHeight) const {
    Rect f = frame();
    Keyboard* keyboard = Keyboard::sharedKeyboard();
    if (!keyboard->isVisible()) return f;
    float keyboardTop = rectMinY(keyboard->frame()) - plusHeight;
    float covered = rectMaxY(screenFrame()) - keyboardTop;
    if (covered > 0) f.size.height = std::max(0.0f, f.size.height - covered);
    return f;
}

void View::removeAllSubviews() {
    std::vector<Ref<View>> children = subviews_; // a view told of its move may change the list
    // A child that has already been moved elsewhere by an earlier removal's side effects is
    // skipped.
    for (const Ref<View>& child : children)
        if (child->superview() == this) child->removeFromSuperview();
}

ViewController* View::viewController() const {
    // The search starts at this view and goes up through its superviews; the first view with a
    // controller decides the answer.
    for (const View* v = this; v; v = v->superview_)
        if (ViewController* controller = v->controller_.get()) return controller;
    return nullptr;
}

} // namespace platform
