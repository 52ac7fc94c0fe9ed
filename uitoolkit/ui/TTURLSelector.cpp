/*
 * Reads a property chain from an object for URL generation. Each link calls a getter that takes no
 * arguments and hands the resulting object to the next link. Only the last link formats its value
 * as text.
 */
#include "uitoolkit/ui/TTURLSelector.h"

#include <cstdio>

using platform::ClassRegistry;
using platform::Value;

bool TTURLSelector::initWithName(std::string name) {
    name_ = std::move(name);
    return true;
}

namespace {

std::string formatted(const char* format, auto value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

// What "%@" writes for a value.
std::string describe(const Value& v) {
    switch (v.type()) {
    case Value::Type::Null:
        return "";
    case Value::Type::Boolean:
        return v.boolValue() ? "1" : "0";
    case Value::Type::Object:
        // An object is described by its class name.
        return std::string(v.object()->className());
    default:
        return v.stringValue();
    }
}

} // namespace

std::string TTURLSelector::perform(platform::Object* object, int returnType) {
    const platform::Method* method = ClassRegistry::shared().methodFor(object, name_);
    // An object that answers nothing reads as nothing, down the whole chain.
    if (!method || method->argumentCount() != 0) return "";
    Value result = method->invoke(object);
    // Earlier links pass returnType on unchanged, so only the last link formats.
    if (next_) return next_->perform(result.object().get(), returnType);
    // With no type given, the last link's declared property type on the object's class picks the
    // format; a type that is still none gives "".
    if (returnType == TTURLArgumentTypeNone)
        returnType = TTURLArgumentTypeForProperty(ClassRegistry::shared().classOf(object), name_);
    switch (returnType) {
    case TTURLArgumentTypeNone:
        return "";
    case TTURLArgumentTypeBool:
        return formatted("%d", static_cast<int>(result.boolValue()));
    case TTURLArgumentTypeInteger:
        // The value is narrowed to int here; the long long case keeps the full width.
        return formatted("%d", static_cast<int>(result.integerValue()));
    case TTURLArgumentTypeLongLong:
        return formatted("%lld", static_cast<long long>(result.integerValue()));
    case TTURLArgumentTypeFloat:
        return formatted("%f", static_cast<double>(result.floatValue()));
    case TTURLArgumentTypeDouble:
        return formatted("%f", result.doubleValue());
    default:
        return describe(result);
    }
}
