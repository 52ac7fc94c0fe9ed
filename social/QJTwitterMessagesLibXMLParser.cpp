/*
 * Gives readObjects the rules for direct messages; the "sender" and "recipient" elements are read
 * as users, with the user rules.
 */
#include "social/QJTwitterMessagesLibXMLParser.h"

void QJTwitterMessagesLibXMLParser::parse() {
    static const Rules user = {
        {"id", "followers_count", "friends_count", "favourites_count", "statuses_count"},
        {"protected"},
        {},
        {},
        nullptr};
    static const Rules message = {
        {"id", "sender_id", "recipient_id"}, {"protected"}, {"created_at"}, {"sender", "recipient"}, &user};
    readObjects("direct_message", "direct-messages", message);
}
