/*
 * One-character type codes are mapped to argument kinds, directly or through a class's declared
 * property.
 */
#include "uitoolkit/ui/TTURLArgumentType.h"

TTURLArgumentType TTConvertArgumentType(char typeCode) {
    // Each of the eight listed codes gives Integer; anything unlisted, including an object code,
    // falls to Pointer.
    switch (typeCode) {
    case 'B':
        return TTURLArgumentTypeBool;
    case 'c':
    case 'C':
    case 'i':
    case 'I':
    case 's':
    case 'S':
    case 'l':
    case 'L':
        return TTURLArgumentTypeInteger;
    case 'q':
    case 'Q':
        return TTURLArgumentTypeLongLong;
    case 'f':
        return TTURLArgumentTypeFloat;
    case 'd':
        return TTURLArgumentTypeDouble;
    default:
        return TTURLArgumentTypePointer;
    }
}

TTURLArgumentType TTURLArgumentTypeForProperty(const platform::Class* cls, std::string_view name) {
    // A null class or an undeclared name gives None; otherwise the second character of the
    // property's attribute string is taken as its type code.
    const platform::Property* property = cls ? cls->property(name) : nullptr;
    if (!property) return TTURLArgumentTypeNone;
    return TTConvertArgumentType(property->attributes()[1]);
}
