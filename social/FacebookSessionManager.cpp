#include "social/FacebookSessionManager.h"

#include "ClassesUIKit/QuibConfig.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/SharedInstance.h"

using platform::Ref;

namespace {

platform::SharedInstance<FacebookSessionManager>& slot() {
    return platform::SharedInstance<FacebookSessionManager>::lasting();
}

std::optional<std::string> configValue(const char* key) {
    QuibConfig* config = QuibConfig::defaultConfig();
    return config ? config->getValue(key) : std::nullopt;
}

} // namespace

FacebookSessionManager* FacebookSessionManager::sharedInstance() {
    return slot().get([] {
        Ref<FacebookSessionManager> manager = platform::make<FacebookSessionManager>();
        return manager->init() ? manager : nullptr;
    });
}

FacebookSessionManager* FacebookSessionManager::existing() {
    return slot().existing();
}

void FacebookSessionManager::purgeSharedInstance() {
    slot().purge();
}

bool FacebookSessionManager::init() {
    std::optional<std::string> proxy = sessionProxy();
    // Only an empty proxy selects the secret; a missing one selects the proxy (and gets nowhere).
    if (proxy && proxy->empty())
        session_ = FBSession::sessionForApplication(apiKey(), apiSecret(), this);
    else
        session_ = FBSession::sessionForApplicationGetSessionProxy(apiKey(), proxy.value_or(""), this);
    session_->resume();
    return true;
}

std::string FacebookSessionManager::apiKey() const {
    return configValue("facebook.apiKey").value_or("");
}

std::string FacebookSessionManager::apiSecret() const {
    return configValue("facebook.apiSecret").value_or("");
}

std::optional<std::string> FacebookSessionManager::sessionProxy() const {
    return configValue("facebook.sessionProxy");
}

std::optional<std::string> FacebookSessionManager::infiniteSessionKey() const {
    return configValue("facebook.infiniteSessionKey");
}

bool FacebookSessionManager::isLogin() const {
    return session_ && session_->isConnected();
}

Ref<FBRequest> FacebookSessionManager::fbRequestAnySessionWithDelegate(FBRequestDelegate* delegate) {
    // The user session is the process-wide one unless a session was made before the manager: ask it by name.
    if (isLogin()) return FBRequest::requestWithSession(session_.get(), delegate);
    if (!infiniteSession_) {
        infiniteSession_ = FBSession::sessionForApplication(apiKey(), apiSecret(), this);
        // Without a key (the shipped configuration leaves it empty) the session stays unconnected and its
        // calls go out as the application alone.
        if (std::optional<std::string> key = infiniteSessionKey(); key && !key->empty())
            infiniteSession_->begin(0, *key, std::nullopt, std::nullopt);
        else
            platform::log("Warning: facebook.infiniteSessionKey not defined in BundledQuibConfig.xml");
    }
    return FBRequest::requestWithSession(infiniteSession_.get(), delegate);
}

void FacebookSessionManager::sessionDidLogin(FBSession*, std::uint64_t uid) {
    fbuid_ = uid;
}
