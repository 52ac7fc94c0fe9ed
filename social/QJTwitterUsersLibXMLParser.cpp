/*
 * Gives readObjects the user rules: the id and the counts are integers, and "protected" is a
 * boolean.
 */
#include "social/QJTwitterUsersLibXMLParser.h"

void QJTwitterUsersLibXMLParser::parse() {
    static const Rules user = {
        {"id", "followers_count", "friends_count", "favourites_count", "statuses_count"},
        {"protected"},
        {},
        {},
        nullptr};
    readObjects("user", "users", user);
}
