// Direct messages in XML: each "direct_message" is an object, its "sender" and "recipient" nested
// dictionaries.
#pragma once

#include "social/QJTwitterStatusesParser.h"

class QJTwitterMessagesParser : public QJTwitterStatusesParser {
public:
    QJTwitterMessagesParser() : QJTwitterStatusesParser("direct_message", {"sender", "recipient"}) {}
};
