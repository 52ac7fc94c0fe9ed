/*
 * Keeps one lasting FacebookConnect, built on first request from the bundled configuration, with
 * login prompting turned on, the session manager started and a new picture cache set. existing and
 * purgeSharedInstance reach the slot without building anything.
 */
#include "social/FacebookConnect.h"

#include "ClassesUIKit/QuibConfig.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/SharedInstance.h"
#include "platform/foundation/UserDefaults.h"
#include "social/FacebookSessionManager.h"

using platform::Ref;

namespace {

platform::SharedInstance<FacebookConnect>& slot() {
    return platform::SharedInstance<FacebookConnect>::lasting();
}

// None when there is no default configuration or when the key is absent.
std::optional<std::string> configValue(const std::string& key) {
    QuibConfig* config = QuibConfig::defaultConfig();
    return config ? config->getValue(key) : std::nullopt;
}

// The values of prefix + "0", "1", ... up to the first missing index. An empty value ends the list too: the
// shipped configuration leaves unused slots empty, and an empty page id or permission names nothing.
FacebookConnect::Strings numberedItems(const std::string& prefix) {
    FacebookConnect::Strings items;
    items.reserve(16);
    for (int i = 0;; ++i) {
        std::optional<std::string> item = configValue(prefix + std::to_string(i));
        // With item0 and item1 set and item2 missing, the list has two entries; with item1 empty
        // and item2 set it still has only one.
        if (!item || item->empty()) break;
        items.push_back(std::move(*item));
    }
    return items;
}

} // namespace

FacebookConnect* FacebookConnect::sharedInstance() {
    return slot().get([] {
        Ref<FacebookConnect> connect = platform::make<FacebookConnect>();
        connect->loadConfiguration();
        connect->setPromptLogin(true);
        // Made only after loadConfiguration, so a user id cleared there is already gone by the
        // time the session manager starts.
        FacebookSessionManager::sharedInstance();
        connect->setImageCache(platform::make<FacebookImageCache>().get());
        return connect;
    });
}

FacebookConnect* FacebookConnect::existing() {
    return slot().existing();
}

void FacebookConnect::purgeSharedInstance() {
    slot().purge();
}

void FacebookConnect::loadConfiguration() {
    std::optional<std::string> autologin = configValue("facebook.autologin");
    if (!autologin) platform::log("Warning: autologin not defined in BundledQuibConfig.xml");
    if (!platform::Value(autologin.value_or("")).boolValue()) {
        // Before the session manager resumes: the saved session must not sign the user back in.
        Ref<platform::UserDefaults> defaults = platform::UserDefaults::standardUserDefaults();
        defaults->removeObjectForKey("FBUserId");
        defaults->synchronize();
    }

    // Each list is replaced, not appended to, on every load.
    loginPermissions_ = numberedItems("facebook.permissions.item");
    if (loginPermissions_.empty())
        platform::log("Warning: Facebook Permissions not defined in BundledQuibConfig.xml");

    fanIdArray_ = numberedItems("facebook.fanpages.item");
    if (fanIdArray_.empty()) platform::log("Warning: Facebook FanPages not defined in BundledQuibConfig.xml");

    std::optional<std::string> becomeFan = configValue("facebook.becomeFan");
    if (!becomeFan) platform::log("Warning: Facebook becomeFan not defined in BundledQuibConfig.xml");
    // A copy of the fan pages as they are now; later setFanIdArray calls leave it unchanged.
    becomeFanArray_ =
        platform::Value(becomeFan.value_or("")).boolValue() ? std::optional(fanIdArray_) : std::nullopt;
}
