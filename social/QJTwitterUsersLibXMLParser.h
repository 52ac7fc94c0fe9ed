// Each "user" until the end of "users".
#pragma once

#include "social/QJTwitterLibXMLParser.h"

class QJTwitterUsersLibXMLParser : public QJTwitterLibXMLParser {
public:
    void parse() override;
};
