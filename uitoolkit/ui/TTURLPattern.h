// A URL pattern: a scheme, the host and path components (literal text or parenthesised wildcards), query
// values and a fragment, each a component; and the operation to call, named by its full keyword name.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Object.h"
#include "uitoolkit/ui/TTURLPatternText.h"
#include "uitoolkit/ui/TTURLWildcard.h"

class TTURLPattern : public platform::Object {
public:
    using Component = platform::Ref<TTURLPatternText>;
    using QueryComponents = std::vector<std::pair<std::string, Component>>;

    // The pattern text as registered.
    const std::string& URL() const { return URL_; }
    void setURL(std::string url) { URL_ = std::move(url); }
    const std::string& scheme() const { return scheme_; }
    // The host first, then every path component.
    const std::vector<Component>& path() const { return path_; }
    // In the order the pattern text gives the keys.
    const QueryComponents& query() const { return query_; }
    TTURLPatternText* queryComponent(std::string_view key) const;
    TTURLPatternText* fragment() const { return fragment_.get(); }
    // +2 for each literal, +1 for each wildcard.
    int specificity() const { return specificity_; }
    // The full keyword name of the operation to call; empty for none.
    const std::string& selector() const { return selector_; }
    void setSelector(std::string selector) { selector_ = std::move(selector); }
    // The class whose operation the selector names; null here.
    virtual platform::Class* classForInvocation() const { return nullptr; }

    // Parses `URL` into the components. A pattern text that is not a URL is a programming error.
    void compileURL();
    // A wildcard for "(name)", "(name:)" or "()", a literal for anything else.
    platform::Ref<TTURLPatternText> parseText(const std::string& text);
    void parsePathComponent(const std::string& text);
    void parseParameter(const std::string& name, const std::string& value);
    // Keeps `selector` only when there is no class for invocation or it (or its instances) answers it.
    void setSelectorIfPossible(const std::string& selector);

protected:
    // Every wildcard of the path and the query, then the fragment's when `withFragment`.
    template <class F> void forEachWildcard(bool withFragment, F&& f) const;

    std::string URL_, scheme_;
    std::vector<Component> path_;
    QueryComponents query_;
    Component fragment_;
    int specificity_ = 0;
    std::string selector_;
};

template <class F> void TTURLPattern::forEachWildcard(bool withFragment, F&& f) const {
    for (const Component& c : path_)
        if (auto* w = dynamic_cast<TTURLWildcard*>(c.get())) f(w);
    for (const auto& [key, c] : query_)
        if (auto* w = dynamic_cast<TTURLWildcard*>(c.get())) f(w);
    if (withFragment)
        if (auto* w = dynamic_cast<TTURLWildcard*>(fragment_.get())) f(w);
}
