/*
 * Makes parameters and gives their escaped forms through platform::addPercentEscapes;
 * OAMutableURLRequest joins the "name=value" pairs into queries, bodies and the signature base
 * string.
 */
#include "social/OARequestParameter.h"

#include "platform/foundation/URL.h"

platform::Ref<OARequestParameter> OARequestParameter::requestParameterWithName(std::string name,
                                                                               std::string value) {
    auto parameter = platform::make<OARequestParameter>();
    // initWithName always returns true, so its result is not checked.
    parameter->initWithName(std::move(name), std::move(value));
    return parameter;
}

bool OARequestParameter::initWithName(std::string name, std::string value) {
    name_ = std::move(name);
    value_ = std::move(value);
    return true;
}

std::string OARequestParameter::URLEncodedName() const {
    return platform::addPercentEscapes(name_);
}

std::string OARequestParameter::URLEncodedValue() const {
    return platform::addPercentEscapes(value_);
}

std::string OARequestParameter::URLEncodedNameValuePair() const {
    return URLEncodedName() + "=" + URLEncodedValue();
}
