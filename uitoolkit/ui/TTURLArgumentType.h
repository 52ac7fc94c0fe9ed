// The kinds of value an initialiser argument or a generated URL piece takes, read from type codes.
#pragma once

#include <string_view>

#include "platform/foundation/ClassRegistry.h"

// Shared by wildcards, property chains and argument binding.
enum TTURLArgumentType {
    TTURLArgumentTypeNone = 0,    // not determined
    TTURLArgumentTypePointer = 1, // an object: text, dictionary, counted object
    TTURLArgumentTypeBool = 2,
    TTURLArgumentTypeInteger = 3, // 32 bits and narrower, signed or unsigned
    TTURLArgumentTypeLongLong = 4,
    TTURLArgumentTypeFloat = 5,
    TTURLArgumentTypeDouble = 6,
};

// The kind of a one-character type code; anything unknown is an object.
TTURLArgumentType TTConvertArgumentType(char typeCode);
// The kind of the declared property `name` of the class (or its superclasses); none when it has none.
TTURLArgumentType TTURLArgumentTypeForProperty(const platform::Class* cls, std::string_view name);
