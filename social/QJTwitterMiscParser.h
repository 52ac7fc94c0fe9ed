// Miscellaneous answers in XML: the first element starts the one object, every element inside it a text
// entry; "remaining_hits" becomes a 32-bit integer.
#pragma once

#include "social/QJTwitterStatusesParser.h"

class QJTwitterMiscParser : public QJTwitterStatusesParser {
public:
    void parserDidStartElement(platform::XMLParser*, const std::string& elementName,
                               const platform::Value::Dictionary& attributes) override;
    void parserDidEndElement(platform::XMLParser*, const std::string& elementName) override;

private:
    int depth_ = 0;
};
