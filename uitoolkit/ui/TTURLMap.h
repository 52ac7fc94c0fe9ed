// The registry of URL patterns: opens any URL as a controller or object through the most specific
// matching pattern, keeps the controllers shared by URL while they live, dispatches fragments to a
// controller, and generates an object's URL through the generator of its class or nearest superclass.
//
// Targets are classes (platform::Class, from the class registry) or objects. Shared objects are not owned:
// the map holds them weakly, so a shared controller that died leaves the map and the next lookup makes it
// anew. Main thread only.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/URL.h"
#include "platform/foundation/Value.h"
#include "uitoolkit/ui/TTURLGeneratorPattern.h"
#include "uitoolkit/ui/TTURLNavigatorPattern.h"

// Hosts whose URLs always open outside the application: the map service and the application store.
inline constexpr const char* kTTMapServiceHost = "maps.google.com";
inline constexpr const char* kTTAppStoreHosts[] = {"itunes.apple.com", "phobos.apple.com"};

class TTURLMap : public platform::Object {
public:
    using Dictionary = platform::Value::Dictionary;

    // ---- registration. `target` is a Class or an object; `selector` a full keyword name.
    void from(const std::string& url, platform::Object* target);
    void from(const std::string& url, platform::Object* target, const std::string& selector);
    void fromToViewController(const std::string& url, platform::Object* target);
    void fromToViewController(const std::string& url, platform::Object* target, const std::string& selector);
    void fromToViewController(const std::string& url, platform::Object* target, int transition);
    void fromParentToViewController(const std::string& url, const std::string& parentURL,
                                    platform::Object* target, const std::string& selector, int transition);
    void fromToSharedViewController(const std::string& url, platform::Object* target);
    void fromToSharedViewController(const std::string& url, platform::Object* target,
                                    const std::string& selector);
    void fromParentToSharedViewController(const std::string& url, const std::string& parentURL,
                                          platform::Object* target);
    void fromParentToSharedViewController(const std::string& url, const std::string& parentURL,
                                          platform::Object* target, const std::string& selector);
    void fromToModalViewController(const std::string& url, platform::Object* target);
    void fromToModalViewController(const std::string& url, platform::Object* target,
                                   const std::string& selector);
    void fromToModalViewController(const std::string& url, platform::Object* target, int transition);
    void fromParentToModalViewController(const std::string& url, const std::string& parentURL,
                                         platform::Object* target, const std::string& selector,
                                         int transition);
    // Generators: `url` is built from instances of `cls` (and its subclasses), under `name` or none.
    void fromToURL(platform::Class* cls, const std::string& url);
    void fromNameToURL(platform::Class* cls, const std::string& name, const std::string& url);

    // ---- lookups
    platform::Ref<platform::Object> objectForURL(const std::string& url);
    platform::Ref<platform::Object> objectForURL(const std::string& url, const Dictionary* query);
    // `pattern` (may be null) receives the matched pattern, which the map owns; left alone when none
    // matches. A shared object that lives is answered (with its pattern) instead of a new one.
    platform::Ref<platform::Object> objectForURL(const std::string& url, const Dictionary* query,
                                                 TTURLNavigatorPattern** pattern);
    // Runs the URL's fragment on `target`: through the first fragment pattern that matches, else the
    // target's operation named like the fragment (no arguments; the result is then null).
    platform::Ref<platform::Object> dispatchURL(const std::string& url, platform::Object* target,
                                                const Dictionary* query);
    // TTNavigationModeExternal for an app URL and for one nothing matches.
    int navigationModeForURL(const std::string& url);
    // The matched pattern's transition; 0 when nothing matches.
    int transitionForURL(const std::string& url);

    bool isWebURL(const platform::URL* url) const;
    bool isExternalURL(const platform::URL* url) const;
    bool isAppURL(const platform::URL* url) const;
    bool isSchemeSupported(const std::string& scheme) const;

    // ---- shared objects (held weakly)
    void setObject(platform::Object* object, const std::string& url);
    // Removes the shared object and the first pattern registered with exactly this text.
    void removeURL(const std::string& url);
    void removeObjectForURL(const std::string& url);
    void removeAllObjects();
    // No effect.
    void removeObject(platform::Object* object);
    // The shared objects that still live.
    std::size_t objectCount() const;

    // ---- generation. Empty when no generator is registered for the object's class or superclasses.
    std::string URLForObject(platform::Object* object);
    std::string URLForObject(platform::Object* object, const std::string& name);

    // ---- internals
    void addObjectPattern(TTURLNavigatorPattern* pattern, const std::string& url);
    void addStringPattern(TTURLGeneratorPattern* pattern, const std::string& url, const std::string& name);
    void registerScheme(const std::string& scheme);
    TTURLNavigatorPattern* matchObjectPattern(const platform::URL* url);
    static std::string keyForClass(const platform::Class* cls, const std::string& name);

private:
    platform::Ref<TTURLNavigatorPattern> navigatorPattern(platform::Object* target, int mode);

    std::unordered_map<std::string, platform::Weak<platform::Object>> objectMappings_;
    std::vector<platform::Ref<TTURLNavigatorPattern>> objectPatterns_;
    bool invalidPatterns_ = false;
    std::vector<platform::Ref<TTURLNavigatorPattern>> fragmentPatterns_;
    platform::Ref<TTURLNavigatorPattern> defaultObjectPattern_;
    std::unordered_map<std::string, platform::Ref<TTURLGeneratorPattern>> stringPatterns_;
    std::unordered_map<std::string, bool> schemes_;
};
