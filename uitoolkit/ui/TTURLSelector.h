// One link of a property chain ("owner.name" is two links) read when a URL is generated from an object.
#pragma once

#include <string>

#include "platform/foundation/Object.h"
#include "uitoolkit/ui/TTURLArgumentType.h"

class TTURLSelector : public platform::Object {
public:
    bool initWithName(std::string name);

    const std::string& name() const { return name_; }
    // The operation read: a getter of that name.
    const std::string& selector() const { return name_; }
    TTURLSelector* next() const { return next_.get(); }
    void setNext(TTURLSelector* next) { next_.reset(next); }

    // The chain's value on `object`, formatted by `returnType` (none: the last link's declared property
    // type). An object or link that answers nothing gives "".
    std::string perform(platform::Object* object, int returnType);

private:
    std::string name_;
    platform::Ref<TTURLSelector> next_;
};
