// A pattern component that matches its own text exactly (case counts).
#pragma once

#include <string>

#include "platform/foundation/Object.h"
#include "uitoolkit/ui/TTURLPatternText.h"

class TTURLLiteral : public platform::Object, public TTURLPatternText {
public:
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    bool match(const std::string& text) override { return text == name_; }
    std::string convertPropertyOfObject(platform::Object*) override { return name_; }

private:
    std::string name_;
};
