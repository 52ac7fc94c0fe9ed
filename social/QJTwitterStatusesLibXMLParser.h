// Each "status" until the end of "statuses"; a "user" inside is a nested user.
#pragma once

#include "social/QJTwitterLibXMLParser.h"

class QJTwitterStatusesLibXMLParser : public QJTwitterLibXMLParser {
public:
    void parse() override;
};
