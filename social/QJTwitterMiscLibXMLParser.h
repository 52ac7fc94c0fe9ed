// A "hash" is one dictionary; any other element holding text a one-entry dictionary {name: text}.
// Reading stops at the first end tag outside a hash.
#pragma once

#include "social/QJTwitterLibXMLParser.h"

class QJTwitterMiscLibXMLParser : public QJTwitterLibXMLParser {
public:
    void parse() override;
};
