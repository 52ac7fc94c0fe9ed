// A pattern that turns a URL into a controller or object: a new instance of a target class, or a call on
// a target object, with the URL's parts passed to the pattern's operation as typed arguments.
#pragma once

#include <string>
#include <vector>

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/URL.h"
#include "platform/foundation/Value.h"
#include "uitoolkit/ui/TTURLPattern.h"

// How the navigator shows what a pattern makes.
enum TTNavigationMode {
    TTNavigationModeNone = 0,     // a plain object
    TTNavigationModeCreate = 1,   // a new controller each time
    TTNavigationModeShare = 2,    // one controller per URL text, kept while it lives
    TTNavigationModeModal = 3,    // a new controller presented modally
    TTNavigationModeExternal = 4, // opened outside the application; only the map answers it
};

class TTURLNavigatorPattern : public TTURLPattern {
public:
    // No target.
    bool init();
    // Mode none.
    bool initWithTarget(platform::Object* target);
    // A Class target with a mode other than none is instantiated; anything else is called on.
    bool initWithTarget(platform::Object* target, int mode);

    platform::Class* targetClass() const { return targetClass_.get(); }
    void setTargetClass(platform::Class* cls) { targetClass_.reset(cls); }
    // Not owned; null once it died.
    platform::Object* targetObject() const { return targetObject_.get(); }
    void setTargetObject(platform::Object* object) { targetObject_ = object; }
    int navigationMode() const { return navigationMode_; }
    void setNavigationMode(int mode) { navigationMode_ = mode; }
    // The URL of the controller to show first; empty for none.
    const std::string& parentURL() const { return parentURL_; }
    void setParentURL(std::string url) { parentURL_ = std::move(url); }
    // A view transition (0 none, 1 flip from left, 2 flip from right, 3 curl up, 4 curl down).
    int transition() const { return transition_; }
    void setTransition(int transition) { transition_ = transition; }
    // The number of arguments of the analysed operation.
    int argumentCount() const { return argumentCount_; }
    void setArgumentCount(int count) { argumentCount_ = count; }

    bool isUniversal() const { return URL_ == "*"; }
    bool isFragment() const { return URL_.rfind('#') != std::string::npos; }
    bool instantiatesClass() const { return targetClass_ && navigationMode_ != TTNavigationModeNone; }
    bool callsInstanceMethod() const;
    platform::Class* classForInvocation() const override;

    void compile();
    bool matchURL(const platform::URL* url) const;
    // A new object for the URL (null when none is made). `query` may be null.
    platform::Ref<platform::Object> createObjectFromURL(const platform::URL* url,
                                                        const platform::Value::Dictionary* query);
    // Calls the selector on `target` with the URL's parts; the object result, else null.
    platform::Ref<platform::Object> invoke(platform::Object* target, const platform::URL* url,
                                           const platform::Value::Dictionary* query);
    // Fills `arguments` (argumentCount values, null where nothing binds) for a call.
    void setArgumentsFromURL(const platform::URL* url, std::vector<platform::Value>& arguments,
                             const platform::Value::Dictionary* query);
    // Binds `text` through the component; false when it feeds no argument.
    bool setArgument(const std::string& text, TTURLPatternText* component,
                     std::vector<platform::Value>& arguments);
    // Negative (sorts first) when this pattern is more specific than `other`, positive when less, else 0.
    int compareSpecificity(const TTURLNavigatorPattern* other) const;

    void deduceSelector();
    void analyzeMethod();
    void analyzeProperties();
    void analyzeArgument(TTURLPatternText* component, const platform::Method* method,
                         const std::vector<std::string>& argNames);
    // Sets the selector to the operation named by the names joined with ":" (each followed by one), when
    // the class for invocation answers it; otherwise leaves it unset.
    void setSelectorWithNames(const std::vector<std::string>& names);

private:
    // The operation the selector names on the class for invocation, or null.
    const platform::Method* method() const;

    platform::Ref<platform::Class> targetClass_;
    platform::Weak<platform::Object> targetObject_;
    int navigationMode_ = TTNavigationModeNone;
    std::string parentURL_;
    int transition_ = 0;
    int argumentCount_ = 0;
};
