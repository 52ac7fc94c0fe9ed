// A component of a URL pattern: a piece of literal text or a wildcard.
#pragma once

#include <string>

#include "platform/foundation/Object.h"

class TTURLPatternText {
public:
    virtual ~TTURLPatternText() = default;
    // Whether a piece of URL text (escapes removed) matches this component.
    virtual bool match(const std::string& text) = 0;
    // The text this component contributes to a URL generated from `object`.
    virtual std::string convertPropertyOfObject(platform::Object* object) = 0;
};
