// A pattern that builds a URL from an object: literal text as written, each wildcard's property chain
// read from the object.
#pragma once

#include <string>

#include "platform/foundation/ClassRegistry.h"
#include "uitoolkit/ui/TTURLPattern.h"

class TTURLGeneratorPattern : public TTURLPattern {
public:
    bool init() { return initWithTargetClass(nullptr); }
    bool initWithTargetClass(platform::Class* cls);

    platform::Class* targetClass() const { return targetClass_.get(); }
    void setTargetClass(platform::Class* cls) { targetClass_.reset(cls); }
    platform::Class* classForInvocation() const override { return targetClass_.get(); }

    void compile();
    // Values are percent-escaped, so that any text reads back the same.
    std::string generateURLFromObject(platform::Object* object);

private:
    platform::Ref<platform::Class> targetClass_;
};
