#include "uitoolkit/ui/TTURLGeneratorPattern.h"

#include "platform/foundation/URL.h"
#include "uitoolkit/ui/TTURLWildcard.h"

namespace {

// Every reserved character of a value is escaped: left as it is, it could change the URL's shape ("/",
// "?", "#", "&", "="), break it ("[") or move the host (":", "@").
std::string escapedValue(TTURLPatternText* component, platform::Object* object) {
    std::string text = component->convertPropertyOfObject(object);
    if (!dynamic_cast<TTURLWildcard*>(component)) return text;
    return platform::addPercentEscapes(text, ":/?#[]@!$&'()*+,;=");
}

} // namespace

bool TTURLGeneratorPattern::initWithTargetClass(platform::Class* cls) {
    targetClass_.reset(cls);
    return true;
}

void TTURLGeneratorPattern::compile() {
    compileURL();
    forEachWildcard(false, [&](TTURLWildcard* w) { w->deduceSelectorForClass(targetClass_.get()); });
}

std::string TTURLGeneratorPattern::generateURLFromObject(platform::Object* object) {
    std::string url = scheme_ + ":/";
    for (const Component& c : path_)
        url += "/" + escapedValue(c.get(), object);
    std::string query;
    for (const auto& [key, c] : query_) {
        if (!query.empty()) query += "&";
        query += key + "=" + escapedValue(c.get(), object);
    }
    if (!query_.empty()) url += "?" + query;
    return url;
}
