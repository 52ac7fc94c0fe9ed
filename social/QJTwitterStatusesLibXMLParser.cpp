/*
 * Gives readObjects the rules for statuses: three ids are integers, "truncated" and "favorited"
 * are booleans, "created_at" is a date, and a nested "user" is read with the user rules.
 */
#include "social/QJTwitterStatusesLibXMLParser.h"

void QJTwitterStatusesLibXMLParser::parse() {
    static const Rules user = {
        {"id", "followers_count", "friends_count", "favourites_count", "statuses_count"},
        {"protected"},
        {},
        {},
        nullptr};
    static const Rules status = {{"id", "in_reply_to_user_id", "in_reply_to_status_id"},
                                 {"truncated", "favorited"},
                                 {"created_at"},
                                 {"user"},
                                 &user};
    readObjects("status", "statuses", status);
}
