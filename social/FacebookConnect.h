// The Facebook layer's settings, read once from the server configuration when the shared instance is made
// (later configuration changes are not picked up): the extended permissions asked after login
// ("facebook.permissions.item0", item1, ... up to the first missing index), the fan pages
// ("facebook.fanpages.item0", ...), the pages offered after login ("facebook.becomeFan": the fan pages, or
// none), and whether a share may start the login itself. "facebook.autologin" false forgets the saved user
// id before the session manager tries to resume. Making the shared instance also makes the session manager
// and the shared profile picture cache. Booleans are read as the platform reads a text's boolean.
//
// Main thread only.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"
#include "social/FacebookImageCache.h"

class FacebookConnect : public platform::Object {
public:
    using Strings = std::vector<std::string>;

    static FacebookConnect* sharedInstance();
    static FacebookConnect* existing();
    // Tests: drops the instance (the session manager has its own purge).
    static void purgeSharedInstance();

    void loadConfiguration();

    const Strings& fanIdArray() const { return fanIdArray_; }
    void setFanIdArray(Strings ids) { fanIdArray_ = std::move(ids); }
    bool promptLogin() const { return promptLogin_; }
    void setPromptLogin(bool promptLogin) { promptLogin_ = promptLogin; }
    const Strings& loginPermissions() const { return loginPermissions_; }
    void setLoginPermissions(Strings permissions) { loginPermissions_ = std::move(permissions); }
    // None unless "facebook.becomeFan" is true.
    const std::optional<Strings>& becomeFanArray() const { return becomeFanArray_; }
    void setBecomeFanArray(std::optional<Strings> pages) { becomeFanArray_ = std::move(pages); }
    const platform::Value::Dictionary& actorNameDictionary() const { return actorNameDictionary_; }
    void setActorNameDictionary(platform::Value::Dictionary names) {
        actorNameDictionary_ = std::move(names);
    }
    FacebookImageCache* imageCache() const { return imageCache_.get(); }
    void setImageCache(FacebookImageCache* cache) { imageCache_.reset(cache); }

private:
    Strings fanIdArray_;
    bool promptLogin_ = false;
    Strings loginPermissions_;
    std::optional<Strings> becomeFanArray_;
    platform::Value::Dictionary actorNameDictionary_;
    platform::Ref<FacebookImageCache> imageCache_;
};
