/*
 * Answers the header's layout questions from the device idiom, the status bar, the main screen and
 * the globally installed navigator. Every per-orientation getter takes its orientation from
 * TTInterfaceOrientation, which falls back to the navigator's visible controller while the status
 * bar's orientation is unknown. The navigator sits in a weak reference created once for the whole
 * program.
 */
#include "uitoolkit/ui/TTScreenMetrics.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Device.h"
#include "platform/ui/Screen.h"
#include "uitoolkit/network/TTGlobalCore.h"

using platform::InterfaceOrientation;
using platform::Rect;

namespace {

bool isPortrait(InterfaceOrientation orientation) {
    return orientation == InterfaceOrientation::Portrait ||
           orientation == InterfaceOrientation::PortraitUpsideDown;
}

bool isLandscape(InterfaceOrientation orientation) {
    return orientation == InterfaceOrientation::LandscapeRight ||
           orientation == InterfaceOrientation::LandscapeLeft;
}

platform::Weak<TTNavigatorQueries>& installedQueries() {
    // The weak reference is heap-allocated once and never deleted, so it outlives static
    // destructors at exit; it starts empty, so the global navigator reads as null until
    // TTSetGlobalNavigatorQueries installs one.
    static platform::Weak<TTNavigatorQueries>& queries = *new platform::Weak<TTNavigatorQueries>;
    return queries;
}

} // namespace

bool TTIsPad() {
    return platform::Device::currentDevice()->userInterfaceIdiom() == platform::UserInterfaceIdiom::Pad;
}

bool TTIsSupportedOrientation(InterfaceOrientation orientation) {
    // Off a pad only PortraitUpsideDown and the unknown value 0 are refused, since 0 is neither
    // portrait nor landscape.
    return TTIsPad() || orientation == InterfaceOrientation::Portrait || isLandscape(orientation);
}

platform::AffineTransform TTRotateTransformForOrientation(InterfaceOrientation orientation) {
    switch (orientation) {
    case InterfaceOrientation::LandscapeLeft:
        return platform::affineTransformMakeRotation(float(M_PI * 1.5));
    case InterfaceOrientation::LandscapeRight:
        return platform::affineTransformMakeRotation(float(M_PI / 2));
    case InterfaceOrientation::PortraitUpsideDown:
        return platform::affineTransformMakeRotation(float(-M_PI));
    default:
        return platform::AffineTransformIdentity;
    }
}

float TTToolbarHeightForOrientation(InterfaceOrientation orientation) {
    return isPortrait(orientation) ? ttkDefaultPortraitToolbarHeight : ttkDefaultLandscapeToolbarHeight;
}

float TTKeyboardHeightForOrientation(InterfaceOrientation orientation) {
    return isPortrait(orientation) ? ttkDefaultPortraitKeyboardHeight : ttkDefaultLandscapeKeyboardHeight;
}

InterfaceOrientation TTInterfaceOrientation() {
    InterfaceOrientation orientation = platform::Application::sharedApplication()->statusBarOrientation();
    // Status bar orientation 0 means unknown. The navigator is asked only then, and Portrait is
    // the answer when no navigator is installed or it shows no controller.
    if (static_cast<int>(orientation) != 0) return orientation;
    TTNavigatorQueries* navigator = TTGlobalNavigatorQueries();
    platform::ViewController* visible = navigator ? navigator->visibleViewController() : nullptr;
    return visible ? visible->interfaceOrientation() : InterfaceOrientation::Portrait;
}

float TTKeyboardHeight() {
    return TTKeyboardHeightForOrientation(TTInterfaceOrientation());
}

float TTToolbarHeight() {
    return TTToolbarHeightForOrientation(TTInterfaceOrientation());
}

float TTStatusHeight() {
    // The application frame starts just below the status bar, so a bar 20 deep puts its y origin
    // at 20, and a hidden bar puts it at 0.
    return platform::Screen::mainScreen()->applicationFrame().origin.y;
}

float TTBarsHeight() {
    // The status bar's frame is given with the screen's short side across, so in landscape its width is
    // its depth.
    Rect bar = platform::Application::sharedApplication()->statusBarFrame();
    InterfaceOrientation orientation = TTInterfaceOrientation();
    return isPortrait(orientation) ? bar.size.height + ttkDefaultRowHeight
                                   : bar.size.width + ttkDefaultLandscapeToolbarHeight;
}

Rect TTScreenBounds() {
    Rect bounds = platform::Screen::mainScreen()->bounds();
    // Example: bounds reported as 320 by 480 become 480 by 320 in landscape and stay 320 by 480 in
    // portrait, whichever way round the screen gave them.
    float shortSide = std::min(bounds.size.width, bounds.size.height);
    float longSide = std::max(bounds.size.width, bounds.size.height);
    bool landscape = isLandscape(TTInterfaceOrientation());
    bounds.size = platform::Size{landscape ? longSide : shortSide, landscape ? shortSide : longSide};
    return bounds;
}

Rect TTNavigationFrame() {
    Rect frame = platform::Screen::mainScreen()->applicationFrame();
    // Example: a 320 by 460 application frame gives 320 by 416 in portrait (460 − 44); in
    // landscape only 33 is taken off.
    return platform::makeRect(0, 0, frame.size.width, frame.size.height - TTToolbarHeight());
}

Rect TTToolbarNavigationFrame() {
    Rect frame = platform::Screen::mainScreen()->applicationFrame();
    return platform::makeRect(0, 0, frame.size.width, frame.size.height - TTToolbarHeight() * 2);
}

Rect TTKeyboardNavigationFrame() {
    return TTRectContract(TTNavigationFrame(), 0, TTKeyboardHeight());
}

TTNavigatorQueries* TTGlobalNavigatorQueries() {
    return installedQueries().get();
}

void TTSetGlobalNavigatorQueries(TTNavigatorQueries* queries) {
    // Passing null clears the navigator. Because the hold is weak, a navigator that is destroyed
    // also reads back as null without this call.
    installedQueries() = queries;
}
