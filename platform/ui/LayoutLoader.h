// Builds a view tree from a layout file and wires it to its owner: the stand-in for the interface files a
// controller is loaded from. A layout is a property list in the bundle, "<name>.plist": a dictionary whose
// "views" is an array of view descriptions, each a dictionary with
//   "class"    "View", "ImageView", "Label", "Button", "TextView" (not editable), "TableView" or a class
//              registered with registerLayoutClass
//   "frame"    "{{x, y}, {w, h}}" in points of the parent
//   "outlet"   optional: the owner's outlet the view is given to
//   "action"   optional, buttons only: the owner's action sent on touch up inside
//   "image"    optional, image views and buttons: a picture of the bundle
//   "text"     optional, labels, buttons and text views: the text or title
//   "hidden"   optional boolean
//   "contentMode" optional integer, a ViewContentMode from 0 (ScaleToFill) to 12 (BottomRight)
//   "background", "textColor"  optional colours "#rrggbb"; "fontSize" optional number (labels, buttons,
//              text views)
//   "subviews" optional array of further descriptions
// The views of "views" become the subviews of one root view of the size "size" ("{w, h}"; by default the
// main screen's bounds).
//
// A file that cannot be read, an unknown class, an unknown outlet or action, or a malformed entry is
// refused with one log line and nothing is given to the owner. Main thread only, but classes may be
// registered from any thread (static initialisers included).
#pragma once

#include <functional>
#include <string>

#include "platform/ui/Control.h"
#include "platform/ui/View.h"

namespace platform {

// Implemented by whatever a layout is loaded for (a view controller, a table cell).
class LayoutOwner {
public:
    virtual ~LayoutOwner() = default;
    // Whether the owner has an outlet of that name that can hold `view` (right kind of view).
    virtual bool acceptsOutlet(const std::string& name, View* view) const = 0;
    virtual void setOutlet(const std::string& name, View* view) = 0;
    // The owner's target and action of that name; an empty action when there is none.
    virtual Object* actionTarget() = 0;
    virtual Control::Action actionNamed(const std::string& name) const = 0;
};

// Makes a new view of a registered class as an interface file would: without initWithFrame, its fields
// at their defaults. The loader then sets the frame, the content mode and the common keys.
using LayoutViewFactory = std::function<Ref<View>()>;
// Lets layout files name `className`; an empty factory removes the class again. A factory answering null
// refuses the layout.
void registerLayoutClass(const std::string& className, LayoutViewFactory factory);

// The root view with every outlet set and action wired, or null (logged) when the layout is refused.
Ref<View> loadLayout(const std::string& name, LayoutOwner* owner);

} // namespace platform
