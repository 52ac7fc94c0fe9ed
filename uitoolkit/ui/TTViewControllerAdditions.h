// What the toolkit asks of any platform view controller: the navigator's vocabulary (containers, popups,
// the URL a controller was made from, saved state) and the controller's neighbours. Every controller
// passed is non-null. Main thread only.
//
// Hooks a controller overrides are the small interfaces below, found with dynamic_cast; a controller
// without them answers as a plain one (contains nothing, saves nothing, never counts as the top).
// A platform navigation controller answers as a container through TTNavigationControllerContainer.
//
// What the toolkit records for a controller (its super controller, its popup and the URL it was made
// from) is kept here, not in the controller, keyed weakly: a controller gone reads as having none. Toolkit
// controllers call unsetNavigatorProperties and unsetCommonProperties as they go, which also lets go of
// their popup; for any other controller that happens at the next garbage collection, or when something is
// next recorded for a controller that has nothing recorded yet.
//
// Names that are the interfaces' operations too (`topSubcontroller`, `persistView`...) are plain functions
// at global scope; inside an implementer call them as `::persistView(controller, state)`.
#pragma once

#include <string>
#include <vector>

#include "platform/foundation/Value.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

// A controller that shows other controllers, one of them visible (navigation and tab-bar controllers).
class TTContainerController {
public:
    virtual ~TTContainerController() = default;
    // The visible child, else null.
    virtual platform::ViewController* topSubcontroller() = 0;
    // Shows a new child (a navigation controller pushes it).
    virtual void addSubcontroller(platform::ViewController* child, bool animated,
                                  platform::View::AnimationTransition transition) = 0;
    // Makes a child that is shown already the visible one.
    virtual void bringControllerToFront(platform::ViewController* child, bool animated) = 0;
    // A text naming a child within this container (empty for none of its children), and back (null for
    // none). The navigator joins keys with "/" into controller paths.
    virtual std::string keyForSubcontroller(platform::ViewController* child) = 0;
    virtual platform::ViewController* subcontrollerForKey(const std::string& key) = 0;
    // Appends the children's saved states to `path` (an array of dictionaries).
    virtual void persistNavigationPath(platform::Value& path) = 0;
};

// A popup that may count as the top controller when it answers true.
class TTCanBeTopViewController {
public:
    virtual ~TTCanBeTopViewController() = default;
    virtual bool canBeTopViewController() = 0;
};

// A controller whose state the navigator saves and restores.
class TTPersistentController {
public:
    virtual ~TTPersistentController() = default;
    // Writes the controller's state into `state` (a dictionary); answers whether it is to be saved.
    virtual bool persistView(platform::Value& state) = 0;
    virtual void restoreView(const platform::Value& state) = 0;
};

// The key under which a saved state holds its controller's navigator URL.
inline constexpr const char* kTTNavigatorURLKey = "__navigatorURL__";

// ---- containment and popups
// The controller that contains or presents this one: the one recorded with setSuperController, else the
// navigation controller whose stack holds it, else the tab bar controller one of whose tabs it is, else
// its modal presenter; null at the top. Not kept.
platform::ViewController* superController(const platform::ViewController* controller);
// Null forgets the recorded one.
void setSuperController(platform::ViewController* controller, platform::ViewController* superController);
// The popup shown over the controller, kept until replaced or unset; null detaches a closing popup.
platform::ViewController* popupViewController(const platform::ViewController* controller);
void setPopupViewController(platform::ViewController* controller, platform::ViewController* popup);
// The container hooks, asked of the controller's container side; a controller that is none contains
// nothing, and a child it is asked to show goes to its navigation controller (if any).
bool canContainControllers(platform::ViewController* controller);
platform::ViewController* topSubcontroller(platform::ViewController* controller);
void addSubcontroller(platform::ViewController* controller, platform::ViewController* child, bool animated,
                      platform::View::AnimationTransition transition);
void bringControllerToFront(platform::ViewController* controller, platform::ViewController* child,
                            bool animated);
std::string keyForSubcontroller(platform::ViewController* controller, platform::ViewController* child);
platform::ViewController* subcontrollerForKey(platform::ViewController* controller, const std::string& key);
void persistNavigationPath(platform::ViewController* controller, platform::Value& path);
bool canBeTopViewController(platform::ViewController* controller);

// ---- the navigator's bookkeeping
// The URL text under which the navigator knows the controller (empty: not to be saved): the one it was
// made from.
std::string navigatorURL(const platform::ViewController* controller);
std::string originalNavigatorURL(const platform::ViewController* controller);
void setOriginalNavigatorURL(platform::ViewController* controller, std::string url);
// A plain controller saves nothing (answers false) and restores nothing.
bool persistView(platform::ViewController* controller, platform::Value& state);
void restoreView(platform::ViewController* controller, const platform::Value& state);
// Called first when a toolkit controller goes: forget the navigator's properties (the URL) and the common
// ones (the super controller and the popup, released here).
void unsetNavigatorProperties(const platform::ViewController* controller);
void unsetCommonProperties(const platform::ViewController* controller);
// Forget what was recorded for controllers that are gone (their popups are released), in this order.
// The navigator's garbage collection also drops the shared controllers that are gone.
void doNavigatorGarbageCollection();
void doCommonGarbageCollection();
// A shared controller that the URL map stores without keeping it: remembered weakly, so it goes when its
// last owner lets go of it.
void ttAddNavigatorController(platform::ViewController* controller);
// The shared controllers remembered and still alive, in the order they were added.
std::vector<platform::ViewController*> ttNavigatorControllers();

// ---- neighbours and leaving
// The controllers below and above this one on its navigation stack, else null.
platform::ViewController* ttPreviousViewController(const platform::ViewController* controller);
platform::ViewController* nextViewController(const platform::ViewController* controller);
// Dismisses the controller from what shows it: its presenter when presented modally, else its navigation
// controller when it is on top there; otherwise nothing.
void removeFromSupercontroller(platform::ViewController* controller);
// Dismisses the controller when it is presented modally; otherwise nothing.
void dismissModalViewController(platform::ViewController* controller);
// Shows or hides the status bar and the navigation bar (whose alpha becomes 1 or 0).
void showBars(platform::ViewController* controller, bool show, bool animated);
