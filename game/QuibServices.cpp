/*
 * Connects each of the game's service seams to the app's real service singletons.
 * installQuibServices builds one adapter per seam and installs it, and from then on the seam's
 * static accessor hands the game that adapter. Each adapter forwards a call to the matching global
 * service's shared instance, turning the seam's pointer-or-null arguments into the service's own
 * forms: an empty string, std::nullopt, or the overload without a group. Game Center callbacks go
 * the other way: the manager calls a bridge object, which passes them on to the game's delegate
 * while that delegate still exists.
 */
#include "game/QuibServices.h"

#include <optional>

#include "ClassesUIKit/QuibConfig.h"
#include "ClassesUIKit/QuibConfiguration.h"
#include "ClassesUIKit/QuibGameCenterManager.h"
#include "ClassesUIKit/QuibMetrics.h"
#include "game/ServiceSeams.h"
#include "platform/services/GameService.h"
#include "social/FacebookConnect.h"
#include "social/QuibShareManager.h"
#include "social/TwitterManager.h"

namespace game {

namespace {

// Hands the manager's callbacks on to the game's delegate, which knows nothing of the service's types.
class GameCenterBridge : public platform::Object,
                         public ::QuibGameCenterManagerDelegate,
                         public ::QuibGameCenterManagerPushLeaderboard,
                         public ::QuibGameCenterManagerPopLeaderboard {
public:
    // The target is held weakly. Each callback below is forwarded only while target_.get() yields
    // a delegate, and is dropped otherwise.
    void setTarget(game::QuibGameCenterManagerDelegate* target) { target_ = target; }
    void processGameCenterAuth(platform::Error* error) override {
        if (auto* target = target_.get()) target->processGameCenterAuth(error);
    }
    void pushLeaderboard(platform::LeaderboardViewController* controller) override {
        if (auto* target = target_.get()) target->pushLeaderboard(controller);
    }
    void popLeaderboard(platform::LeaderboardViewController* controller) override {
        if (auto* target = target_.get()) target->popLeaderboard(controller);
    }

private:
    // Weak, so registering a delegate does not keep the game's object alive.
    platform::Weak<game::QuibGameCenterManagerDelegate> target_;
};

// The manager holds the bridge weakly: when the adapter goes, the manager is left with no delegate.
class GameCenterAdapter : public game::QuibGameCenterManager {
public:
    // One bridge per adapter, kept for the adapter's lifetime, so repeated setDelegate calls
    // always register the same object with the manager.
    GameCenterAdapter() : bridge_(platform::make<GameCenterBridge>()) {}
    bool available() const override { return ::QuibGameCenterManager::isGameCenterAvailable(); }
    bool localPlayerAuthenticated() const override { return ::QuibGameCenterManager::isAuthenticated(); }
    void authenticateLocalUser() override {
        ::QuibGameCenterManager::sharedManager()->authenticateLocalUser();
    }
    // The target is set before the bridge is registered, so the first callback already reaches the
    // new delegate. A null delegate unregisters the bridge from the manager instead of leaving it
    // registered with nothing to forward to.
    void setDelegate(game::QuibGameCenterManagerDelegate* delegate) override {
        bridge_->setTarget(delegate);
        ::QuibGameCenterManager::sharedManager()->setDelegate(delegate ? bridge_.get() : nullptr);
    }
    void reportScore(int64_t score, const std::string& category) override {
        ::QuibGameCenterManager::sharedManager()->reportScore(score, category);
    }
    // A null category is passed on as an empty string.
    void showLeaderboardWithCategory(const std::string* category) override {
        ::QuibGameCenterManager::sharedManager()->showLeaderboardWithCategory(category ? *category : "");
    }

private:
    platform::Ref<GameCenterBridge> bridge_;
};

class MetricsAdapter : public game::QuibMetrics {
public:
    // Only calls the shared accessor and discards its result; any start-up is that accessor's
    // doing.
    void start() override { ::QuibMetrics::defaultMetrics(); }
    // A null value becomes std::nullopt, and a non-null one is copied into the optional.
    void logEvent(const std::string& name, const std::string* value) override {
        ::QuibMetrics::defaultMetrics()->logEvent(name,
                                                  value ? std::optional<std::string>(*value) : std::nullopt);
    }
};

class ConfigAdapter : public game::QuibConfig {
public:
    // As with the metrics, start only calls the shared accessor.
    void start() override { ::QuibConfig::defaultConfig(); }
};

class ConfigurationAdapter : public game::QuibConfiguration {
public:
    platform::Value readPlist(const std::string& file, const std::string* group) override {
        ::QuibConfiguration* configuration = ::QuibConfiguration::sharedInstance();
        // A null group selects the single-argument overload, which reads the whole file as the
        // seam promises.
        return group ? configuration->readPlist(file, *group) : configuration->readPlist(file);
    }
    void presentRatingPrompt() override { ::QuibConfiguration::sharedInstance()->presentRatingPrompt(); }
    void presentUserInfoPrompt() override { ::QuibConfiguration::sharedInstance()->presentUserInfoPrompt(); }
};

// The game's share delegates are the manager's own (view controllers it presents on), so they pass as
// they are.
class ShareManagerAdapter : public game::QuibShareManager {
public:
    // The key and secret are passed through unchanged to the Twitter client's singleton creation.
    void createTwitterManager(const std::string& consumerKey, const std::string& consumerSecret) override {
        ::TwitterManager::CreateSingleton(consumerKey, consumerSecret);
    }
    void createFacebookConnect() override { ::FacebookConnect::sharedInstance(); }
    // No conversion is needed: the game's delegate type derives from the manager's own delegate
    // type.
    void setDelegate(game::QuibShareManagerDelegate* delegate) override { manager()->setDelegate(delegate); }
    void setFacebookAllowEdit(bool allow) override { manager()->setFacebookAllowEdit(allow); }
    void setTwitterMessage(const std::optional<std::string>& message) override {
        manager()->setTwitterMessage(message);
    }
    void setFacebookAttachment(const std::string& attachment) override {
        manager()->setFacebookAttachment(attachment);
    }
    void shareViaTwitter() override { manager()->shareViaTwitter(); }
    void shareViaFacebook() override { manager()->shareViaFacebook(); }
    void shareViaEmail() override { manager()->shareViaEmail(); }

private:
    // Looked up on every call rather than cached, so each forward reaches whatever instance the
    // manager currently reports.
    static ::QuibShareManager* manager() { return ::QuibShareManager::sharedInstance(); }
};

} // namespace

// Each install purges that seam's previous object first, so calling this again replaces all five
// adapters rather than stacking them.
void installQuibServices() {
    game::QuibConfig::install(platform::make<ConfigAdapter>());
    game::QuibMetrics::install(platform::make<MetricsAdapter>());
    game::QuibConfiguration::install(platform::make<ConfigurationAdapter>());
    game::QuibGameCenterManager::install(platform::make<GameCenterAdapter>());
    game::QuibShareManager::install(platform::make<ShareManagerAdapter>());
}

} // namespace game
