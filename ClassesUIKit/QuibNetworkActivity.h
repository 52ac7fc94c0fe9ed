// The process's one answer to "is the network there?" and its one switch for showing that network work is
// going on: the status bar's activity indicator with a progress overlay over the key window, or an
// activity indicator view a caller supplies.
//
// Reachability is that of any internet route, watched from creation on; when the watched object reports a
// change it becomes the one held. The overlay is made over the key window when the object is created, or,
// when there was none then, by the first show that finds one.
//
// Threads: `currentNetworkStatus` and `isNetworkReachable` may be called from any thread once the shared
// instance exists; everything else, and making the shared instance, belongs to the main thread.
#pragma once

#include <mutex>
#include <string>

#include "ClassesUIKit/Reachability.h"
#include "platform/foundation/Object.h"

namespace platform {
class ActivityIndicatorView;
class Notification;
} // namespace platform
class QuibProgressHUD;

class QuibNetworkActivity : public platform::Object {
public:
    static constexpr const char* kDefaultAlertTitle = "Network Connection Needed";
    static constexpr const char* kDefaultAlertMessage =
        "Please return here when you\nhave a network connection.";

    // Made (and initialised) on first use.
    static QuibNetworkActivity* sharedInstance();
    static void deleteSharedInstance();

    // Out of line: the members' classes are only declared here.
    QuibNetworkActivity();
    ~QuibNetworkActivity() override;
    // The overlay (when there is a key window) and the internet reachability with its notifier.
    bool init();
    void initHud();
    void initReachablity();

    // Not reachable while no reachability is held.
    NetworkStatus currentNetworkStatus() const;
    bool isNetworkReachable() const;
    // Offline: shows an alert with `title` and `message` (empty: the defaults above) and one "Dismiss"
    // button, and answers false at once without waiting for the user.
    bool isNetworkReachableWithAlertMessage(const std::string& message = {}, const std::string& title = {});

    // Calls are not counted: one false hides whatever number of trues came before.
    void setVisible(bool visible);
    bool visible() const { return visible_; }
    void showHud();
    void hideHud();
    // The overlay's box opacity and label text (kept until the overlay exists).
    float opacity() const;
    void setOpacity(float opacity);
    std::string label() const;
    void setLabel(const std::string& text);

    // When set, setVisible drives it instead of the status bar and the overlay.
    platform::ActivityIndicatorView* activityIndicator() const { return activityIndicator_.get(); }
    void setActivityIndicator(platform::ActivityIndicatorView* indicator);
    platform::Ref<Reachability> reachability() const;
    void setReachability(Reachability* reachability);
    // The overlay, or null while no key window was found.
    QuibProgressHUD* hud() const { return HUD_.get(); }

    void reachabilityChanged(platform::Notification* notification);

private:
    platform::Ref<platform::ActivityIndicatorView> activityIndicator_;
    bool visible_ = false;
    std::string labelText_;
    float opacity_;
    platform::Ref<QuibProgressHUD> HUD_;
    mutable std::mutex reachabilityMutex_;
    platform::Ref<Reachability> reachability_;
    bool observing_ = false;
};
