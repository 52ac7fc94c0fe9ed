// The server configuration: key/value texts ("share.TwitterTweet", "facebook.apiKey", ...) fetched once per
// run with the "Config.GetConfig" call. The copy shipped in the bundle ("BundledQuibConfig.xml") or a cached
// answer is in force from creation on; a fresh answer replaces it when it arrives (a cached answer younger
// than an hour is used without asking the server). A top-level `ConfigUrl` in an answer moves the next call.
// It also counts launches in the user defaults and carries rating, update and personal-information prompts
// driven by configuration keys.
//
// Answers are untrusted: one whose `Zorvex`/`ErrCode` is not exactly "0" is refused and the earlier copy
// stays; a malformed one configures whatever part could be read. Main thread only.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "ClassesUIKit/UrlCacheRequestDelegate.h"
#include "platform/foundation/Object.h"
#include "platform/ui/AlertView.h"

class QuibAlertView;
namespace platform {
class Notification;
}

class QuibConfig : public platform::Object,
                   public UrlCacheRequestDelegate,
                   public UrlCacheRequestValidator,
                   public platform::AlertViewDelegate {
public:
    // The shared configuration, made with the bundle identifier as key when there is none.
    static QuibConfig* defaultConfig();
    static void createSingleton(const std::string& applicationKey);
    static void destroySingleton();
    // The shared configuration or null; never makes one.
    static QuibConfig* existing();

    ~QuibConfig() override;
    bool initWithApplicationKey(const std::string& applicationKey);

    // The value text, or none (no such key, or nothing parsed yet).
    std::optional<std::string> getValue(const std::string& key) const;
    // Null before the first parse.
    const std::map<std::string, std::string>* getConfig() const { return config_ ? &*config_ : nullptr; }
    // Starts the fetch unless one is pending.
    void downloadConfig();
    void updateApplicationLaunchCount();
    void applicationWillEnterForeground(platform::Notification* notification);

    bool validate(UrlCacheRequest* request, platform::Bytes& data) override;
    void completed(UrlCacheRequest* request, int resultCode, UrlCacheState* state, int level) override;

    // ---- prompts driven by configuration keys (alert tags 900 update, 901 remind again, 902 personal
    // information, 903 rating); only while the network is reachable.
    void presentPromptControl();
    bool promptForRating();
    bool promptForPersonalInfo();
    void presentUserInfoPrompt();
    bool checkForITunesUpdates();
    void remindAgainAboutUpdatesAlertView();
    void alertView(platform::AlertView* alertView, int buttonIndex) override;
    void didPresentAlertView(platform::AlertView* alertView) override;

    const std::string& configUrl() const { return configUrl_; }
    bool isDownloading() const { return static_cast<bool>(downloadRequest_); }

private:
    platform::Ref<UrlCacheRequest> makeDownloadRequest();
    bool prompt(const char* threshold, const char* displayed, const char* declined, const char* deferred);
    std::string value(const std::string& key) const { return getValue(key).value_or(""); }
    void ratingAnswer(int index);
    void personalInfoAnswer(QuibAlertView* alert, int index);
    void updateAnswer(platform::AlertView* alert, int index);
    void sendCustomerInformation(const std::string& first, const std::string& last, const std::string& email);

    std::string configUrl_, applicationKey_;
    platform::Ref<UrlCacheRequest> downloadRequest_, sendInfoRequest_;
    std::optional<std::map<std::string, std::string>> config_;
    bool observing_ = false;
};
