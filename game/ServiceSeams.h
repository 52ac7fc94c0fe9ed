// The game's seams to the maker's services and the social layer: one class per service, named after it,
// with just the operations the game calls. Until those subsystems are wired in, the defaults do nothing and
// answer nothing, and Game Center is not available: no score, event or share leaves the game. Tests (and
// later the subsystems) install their own object for a service with `install`, and `reset` brings the
// default back.
//
// They live in namespace game so that the subsystems' own classes of the same names can coexist.
// Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"
#include "social/QuibShareManager.h"

namespace game {

// Told by the Game Center manager; every operation optional. `controller` is the view controller to
// present or dismiss; `error` is null after a successful sign-in.
class QuibGameCenterManagerDelegate {
public:
    virtual ~QuibGameCenterManagerDelegate() = default;
    virtual void pushLeaderboard(platform::Object* controller) { (void)controller; }
    virtual void popLeaderboard(platform::Object* controller) { (void)controller; }
    virtual void processGameCenterAuth(platform::Object* error) { (void)error; }
};

// The game's share delegates are the share manager's own: view controllers that present the mail composer
// (`pushEmailShareViewController`) and dismiss it when it has finished (`popEmailShareViewController`).
// The manager also shows the Twitter sign-in on them.
class QuibShareManagerDelegate : public ::QuibShareManagerDelegate,
                                 public ::QuibShareManagerPushEmailShareViewController,
                                 public ::QuibShareManagerPopEmailShareViewController {};

class QuibGameCenterManager : public platform::Object {
public:
    static bool isGameCenterAvailable();
    static QuibGameCenterManager* sharedManager();
    // Whether the local player is signed in.
    static bool isAuthenticated();
    static void install(platform::Ref<QuibGameCenterManager> manager);
    static void reset();

    virtual bool available() const { return false; }
    virtual bool localPlayerAuthenticated() const { return false; }
    virtual void authenticateLocalUser() {}
    // Not owned; null clears it. The delegate's object must derive from platform::Object.
    virtual void setDelegate(QuibGameCenterManagerDelegate* delegate) { (void)delegate; }
    virtual void reportScore(int64_t score, const std::string& category) {
        (void)score;
        (void)category;
    }
    void showLeaderboard() { showLeaderboardWithCategory(nullptr); }
    // Null: no category.
    virtual void showLeaderboardWithCategory(const std::string* category) { (void)category; }
};

class QuibMetrics : public platform::Object {
public:
    static QuibMetrics* defaultMetrics();
    static void install(platform::Ref<QuibMetrics> metrics);
    static void reset();

    // Starts the client's first session (launch).
    virtual void start() {}
    // `value` null: the event has no value.
    virtual void logEvent(const std::string& name, const std::string* value) {
        (void)name;
        (void)value;
    }
};

// The server configuration: the game only makes it exist at launch.
class QuibConfig : public platform::Object {
public:
    static QuibConfig* defaultConfig();
    static void install(platform::Ref<QuibConfig> config);
    static void reset();

    // Brings the configuration in force and asks the server for a fresh one (launch).
    virtual void start() {}
};

// The property-list configuration: groups of the bundle's "AboutUs.plist" and the two prompts.
class QuibConfiguration : public platform::Object {
public:
    static QuibConfiguration* sharedInstance();
    static void install(platform::Ref<QuibConfiguration> configuration);
    static void reset();

    // The group's dictionary (the whole file when `group` is null), or null.
    virtual platform::Value readPlist(const std::string& file, const std::string* group) {
        (void)file;
        (void)group;
        return platform::Value();
    }
    virtual void presentRatingPrompt() {}
    virtual void presentUserInfoPrompt() {}
};

class QuibShareManager : public platform::Object {
public:
    static QuibShareManager* sharedInstance();
    static void install(platform::Ref<QuibShareManager> manager);
    static void reset();

    // Start-up of the two social clients the share manager uses (the Twitter manager with the OAuth
    // consumer key and secret, the Facebook connector).
    virtual void createTwitterManager(const std::string& consumerKey, const std::string& consumerSecret) {
        (void)consumerKey;
        (void)consumerSecret;
    }
    virtual void createFacebookConnect() {}

    // Not owned; null clears it. The delegate's object must derive from platform::Object.
    virtual void setDelegate(QuibShareManagerDelegate* delegate) { (void)delegate; }
    virtual void setFacebookAllowEdit(bool allow) { (void)allow; }
    // None: the manager's configured tweet.
    virtual void setTwitterMessage(const std::optional<std::string>& message) { (void)message; }
    virtual void setFacebookAttachment(const std::string& attachment) { (void)attachment; }
    virtual void shareViaTwitter() {}
    virtual void shareViaFacebook() {}
    virtual void shareViaEmail() {}
};

// The social clients' start-up as the launch sequence names it; both go to the share manager's seam.
class TwitterManager {
public:
    TwitterManager() = delete;
    static void CreateSingleton(const std::string& consumerKey, const std::string& consumerSecret) {
        QuibShareManager::sharedInstance()->createTwitterManager(consumerKey, consumerSecret);
    }
};

class FacebookConnect {
public:
    FacebookConnect() = delete;
    static void sharedInstance() { QuibShareManager::sharedInstance()->createFacebookConnect(); }
};

// Every service back to its default (tests).
void resetServiceSeams();

} // namespace game
