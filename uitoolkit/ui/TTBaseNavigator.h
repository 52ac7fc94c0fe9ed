// The toolkit's one way to show a screen: a URL action goes to the navigator, which asks its URL map for
// the controller, finds the controller it belongs under (the pattern's parent, else the top controller),
// and pushes it there, presents it modally (inside a navigation controller) or shows it as a popup. It owns
// the window and the root controller, tells the controllers made during a delay when the delay ends, and
// saves the navigation path in the user defaults (on the application's termination, when its persistence
// mode asks) and rebuilds it at the next launch.
//
// The saved path is untrusted: an entry that is not a dictionary with a text under kTTNavigatorURLKey is
// skipped with a log line, and a saved time that is not a date counts as expired.
//
// Ownership: the navigator owns its map, window, root controller and the controllers made during a delay;
// the controllers it answers are held by the caller's Ref (and by the tree once presented). The global
// navigator is held by its class until replaced. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/foundation/URL.h"
#include "platform/foundation/Value.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "uitoolkit/ui/TTNavigatorDelegate.h"
#include "uitoolkit/ui/TTScreenMetrics.h"
#include "uitoolkit/ui/TTURLAction.h"
#include "uitoolkit/ui/TTURLMap.h"
#include "uitoolkit/ui/TTViewControllerAdditions.h"

namespace platform {
class Notification;
}
class TTBaseNavigationController;

// The user-defaults keys of the saved navigation path.
inline constexpr const char* kTTNavigatorHistoryKey = "TTNavigatorHistory";
inline constexpr const char* kTTNavigatorHistoryTimeKey = "TTNavigatorHistoryTime";
inline constexpr const char* kTTNavigatorHistoryImportantKey = "TTNavigatorHistoryImportant";
// A saved state holding this key (set to true) is restored even when the saved path has expired.
inline constexpr const char* kTTNavigatorImportantKey = "__important__";

enum TTNavigatorPersistenceMode {
    TTNavigatorPersistenceModeNone = 0, // nothing is saved
    TTNavigatorPersistenceModeTop = 1,  // restore up to the first controller opened after a container
    TTNavigatorPersistenceModeAll = 2,  // restore the whole path
};

class TTBaseNavigator : public platform::Object, public TTNavigatorQueries {
public:
    // A new empty URL map; observes the application's termination.
    TTBaseNavigator();
    ~TTBaseNavigator() override;

    // ---- the global navigator (held by the class; null when none was set)
    static TTBaseNavigator* globalNavigator();
    // Replaces (and lets go of) the global navigator; null leaves none. Also what the screens ask.
    static void setGlobalNavigator(TTBaseNavigator* navigator);
    // A tab bar controller's selected (or first) tab, a navigation controller's top, then down the modal
    // controllers to the last.
    static platform::ViewController* frontViewControllerForController(platform::ViewController* controller);

    // ---- opening
    // The controller opened (or brought to the front, or on top already), else null: no action or path, a
    // URL for another application (opened there), a refusal by the delegate, or nothing mapped (opened
    // outside when opensExternalURLs is set).
    platform::Ref<platform::ViewController> openURLAction(TTURLAction* action);
    // Each with a plain action; the last result.
    platform::Ref<platform::ViewController> openURLs(const std::vector<std::string>& urls);
    // Opens the URL with an animated action.
    void setURL(const std::string& url);
    // The top controller's navigator URL; empty when none.
    std::string URL();

    // ---- controllers for URLs, without presenting. A URL with a fragment runs it on the controller for
    // the text before it (the visible controller when that is the current URL); its controller result
    // is answered, else that controller. `pattern` (may be null) receives the matched pattern.
    platform::Ref<platform::ViewController> viewControllerForURL(const std::string& url);
    platform::Ref<platform::ViewController> viewControllerForURL(const std::string& url,
                                                                 const platform::Value::Dictionary* query);
    platform::Ref<platform::ViewController> viewControllerForURL(const std::string& url,
                                                                 const platform::Value::Dictionary* query,
                                                                 TTURLNavigatorPattern** pattern);

    // ---- the tree
    platform::ViewController* rootViewController() const { return rootViewController_.get(); }
    // Holds the controller and puts its view in the window (telling it it appears).
    void setRootViewController(platform::ViewController* controller);
    // From the root down through popups that may be the top, modal controllers and visible children.
    platform::ViewController* topViewController();
    // From the root down through modal controllers and visible children.
    platform::ViewController* visibleViewController() override;
    // The root's selected (or first) tab when it is a tab bar controller, the root when it is a navigation
    // controller, else null.
    platform::ViewController* frontNavigationController();
    platform::ViewController* frontViewController();
    // Made on first use: the application's key window, else a new window over TTScreenBounds, made key and
    // visible.
    platform::Window* window();
    void setWindow(platform::Window* window) { window_.reset(window); }

    // ---- delays
    void beginDelay();
    // At the last one, every controller made during the delay is told delayDidEnd, in order.
    void endDelay();
    // At the last one, the controllers made during the delay are forgotten without a word.
    void cancelDelay();
    bool isDelayed() override { return delayCount_ > 0; }
    int delayCount() const { return delayCount_; }

    // ---- the saved path
    // Saves the tree's path under the three keys; an empty path removes them. A saved state the user
    // defaults refuse (a text with a NUL or bytes that are not UTF-8) is saved without the values refused.
    void persistViewControllers();
    // Opens the saved path (see the persistence mode) and shows the window; the last controller opened,
    // else null (also when the path expired and holds nothing important: the window is not shown then).
    platform::Ref<platform::ViewController> restoreViewControllers();
    // Appends the controller's state (when it has a navigator URL and saves itself), its children's, and
    // its modal controller's or popup's to `path`.
    void persistController(platform::ViewController* controller, platform::Value& path);
    void resetDefaults();
    // A controller's keys within its super controllers, innermost first, joined with "/"; empty for an
    // object that is no controller.
    std::string pathForObject(platform::Object* object);
    // The controller such a path names from the root, else null.
    platform::ViewController* objectForPath(const std::string& path);
    // Takes the root's view out of the window, lets go of the root and forgets the map's shared objects.
    void removeAllViewControllers();

    // ---- settings
    TTURLMap* URLMap() const { return URLMap_.get(); }
    TTNavigatorDelegate* delegate() const { return delegate_.get(); }
    // Not owned.
    void setDelegate(TTNavigatorDelegate* delegate) { delegate_ = delegate; }
    int persistenceMode() const { return persistenceMode_; }
    void setPersistenceMode(int mode) { persistenceMode_ = mode; }
    // Seconds; 0: the saved path never expires.
    double persistenceExpirationAge() const { return persistenceExpirationAge_; }
    void setPersistenceExpirationAge(double seconds) { persistenceExpirationAge_ = seconds; }
    bool supportsShakeToReload() const { return supportsShakeToReload_; }
    void setSupportsShakeToReload(bool supports) { supportsShakeToReload_ = supports; }
    // URLs that nothing maps go to the application (openURL).
    bool opensExternalURLs() const { return opensExternalURLs_; }
    void setOpensExternalURLs(bool opens) { opensExternalURLs_ = opens; }

protected:
    // ---- what subclasses choose
    // The window made when there is no key window, and the navigation controller made as the root or
    // around a modal controller.
    virtual platform::Ref<platform::Window> newWindow();
    virtual platform::Ref<TTBaseNavigationController> newNavigationController();
    // The controller's visible child (its topSubcontroller).
    virtual platform::ViewController* getVisibleChildController(platform::ViewController* controller);
    // A controller was given its saved state. Nothing here.
    virtual void didRestoreController(platform::ViewController* controller) { (void)controller; }
    // Modal mode presents modally; any other adds the controller to the parent.
    virtual void presentDependantController(platform::ViewController* controller,
                                            platform::ViewController* parent, int mode, bool animated,
                                            platform::View::AnimationTransition transition);

    // ---- the steps of presenting
    bool presentController(platform::ViewController* controller, const std::string& parentURLPath,
                           TTURLNavigatorPattern* pattern, bool animated,
                           platform::View::AnimationTransition transition);
    bool presentController(platform::ViewController* controller, platform::ViewController* parent, int mode,
                           bool animated, platform::View::AnimationTransition transition);
    void presentModalController(platform::ViewController* controller, platform::ViewController* parent,
                                bool animated, platform::View::AnimationTransition transition);
    platform::Ref<platform::ViewController> parentForController(platform::ViewController* controller,
                                                                bool isContainer,
                                                                const std::string& parentURLPath);
    void applicationWillTerminateNotification(platform::Notification* notification);

private:
    platform::Ref<TTURLMap> URLMap_;
    platform::Ref<platform::Window> window_;
    platform::Ref<platform::ViewController> rootViewController_;
    std::vector<platform::Ref<platform::ViewController>> delayedControllers_;
    int persistenceMode_ = TTNavigatorPersistenceModeNone;
    double persistenceExpirationAge_ = 0;
    std::int8_t delayCount_ = 0;
    bool supportsShakeToReload_ = false;
    bool opensExternalURLs_ = false;
    platform::Weak<TTNavigatorDelegate> delegate_;
};
