/*
 * Builds and runs navigator patterns. compile parses the pattern text, picks an operation whose
 * keyword parts are the wildcard names, and records which argument each wildcard feeds and with
 * what type. matchURL then tests a concrete URL component by component. createObjectFromURL either
 * makes a new instance of the target class or takes the live target object, and calls the
 * operation with arguments bound from the URL's host, path, query and fragment. compile must run
 * before matching or creating, since it fills the components, the argument indexes and
 * argumentCount.
 */
#include "uitoolkit/ui/TTURLNavigatorPattern.h"

#include <optional>

#include "platform/foundation/Log.h"
#include "uitoolkit/network/TTStringAdditions.h"
#include "uitoolkit/ui/TTURLArgumentType.h"
#include "uitoolkit/ui/TTURLWildcard.h"

using platform::Class;
using platform::ClassRegistry;
using platform::Method;
using platform::Object;
using platform::Ref;
using platform::Value;

namespace {

// Looks for '#' anywhere in the whole text, so a URL ending in a bare "#" counts as having a
// fragment even though that fragment is empty.
bool hasFragment(const platform::URL* url) {
    return url->absoluteString().find('#') != std::string::npos;
}

// Falls back to the raw fragment when its percent escapes cannot be removed.
std::string decodedFragment(const platform::URL* url) {
    std::optional<std::string> text = platform::removePercentEscapes(url->fragment());
    return text ? *text : url->fragment();
}

} // namespace

bool TTURLNavigatorPattern::init() {
    return initWithTarget(nullptr, TTNavigationModeNone);
}

bool TTURLNavigatorPattern::initWithTarget(Object* target) {
    return initWithTarget(target, TTNavigationModeNone);
}

// A Class is kept strongly, as the class to instantiate, only with a mode other than none. With
// mode none it is stored like any object, as a weak target whose class operations are called.
bool TTURLNavigatorPattern::initWithTarget(Object* target, int mode) {
    auto* cls = dynamic_cast<Class*>(target);
    if (cls && mode != TTNavigationModeNone)
        targetClass_.reset(cls);
    else
        targetObject_ = target;
    navigationMode_ = mode;
    return true;
}

// True for a live target that is not a class, or for an instantiated class. False for a Class
// target in mode none, which gets its class operations, and for a dead or absent target.
bool TTURLNavigatorPattern::callsInstanceMethod() const {
    Object* target = targetObject_.get();
    return (target && !dynamic_cast<Class*>(target)) || targetClass_;
}

Class* TTURLNavigatorPattern::classForInvocation() const {
    if (targetClass_) return targetClass_.get();
    Object* target = targetObject_.get();
    if (auto* cls = dynamic_cast<Class*>(target)) return cls;
    return ClassRegistry::shared().classOf(target);
}

const Method* TTURLNavigatorPattern::method() const {
    Class* cls = classForInvocation();
    if (!cls || selector_.empty()) return nullptr;
    return callsInstanceMethod() ? cls->instanceMethod(selector_) : cls->classMethod(selector_);
}

// The universal pattern "*" has no components, so only its selector is deduced and no method is
// analysed. Its argumentCount stays 0, and invoke passes it the URL text and the query instead.
void TTURLNavigatorPattern::compile() {
    if (isUniversal()) {
        if (selector_.empty()) deduceSelector();
        return;
    }
    compileURL();
    if (selector_.empty()) deduceSelector();
    if (!selector_.empty()) analyzeMethod();
}

void TTURLNavigatorPattern::deduceSelector() {
    std::vector<std::string> names;
    forEachWildcard(true, [&](TTURLWildcard* w) {
        if (!w->name().empty()) names.push_back(w->name());
    });
    if (names.empty()) {
        setSelectorIfPossible("initWithNavigatorURL:query:");
        return;
    }
    setSelectorWithNames(names);
    if (selector_.empty()) {
        names.emplace_back("query");
        setSelectorWithNames(names);
    }
}

void TTURLNavigatorPattern::setSelectorWithNames(const std::vector<std::string>& names) {
    std::string name;
    for (const std::string& part : names)
        name += part + ":";
    Class* cls = classForInvocation();
    if (cls && (cls->instancesRespondToSelector(name) || cls->respondsToSelector(name))) selector_ = name;
}

// Splits the selector at each colon, so "id:tab:query:" gives the names id, tab and query, whose
// positions become the wildcards' argument indexes.
void TTURLNavigatorPattern::analyzeMethod() {
    const Method* m = method();
    if (!m) return;
    argumentCount_ = static_cast<int>(m->argumentCount());
    std::vector<std::string> argNames;
    std::size_t start = 0;
    for (std::size_t colon; (colon = selector_.find(':', start)) != std::string::npos; start = colon + 1)
        argNames.push_back(selector_.substr(start, colon - start));
    forEachWildcard(true, [&](TTURLWildcard* w) { analyzeArgument(w, m, argNames); });
}

void TTURLNavigatorPattern::analyzeProperties() {
    Class* cls = classForInvocation();
    forEachWildcard(false, [&](TTURLWildcard* w) { w->deduceSelectorForClass(cls); });
}

void TTURLNavigatorPattern::analyzeArgument(TTURLPatternText* component, const Method* method,
                                            const std::vector<std::string>& argNames) {
    auto* w = dynamic_cast<TTURLWildcard*>(component);
    if (!w) return;
    // Resets the index first, so a wildcard whose name matches no keyword part feeds no argument.
    // The first equal part wins.
    w->setArgIndex(TTURLWildcard::kNotFound);
    for (std::size_t i = 0; i < argNames.size(); ++i)
        if (argNames[i] == w->name()) {
            w->setArgIndex(static_cast<int>(i));
            w->setArgType(TTConvertArgumentType(method->argumentType(i)));
            break;
        }
}

bool TTURLNavigatorPattern::matchURL(const platform::URL* url) const {
    // The scheme must equal the pattern's exactly, and a URL without a scheme or host never
    // matches.
    if (!url || url->scheme().empty() || url->host().empty() || url->scheme() != scheme_) return false;
    std::vector<std::string> components = url->pathComponents();
    // path_ holds the host and then the non-root components, so the URL's component count is
    // compared directly and slot 0 is matched against the host instead of components[0]. A URL
    // with an empty path counts as host only.
    std::size_t count = url->path().empty() ? 1 : components.size();
    if (count != path_.size()) return false;
    if (!path_[0]->match(url->host())) return false;
    for (std::size_t i = 1; i < count; ++i)
        if (!path_[i]->match(components[i])) return false;
    // A fragment is required exactly when the pattern has one, and it is matched with its escapes
    // removed.
    if (hasFragment(url) != static_cast<bool>(fragment_)) return false;
    return !fragment_ || fragment_->match(decodedFragment(url));
}

int TTURLNavigatorPattern::compareSpecificity(const TTURLNavigatorPattern* other) const {
    if (specificity_ > other->specificity_) return -1;
    if (specificity_ < other->specificity_) return 1;
    return 0;
}

Ref<Object> TTURLNavigatorPattern::createObjectFromURL(const platform::URL* url,
                                                       const Value::Dictionary* query) {
    Ref<Object> receiver;
    // A class gives a fresh instance; otherwise the weak target is locked, which yields null once
    // the target has died.
    if (instantiatesClass()) {
        receiver = targetClass_->newInstance();
        if (!receiver) {
            platform::log("TTURLNavigatorPattern: the class %s makes no instances",
                          targetClass_->name().c_str());
            return nullptr;
        }
    } else {
        receiver = targetObject_.lock();
    }
    if (!selector_.empty()) return invoke(receiver.get(), url, query);
    // Without a selector, a called-on target yields nothing. Only a new instance is returned,
    // passed through its init when the class defines one.
    if (!instantiatesClass()) return nullptr;
    // Constructed already; a class that defines a plain initialiser gets it called.
    if (const Method* init = targetClass_->instanceMethod("init"))
        return init->invoke(receiver.get()).object();
    return receiver;
}

Ref<Object> TTURLNavigatorPattern::invoke(Object* target, const platform::URL* url,
                                          const Value::Dictionary* query) {
    const Method* m = ClassRegistry::shared().methodFor(target, selector_);
    if (!m) return nullptr;
    std::vector<Value> arguments;
    // Universal patterns were never analysed, so they get the URL text, plus the query dictionary
    // when one is given, in place of bound arguments.
    if (isUniversal()) {
        arguments.emplace_back(url->absoluteString());
        if (query) arguments.emplace_back(*query);
    } else {
        setArgumentsFromURL(url, arguments, query);
    }
    return m->invoke(target, arguments).object();
}

void TTURLNavigatorPattern::setArgumentsFromURL(const platform::URL* url, std::vector<Value>& arguments,
                                                const Value::Dictionary* query) {
    // Every slot starts as null. bound records which slots a wildcard filled, so the leftover
    // query never overwrites one.
    arguments.assign(static_cast<std::size_t>(argumentCount_), Value());
    std::vector<bool> bound(arguments.size(), false);
    auto bind = [&](const std::string& text, TTURLPatternText* component) {
        bool ok = setArgument(text, component, arguments);
        if (ok) bound[static_cast<std::size_t>(static_cast<TTURLWildcard*>(component)->argIndex())] = true;
        return ok;
    };

    // Counts down for each path or query binding; the fragment binding does not lower it.
    int remaining = argumentCount_;
    // Starts as a copy of the caller's query; URL query keys that have no pattern component are
    // then set over it.
    std::optional<Value::Dictionary> unmatched;
    if (query) unmatched = *query;
    std::vector<std::string> components = url->pathComponents();
    for (std::size_t i = 0; i < path_.size(); ++i) {
        // A URL shorter than the pattern leaves the later wildcards unbound. Slot 0 always binds
        // the host.
        if (i > 0 && i >= components.size()) break;
        if (bind(i == 0 ? url->host() : components[i], path_[i].get())) --remaining;
    }
    for (const auto& [key, value] : queryDictionaryUsingEncoding(url->query())) {
        if (TTURLPatternText* component = queryComponent(key)) {
            if (bind(value.stringValue(), component)) --remaining;
        } else {
            if (!unmatched) unmatched.emplace();
            unmatched->set(key, value);
        }
    }
    if (fragment_ && hasFragment(url)) bind(decodedFragment(url), fragment_.get());

    // The leftover query goes only into a last argument that takes an object and nothing bound.
    if (remaining != 0 && unmatched && !unmatched->empty()) {
        std::size_t last = arguments.size() - 1;
        const Method* m = method();
        if (m && !bound[last] && TTConvertArgumentType(m->argumentType(last)) == TTURLArgumentTypePointer)
            arguments[last] = Value(std::move(*unmatched));
    }
}

bool TTURLNavigatorPattern::setArgument(const std::string& text, TTURLPatternText* component,
                                        std::vector<Value>& arguments) {
    // Only a wildcard with an argument index inside both argumentCount and the vector binds.
    // Anything else reports false, so nothing is counted.
    auto* w = dynamic_cast<TTURLWildcard*>(component);
    if (!w || w->argIndex() == TTURLWildcard::kNotFound || w->argIndex() >= argumentCount_ ||
        static_cast<std::size_t>(w->argIndex()) >= arguments.size())
        return false;
    Value textValue(text);
    Value& slot = arguments[static_cast<std::size_t>(w->argIndex())];
    switch (w->argType()) {
    // An untyped argument counts as bound while its slot stays null.
    case TTURLArgumentTypeNone:
        return true;
    case TTURLArgumentTypeBool:
        slot = Value(textValue.boolValue());
        break;
    case TTURLArgumentTypeInteger:
        slot = Value(textValue.intValue());
        break;
    case TTURLArgumentTypeLongLong:
        slot = Value(textValue.integerValue());
        break;
    case TTURLArgumentTypeFloat:
        slot = Value(textValue.floatValue());
        break;
    case TTURLArgumentTypeDouble:
        slot = Value(textValue.doubleValue());
        break;
    // String and object arguments receive the text itself.
    default:
        slot = std::move(textValue);
        break;
    }
    return true;
}
