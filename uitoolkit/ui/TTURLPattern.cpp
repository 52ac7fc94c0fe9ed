/*
 * Turns pattern text into components. compileURL splits the URL into host and path components,
 * query values and a fragment. parseText turns each of these into a wildcard or a literal and adds
 * to the specificity. Subclasses supply classForInvocation, which setSelectorIfPossible consults.
 */
#include "uitoolkit/ui/TTURLPattern.h"

#include "platform/foundation/URL.h"
#include "uitoolkit/network/TTStringAdditions.h"
#include "uitoolkit/ui/TTURLLiteral.h"
#include "uitoolkit/ui/TTURLWildcard.h"

using platform::Ref;

// A linear search in pattern order; null when the pattern has no such key.
TTURLPatternText* TTURLPattern::queryComponent(std::string_view key) const {
    for (const auto& [k, c] : query_)
        if (k == key) return c.get();
    return nullptr;
}

void TTURLPattern::compileURL() {
    Ref<platform::URL> url = platform::URL::make(URL_);
    PLATFORM_ASSERT(url, "The URL pattern \"%s\" is not a URL.", URL_.c_str());
    scheme_ = url->scheme();
    // A pattern without a host gets no path components at all. The root "/" component is skipped,
    // so path_ lines up as the host followed by the segments.
    if (!url->host().empty()) {
        parsePathComponent(url->host());
        for (const std::string& component : url->pathComponents())
            if (component != "/") parsePathComponent(component);
    }
    // Only values are parsed, so a key is always literal while its value may be a wildcard.
    if (url->hasQuery()) {
        for (const auto& [key, value] : queryDictionaryUsingEncoding(url->query()))
            parseParameter(key, value.stringValue());
    }
    if (url->absoluteString().find('#') != std::string::npos) {
        std::optional<std::string> fragment = platform::removePercentEscapes(url->fragment());
        fragment_ = parseText(fragment ? *fragment : url->fragment());
    }
}

Ref<TTURLPatternText> TTURLPattern::parseText(const std::string& text) {
    std::size_t n = text.size();
    if (n > 1 && text.front() == '(' && text.back() == ')') {
        auto wildcard = platform::make<TTURLWildcard>();
        // "(id:)" and "(id)" both name the wildcard "id"; "()" leaves it unnamed.
        if (n > 3 && text[n - 2] == ':')
            wildcard->setName(text.substr(1, n - 3));
        else if (n > 2)
            wildcard->setName(text.substr(1, n - 2));
        specificity_ += 1;
        return Ref<TTURLPatternText>(wildcard.get());
    }
    auto literal = platform::make<TTURLLiteral>();
    literal->setName(text);
    specificity_ += 2;
    return Ref<TTURLPatternText>(literal.get());
}

void TTURLPattern::parsePathComponent(const std::string& text) {
    path_.push_back(parseText(text));
}

// A repeated key replaces the earlier component but keeps its first position.
void TTURLPattern::parseParameter(const std::string& name, const std::string& value) {
    Ref<TTURLPatternText> component = parseText(value);
    for (auto& [key, c] : query_)
        if (key == name) {
            c = component;
            return;
        }
    query_.emplace_back(name, std::move(component));
}

void TTURLPattern::setSelectorIfPossible(const std::string& selector) {
    platform::Class* cls = classForInvocation();
    // With no class to check against, any selector is kept.
    if (!cls || cls->instancesRespondToSelector(selector) || cls->respondsToSelector(selector))
        selector_ = selector;
}
