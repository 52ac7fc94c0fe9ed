// One name and value of an OAuth request, with the escaped forms that go on the wire.
#pragma once

#include <string>

#include "platform/foundation/Object.h"

class OARequestParameter : public platform::Object {
public:
    OARequestParameter() = default;
    static platform::Ref<OARequestParameter> requestParameterWithName(std::string name, std::string value);
    bool initWithName(std::string name, std::string value);

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& value() const { return value_; }
    void setValue(std::string value) { value_ = std::move(value); }
    // The platform's URL escaping: "%" and what a URL may not hold; reserved characters stay.
    std::string URLEncodedName() const;
    std::string URLEncodedValue() const;
    // "name=value" of the two escaped forms.
    std::string URLEncodedNameValuePair() const;

private:
    std::string name_, value_;
};
