/*
 * Lets a wildcard produce URL text. Once the target class is known, its name becomes a chain of
 * getters, and convertPropertyOfObject runs that chain on an object.
 */
#include "uitoolkit/ui/TTURLWildcard.h"

#include <vector>

#include "uitoolkit/ui/TTURLArgumentType.h"

std::string TTURLWildcard::convertPropertyOfObject(platform::Object* object) {
    // Empty until deduceSelectorForClass has run.
    if (!selector_) return "";
    return selector_->perform(object, argType_);
}

void TTURLWildcard::deduceSelectorForClass(const platform::Class* cls) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t dot = name_.find('.', start);
        // "owner.name" splits into owner and name; a name without dots yields one part.
        parts.push_back(name_.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    // Only a single-part name takes its argument type from the class. A chain leaves argType as it
    // was, and when that is none the last link looks up its own property type at run time.
    if (parts.size() == 1) {
        argType_ = TTURLArgumentTypeForProperty(cls, name_);
        selector_ = platform::make<TTURLSelector>();
        selector_->initWithName(name_);
        return;
    }
    TTURLSelector* last = nullptr;
    for (std::string& part : parts) {
        auto link = platform::make<TTURLSelector>();
        link->initWithName(std::move(part));
        if (last)
            last->setNext(link.get());
        else
            selector_ = link;
        last = link.get();
    }
}
