// Users in XML: each "user" is an object, its "status" a nested dictionary.
#pragma once

#include "social/QJTwitterStatusesParser.h"

class QJTwitterUsersParser : public QJTwitterStatusesParser {
public:
    QJTwitterUsersParser() : QJTwitterStatusesParser("user", {"status"}) {}
};
