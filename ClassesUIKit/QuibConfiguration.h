// Named property-list files (dictionaries of groups, such as "AboutUs.plist") and the prompts run from
// them. With a configuration host in Info.plist ("QuibFrameworkServer"), a file is fetched from
// http://<host>/<bundle identifier>/[<version>/]<name>[.enc] (the versioned location first), kept for four
// hours in memory and in the caches folder, and the bundle's copy is the fallback; without a host only the
// bundle's copy is served. Each time the application becomes active expired copies are dropped and, with
// a host, an update, personal-information or rating prompt may show.
//
// Downloads are untrusted: one that fails, does not parse or is no dictionary counts as failed and the
// disk or bundle copy is used. `readPlist` blocks while it downloads (10 s per location at most).
// Main thread only.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "ClassesUIKit/UrlCacheRequestDelegate.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"
#include "platform/ui/AlertView.h"

class QuibAlertView;
namespace platform {
class Notification;
}

class QuibConfiguration : public platform::Object,
                          public platform::AlertViewDelegate,
                          public UrlCacheRequestDelegate {
public:
    static constexpr double kLifetime = 14400;     // seconds a fetched copy is in force
    static constexpr double kRemindLater = 259200; // seconds the update prompt waits after "Maybe Later"
    // The alert that tells the player the personal information could not be sent (the prompt is gone by
    // then); its message is the lead, the reason when known, and the closing line.
    static constexpr const char* kSendFailedTitle = "Details Not Sent";
    static constexpr const char* kSendFailedLead = "Your details could not be sent.";
    static constexpr const char* kSendFailedClosing = "Please try again later.";

    // Made on first use; it then follows the application's activation.
    static QuibConfiguration* sharedInstance();
    // Drops the shared instance (tests).
    static void purgeSharedInstance();

    ~QuibConfiguration() override;
    bool init();

    // The file's dictionary, or null when it is neither fetched, on disk nor in the bundle.
    platform::Value readPlist(const std::string& name);
    // A group of the file (empty group: the whole file); null with a warning when missing.
    platform::Value readPlist(const std::string& name, const std::string& group);
    platform::Value configurationForKey(const std::string& key, const std::string& group,
                                        const std::string& plist);
    // Loads the file again whatever the memory copy.
    void updatePlistFromURL(const std::string& name);

    void observeDidBecomeActiveNotification();
    void subscribeForUpdates() { observeDidBecomeActiveNotification(); }
    void applicationDidBecomeActive(platform::Notification* notification);
    void applicationWillTerminate(platform::Notification* notification);

    // ---- prompts (alert tags 900 update, 901 remind again, 902 personal information, 903 rating)
    bool checkForITunesUpdates();
    bool promptForPersonalInfo();
    bool promptForRating();
    void presentRatingPrompt();
    void presentUserInfoPrompt();
    void remindAgainAboutUpdatesAlertView();
    void alertView(platform::AlertView* alertView, int buttonIndex) override;
    void didPresentAlertView(platform::AlertView* alertView) override;
    void orientationChanged(platform::Notification* notification);
    // A failed send of the personal information is logged and told to the player.
    void completed(UrlCacheRequest* request, int resultCode, UrlCacheState* state, int level) override;

    // Null without a host.
    const std::optional<std::string>& hostname() const { return hostname_; }
    // "http://<host>/<bundle identifier>/", empty without a host.
    const std::string& configurationServer() const { return configurationServer_; }
    QuibAlertView* pendingQuibAlertView() const { return pendingQuibAlertView_.get(); }

private:
    platform::Value download(const std::string& url) const;
    std::string diskPath(const std::string& name) const;
    bool prompt(const char* group, const char* displayed, const char* declined, const char* launches,
                const char* deferred);
    void showAlert(const std::string& title, const std::string& message, const std::string& cancel,
                   const std::vector<std::string>& others, int tag);
    void checkForUpdatesAnswer(platform::AlertView* alert, int index);
    void remindAgainAnswer(int index);
    void personalInfoAnswer(QuibAlertView* alert, int index);
    void ratingAnswer(int index);
    void sendCustomerInformation(const std::string& first, const std::string& last, const std::string& email);
    void stopWatchingOrientation();

    std::optional<std::string> hostname_;
    std::string configurationServer_, configurationDirectory_;
    bool configurationEncoded_ = false;
    std::map<std::string, platform::Value> cachedConfigurations_;
    platform::Weak<QuibAlertView> pendingQuibAlertView_;
    // Whether this object began the device's orientation notifications (it ends them when the alert goes).
    bool beganOrientationNotifications_ = false;
    bool observing_ = false;
};
