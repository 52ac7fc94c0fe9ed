// What the toolkit asks of any platform view: parts of its frame, its place on the screen, the room the
// keyboard leaves it, and views found around it. Values are in points; every view passed is non-null.
// Main thread only.
//
// Names that are common words elsewhere (`left`, `width`, `setWidth`...) are plain functions at global
// scope; where a class has a member of the same name, call them as `::width(view)`.
#pragma once

#include "platform/foundation/Geometry.h"
#include "platform/ui/View.h"

namespace platform {
class ScrollView;
class ViewController;
} // namespace platform

// ---- parts of the frame
inline float left(const platform::View* view) {
    return platform::rectMinX(view->frame());
}
inline float top(const platform::View* view) {
    return platform::rectMinY(view->frame());
}
inline float right(const platform::View* view) {
    return platform::rectMaxX(view->frame());
}
inline float bottom(const platform::View* view) {
    return platform::rectMaxY(view->frame());
}
inline float width(const platform::View* view) {
    return view->frame().size.width;
}
inline float height(const platform::View* view) {
    return view->frame().size.height;
}
inline platform::Point origin(const platform::View* view) {
    return view->frame().origin;
}

// Each changes that part of the frame and keeps the rest: a new left or top moves the view, a new width or
// height keeps its origin.
void setLeft(platform::View* view, float value);
void setTop(platform::View* view, float value);
void setWidth(platform::View* view, float value);
void setHeight(platform::View* view, float value);
void setOrigin(platform::View* view, platform::Point value);
void setSize(platform::View* view, platform::Size value);

// ---- places on the screen
// The view's bounds on the screen: through every transform above it, and the window's place.
platform::Rect screenFrame(const platform::View* view);
inline float screenViewX(const platform::View* view) {
    return screenFrame(view).origin.x;
}
inline float screenViewY(const platform::View* view) {
    return screenFrame(view).origin.y;
}
inline float ttScreenY(const platform::View* view) {
    return screenViewY(view);
}
// The view's frame origin in `ancestor`'s coordinates (null: the window's).
platform::Point offsetFromView(const platform::View* view, const platform::View* ancestor);
// Width and height as the interface is turned: swapped while the status bar is in a landscape
// orientation.
float orientationWidth(const platform::View* view);
float orientationHeight(const platform::View* view);
// The frame, its height cut by the part of the view the on-screen keyboard covers while it is up, the
// keyboard counted `plusHeight` points taller.
platform::Rect frameWithKeyboardSubtracted(const platform::View* view, float plusHeight);

// ---- finding views
// The view or its nearest superview of class V (or a subclass), else null.
template <class V> V* ancestorOrSelfWithClass(platform::View* view) {
    for (platform::View* v = view; v; v = v->superview())
        if (auto* found = dynamic_cast<V*>(v)) return found;
    return nullptr;
}
// The first view of class V in the subtree, depth first, the view itself first; else null.
template <class V> V* descendantOrSelfWithClass(platform::View* view) {
    if (auto* found = dynamic_cast<V*>(view)) return found;
    for (const platform::Ref<platform::View>& child : view->subviews())
        if (V* found = descendantOrSelfWithClass<V>(child.get())) return found;
    return nullptr;
}
void removeAllSubviews(platform::View* view);
// Scrolls the least that brings the window's first responder into sight, when it is a view inside the
// scroll view; nothing otherwise.
void scrollFirstResponderIntoView(platform::ScrollView* scrollView);
// The controller whose view is this one or the nearest superview that is a controller's view, else null.
platform::ViewController* viewController(const platform::View* view);
