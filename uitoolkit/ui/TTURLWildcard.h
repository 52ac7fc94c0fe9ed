// A pattern component written in parentheses: it matches any text, feeds one initialiser argument when a
// URL is opened and reads one property chain when a URL is generated.
#pragma once

#include <string>

#include "platform/foundation/ClassRegistry.h"
#include "uitoolkit/ui/TTURLPatternText.h"
#include "uitoolkit/ui/TTURLSelector.h"

class TTURLWildcard : public platform::Object, public TTURLPatternText {
public:
    // argIndex before the method is analysed, or when the wildcard feeds no argument.
    static constexpr int kNotFound = 2147483647;

    // Empty for "()".
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    int argIndex() const { return argIndex_; }
    void setArgIndex(int index) { argIndex_ = index; }
    int argType() const { return argType_; }
    void setArgType(int type) { argType_ = type; }
    TTURLSelector* selector() const { return selector_.get(); }
    void setSelector(TTURLSelector* selector) { selector_.reset(selector); }

    bool match(const std::string&) override { return true; }
    std::string convertPropertyOfObject(platform::Object* object) override;

    // Reads the name as a property chain of `cls` ("a.b.c").
    void deduceSelectorForClass(const platform::Class* cls);

private:
    std::string name_;
    int argIndex_ = kNotFound;
    int argType_ = TTURLArgumentTypeNone;
    platform::Ref<TTURLSelector> selector_;
};
