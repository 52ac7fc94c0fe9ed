// The sizes every toolkit view lays itself out by: bar and keyboard heights per interface orientation, the
// orientations a phone supports, the rotation that turns a portrait view into an orientation, and the
// screen and navigation frames. Heights and frames are in points; rotations in radians.
//
// The platform gives the screen's bounds and the application frame in the interface's own coordinates
// (a landscape screen is wider than high); the frames here follow that, so the status bar's depth is the
// application frame's y origin in every orientation.
//
// Orientations are the platform's numbers (1 portrait, 2 upside down, 3 landscape right, 4 landscape left);
// any other value (0 while unknown) counts as landscape for the heights. Main thread only.
#pragma once

#include "platform/foundation/Geometry.h"
#include "platform/ui/Application.h"
#include "platform/ui/ViewController.h"

inline constexpr float ttkDefaultRowHeight = 44;
inline constexpr float ttkDefaultPortraitToolbarHeight = 44;
inline constexpr float ttkDefaultLandscapeToolbarHeight = 33;
inline constexpr float ttkDefaultPortraitKeyboardHeight = 216;
inline constexpr float ttkDefaultLandscapeKeyboardHeight = 160;
inline constexpr double ttkDefaultTransitionDuration = 0.3; // seconds

// The device's idiom is the pad's.
bool TTIsPad();
// Any orientation on a pad; portrait and both landscapes on a phone.
bool TTIsSupportedOrientation(platform::InterfaceOrientation orientation);
// 3π/2 for landscape left, π/2 for landscape right, -π upside down, else the identity.
platform::AffineTransform TTRotateTransformForOrientation(platform::InterfaceOrientation orientation);
// 44 in portrait (either way up), else 33.
float TTToolbarHeightForOrientation(platform::InterfaceOrientation orientation);
// 216 in portrait (either way up), else 160.
float TTKeyboardHeightForOrientation(platform::InterfaceOrientation orientation);

// The status bar's orientation; while that is unknown (0), the orientation of the global navigator's
// visible controller (portrait when there is none).
platform::InterfaceOrientation TTInterfaceOrientation();
float TTKeyboardHeight();
float TTToolbarHeight();
// The status bar's depth as the application frame shows it (0 while hidden).
float TTStatusHeight();
// The status bar and a navigation bar: the bar's depth plus 44 in portrait, plus 33 in landscape.
float TTBarsHeight();
// The main screen's bounds with the long side across in landscape, the short side in portrait.
platform::Rect TTScreenBounds();
// At (0, 0): the application frame's width, its height less a toolbar.
platform::Rect TTNavigationFrame();
// At (0, 0): the application frame's width, its height less two toolbars.
platform::Rect TTToolbarNavigationFrame();
// The navigation frame less the keyboard's height.
platform::Rect TTKeyboardNavigationFrame();

// What the screen controllers and the metrics ask of the global navigator, which installs itself here: the
// navigator depends on these controllers, not they on it. Implementers derive from platform::Object too.
class TTNavigatorQueries {
public:
    virtual ~TTNavigatorQueries() = default;
    // A delay is open: screens made now wait for delayDidEnd before making their models.
    virtual bool isDelayed() = 0;
    // The controller the user sees, else null.
    virtual platform::ViewController* visibleViewController() = 0;
};
// The installed navigator, else null (not delayed, nothing visible). Held weakly: one gone reads as none.
TTNavigatorQueries* TTGlobalNavigatorQueries();
void TTSetGlobalNavigatorQueries(TTNavigatorQueries* queries);
