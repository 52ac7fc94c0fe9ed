// Each "direct_message" until the end of "direct-messages"; "sender" and "recipient" are nested users.
#pragma once

#include "social/QJTwitterLibXMLParser.h"

class QJTwitterMessagesLibXMLParser : public QJTwitterLibXMLParser {
public:
    void parse() override;
};
