/*
 * URL patterns are kept and looked up to create, share or dispatch to objects, and to generate
 * URLs from objects. Registration builds a navigator pattern with a navigation mode, then sorts it
 * as the universal default, a fragment pattern, or an ordinary object pattern. Ordinary patterns
 * are re-sorted by specificity on the next lookup after any addition. Objects made by share-mode
 * patterns are cached under their exact URL string and re-created once they die. Generator
 * patterns are keyed by class name and a name, and lookup walks up the superclasses.
 */
#include "uitoolkit/ui/TTURLMap.h"

#include <algorithm>
#include <cctype>

#include "platform/foundation/Log.h"
#include "platform/ui/Application.h"
#include "uitoolkit/ui/TTViewControllerAdditions.h"

using platform::Class;
using platform::ClassRegistry;
using platform::Object;
using platform::Ref;
using platform::Value;

namespace {

std::string lower(std::string text) {
    // The cast to unsigned char keeps tolower defined for bytes above 127.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

// ---- registration

Ref<TTURLNavigatorPattern> TTURLMap::navigatorPattern(Object* target, int mode) {
    // Every registration overload builds its pattern here, differing only in mode and the optional
    // selector, parent URL or transition.
    auto pattern = platform::make<TTURLNavigatorPattern>();
    pattern->initWithTarget(target, mode);
    return pattern;
}

void TTURLMap::from(const std::string& url, Object* target) {
    // Mode None: a matching URL yields the target's object but is not shown as a controller.
    addObjectPattern(navigatorPattern(target, TTNavigationModeNone).get(), url);
}

void TTURLMap::from(const std::string& url, Object* target, const std::string& selector) {
    auto pattern = navigatorPattern(target, TTNavigationModeNone);
    pattern->setSelector(selector);
    addObjectPattern(pattern.get(), url);
}

void TTURLMap::fromToViewController(const std::string& url, Object* target) {
    addObjectPattern(navigatorPattern(target, TTNavigationModeCreate).get(), url);
}

void TTURLMap::fromToViewController(const std::string& url, Object* target, const std::string& selector) {
    auto pattern = navigatorPattern(target, TTNavigationModeCreate);
    pattern->setSelector(selector);
    addObjectPattern(pattern.get(), url);
}

void TTURLMap::fromToViewController(const std::string& url, Object* target, int transition) {
    auto pattern = navigatorPattern(target, TTNavigationModeCreate);
    pattern->setTransition(transition);
    addObjectPattern(pattern.get(), url);
}

void TTURLMap::fromParentToViewController(const std::string& url, const std::string& parentURL,
                                          Object* target, const std::string& selector, int transition) {
    auto pattern = navigatorPattern(target, TTNavigationModeCreate);
    pattern->setParentURL(parentURL);
    pattern->setSelector(selector);
    pattern->setTransition(transition);
    addObjectPattern(pattern.get(), url);
}

void TTURLMap::fromToSharedViewController(const std::string& url, Object* target) {
    addObjectPattern(navigatorPattern(target, TTNavigationModeShare).get(), url);
}

void TTURLMap::fromToSharedViewController(const std::string& url, Object* target,
                                          const std::string& selector) {
    auto pattern = navigatorPattern(target, TTNavigationModeShare);
    pattern->setSelector(selector);
    addObjectPattern(pattern.get(), url);
}

void TTURLMap::fromParentToSharedViewController(const std::string& url, const std::string& parentURL,
                                                Object* target) {
    auto pattern = navigatorPattern(target, TTNavigationModeShare);
    pattern->setParentURL(parentURL);
    addObjectPattern(pattern.get(), url);
}

void TTURLMap::fromParentToSharedViewController(const std::string& url, const std::string& parentURL,
                                                Object* target, const std::string& selector) {
    auto pattern = navigatorPattern(target, TTNavigationModeShare);
    pattern->setParentURL(parentURL);
    pattern->setSelector(selector);
    addObjectPattern(pattern.get(), url);
}

void TTURLMap::fromToModalViewController(const std::string& url, Object* target) {
    addObjectPattern(navigatorPattern(target, TTNavigationModeModal).get(), url);
}

void TTURLMap::fromToModalViewController(const std::string& url, Object* target,
                                         const std::string& selector) {
    auto pattern = navigatorPattern(target, TTNavigationModeModal);
    pattern->setSelector(selector);
    addObjectPattern(pattern.get(), url);
}

void TTURLMap::fromToModalViewController(const std::string& url, Object* target, int transition) {
    auto pattern = navigatorPattern(target, TTNavigationModeModal);
    pattern->setTransition(transition);
    addObjectPattern(pattern.get(), url);
}

void TTURLMap::fromParentToModalViewController(const std::string& url, const std::string& parentURL,
                                               Object* target, const std::string& selector, int transition) {
    auto pattern = navigatorPattern(target, TTNavigationModeModal);
    pattern->setParentURL(parentURL);
    pattern->setSelector(selector);
    pattern->setTransition(transition);
    addObjectPattern(pattern.get(), url);
}

void TTURLMap::fromToURL(Class* cls, const std::string& url) {
    // An empty name gives the class's default generator, keyed "ClassName_".
    fromNameToURL(cls, "", url);
}

void TTURLMap::fromNameToURL(Class* cls, const std::string& name, const std::string& url) {
    auto pattern = platform::make<TTURLGeneratorPattern>();
    pattern->initWithTargetClass(cls);
    addStringPattern(pattern.get(), url, name);
}

void TTURLMap::addObjectPattern(TTURLNavigatorPattern* pattern, const std::string& url) {
    pattern->setURL(url);
    // The pattern is compiled before the scheme is read, since compiling parses the URL into its
    // scheme.
    pattern->compile();
    registerScheme(pattern->scheme());
    if (pattern->isUniversal()) {
        // A second universal pattern replaces the first.
        defaultObjectPattern_.reset(pattern);
    } else if (pattern->isFragment()) {
        fragmentPatterns_.emplace_back(pattern);
    } else {
        objectPatterns_.emplace_back(pattern);
        // Only ordinary patterns mark the list unsorted; the default and fragment patterns are
        // never sorted.
        invalidPatterns_ = true;
    }
}

void TTURLMap::addStringPattern(TTURLGeneratorPattern* pattern, const std::string& url,
                                const std::string& name) {
    pattern->setURL(url);
    pattern->compile();
    registerScheme(pattern->scheme());
    // The same class and name again replaces the earlier generator.
    stringPatterns_[keyForClass(pattern->targetClass(), name)].reset(pattern);
}

void TTURLMap::registerScheme(const std::string& scheme) {
    // Only non-empty schemes are recorded; isSchemeSupported answers from this set.
    if (!scheme.empty()) schemes_[scheme] = true;
}

std::string TTURLMap::keyForClass(const Class* cls, const std::string& name) {
    // A null class gives "_name"; class Foo with name "" gives "Foo_".
    return (cls ? cls->name() : std::string()) + "_" + name;
}

// ---- lookups

TTURLNavigatorPattern* TTURLMap::matchObjectPattern(const platform::URL* url) {
    if (invalidPatterns_) {
        // The sort is stable, so patterns of equal specificity keep their registration order, and
        // lower compareSpecificity results come first.
        std::stable_sort(objectPatterns_.begin(), objectPatterns_.end(),
                         [](const auto& a, const auto& b) { return a->compareSpecificity(b.get()) < 0; });
        invalidPatterns_ = false;
    }
    for (const auto& pattern : objectPatterns_)
        if (pattern->matchURL(url)) return pattern.get();
    // No ordinary match falls back to the universal pattern, which is null when none was
    // registered.
    return defaultObjectPattern_.get();
}

Ref<Object> TTURLMap::objectForURL(const std::string& url) {
    return objectForURL(url, nullptr, nullptr);
}

Ref<Object> TTURLMap::objectForURL(const std::string& url, const Dictionary* query) {
    return objectForURL(url, query, nullptr);
}

Ref<Object> TTURLMap::objectForURL(const std::string& url, const Dictionary* query,
                                   TTURLNavigatorPattern** outPattern) {
    Ref<Object> object;
    // The cache is keyed by the exact URL string, so a URL differing in any character makes its
    // own object.
    if (auto it = objectMappings_.find(url); it != objectMappings_.end()) {
        object = it->second.lock();
        // A shared object that died leaves the map; the pattern makes it anew.
        if (!object) objectMappings_.erase(it);
        // With outPattern asked for, the lookup goes on to find the pattern, but a live cached
        // object is still returned, not re-created.
        if (object && !outPattern) return object;
    }
    Ref<platform::URL> parsed = platform::URL::make(url);
    if (!parsed) return nullptr;
    TTURLNavigatorPattern* pattern = matchObjectPattern(parsed.get());
    if (!pattern) return nullptr;
    if (!object) object = pattern->createObjectFromURL(parsed.get(), query);
    // Only share-mode results are cached; other modes make a new object on every call.
    if (pattern->navigationMode() == TTNavigationModeShare && object) setObject(object.get(), url);
    if (outPattern) *outPattern = pattern;
    return object;
}

Ref<Object> TTURLMap::dispatchURL(const std::string& url, Object* target, const Dictionary* query) {
    Ref<platform::URL> parsed = platform::URL::make(url);
    if (!parsed) return nullptr;
    // Fragment patterns are tried in registration order, and the first match handles the call.
    for (const auto& pattern : fragmentPatterns_)
        if (pattern->matchURL(parsed.get())) return pattern->invoke(target, parsed.get(), query);
    // With no fragment pattern matching, a '#' makes the fragment name a method on the target,
    // which is called only if it takes no arguments; this path always returns null.
    if (url.find('#') != std::string::npos) {
        const platform::Method* method = ClassRegistry::shared().methodFor(target, parsed->fragment());
        if (method && method->argumentCount() == 0) method->invoke(target);
    }
    return nullptr;
}

int TTURLMap::navigationModeForURL(const std::string& url) {
    Ref<platform::URL> parsed = platform::URL::make(url);
    // An unparseable URL, an app URL, or one matching no pattern is treated as external.
    if (!parsed) return TTNavigationModeExternal;
    if (isAppURL(parsed.get())) return TTNavigationModeExternal;
    TTURLNavigatorPattern* pattern = matchObjectPattern(parsed.get());
    return pattern ? pattern->navigationMode() : TTNavigationModeExternal;
}

int TTURLMap::transitionForURL(const std::string& url) {
    Ref<platform::URL> parsed = platform::URL::make(url);
    TTURLNavigatorPattern* pattern = parsed ? matchObjectPattern(parsed.get()) : nullptr;
    // Zero when the URL is unparseable or unmatched.
    return pattern ? pattern->transition() : 0;
}

bool TTURLMap::isWebURL(const platform::URL* url) const {
    if (!url) return false;
    // Schemes compare case-insensitively, so "HTTP" counts as web.
    std::string scheme = lower(url->scheme());
    return scheme == "http" || scheme == "https" || scheme == "ftp" || scheme == "ftps" || scheme == "data";
}

bool TTURLMap::isExternalURL(const platform::URL* url) const {
    if (!url) return false;
    // Hosts compare exactly, with case.
    if (url->host() == kTTMapServiceHost) return true;
    return std::any_of(std::begin(kTTAppStoreHosts), std::end(kTTAppStoreHosts),
                       [&](const char* host) { return url->host() == host; });
}

bool TTURLMap::isAppURL(const platform::URL* url) const {
    if (!url) return false;
    if (isExternalURL(url)) return true;
    // Besides the fixed external hosts, a URL counts as an app URL only when the application can
    // open it, its scheme is not one registered here, and it is not a web URL.
    return platform::Application::sharedApplication()->canOpenURL(url->absoluteString()) &&
           !isSchemeSupported(url->scheme()) && !isWebURL(url);
}

bool TTURLMap::isSchemeSupported(const std::string& scheme) const {
    return !scheme.empty() && schemes_.count(scheme) != 0;
}

// ---- shared objects

void TTURLMap::setObject(Object* object, const std::string& url) {
    // Lookups can later find the object gone, and the entry is then dropped.
    objectMappings_[url] = object;
    // View controllers are also handed to ttAddNavigatorController.
    if (auto* controller = dynamic_cast<platform::ViewController*>(object))
        ttAddNavigatorController(controller);
}

void TTURLMap::removeURL(const std::string& url) {
    objectMappings_.erase(url);
    // Only the first ordinary pattern with exactly this URL is removed; fragment and default
    // patterns stay. Removal keeps the list's order, so no re-sort is needed.
    auto it = std::find_if(objectPatterns_.begin(), objectPatterns_.end(),
                           [&](const auto& pattern) { return pattern->URL() == url; });
    if (it != objectPatterns_.end()) objectPatterns_.erase(it);
}

void TTURLMap::removeObjectForURL(const std::string& url) {
    // The pattern stays, so the next lookup makes and caches a new object.
    objectMappings_.erase(url);
}

void TTURLMap::removeAllObjects() {
    objectMappings_.clear();
}

void TTURLMap::removeObject(Object*) {}

std::size_t TTURLMap::objectCount() const {
    return static_cast<std::size_t>(std::count_if(objectMappings_.begin(), objectMappings_.end(),
                                                  [](const auto& e) { return e.second.get(); }));
}

// ---- generation

std::string TTURLMap::URLForObject(Object* object) {
    return URLForObject(object, "");
}

std::string TTURLMap::URLForObject(Object* object, const std::string& name) {
    if (!object) return "";
    // A class passed in as the object is itself used as the starting class.
    auto* cls = dynamic_cast<Class*>(object);
    if (!cls) cls = ClassRegistry::shared().classOf(object);
    // The search goes from the object's class up to its superclasses, so a subclass's own
    // generator wins, and a subclass without one uses its nearest ancestor's.
    for (; cls; cls = cls->superclass())
        if (auto it = stringPatterns_.find(keyForClass(cls, name)); it != stringPatterns_.end())
            return it->second->generateURLFromObject(object);
    // Empty when no class in the chain has a generator with this name.
    return "";
}
