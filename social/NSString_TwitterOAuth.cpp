/*
 * Checks a text byte by byte for ASCII digits only.
 */
#include "social/NSString_TwitterOAuth.h"

bool oauthtwitter_isNumeric(std::string_view text) {
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}
