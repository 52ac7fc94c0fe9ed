/*
 * Line breaks that end a // comment; the view points at a static literal.
 */
#include "ClassesUIKit/NSCharacterSet_Extensions.h"

std::u16string_view linebreaksCharacterSet() {
    return u"\n\f\r\u0085\u2028\u2029";
}
