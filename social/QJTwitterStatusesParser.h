// Statuses in XML: each "status" is an object, a "user" inside it a nested dictionary under "user"; the
// users and direct-message parsers reuse it with their own element names.
#pragma once

#include <set>
#include <string>

#include "social/QJTwitterXMLParser.h"

class QJTwitterStatusesParser : public QJTwitterXMLParser {
public:
    QJTwitterStatusesParser() : QJTwitterStatusesParser("status", {"user"}) {}

    void parserDidStartElement(platform::XMLParser*, const std::string& elementName,
                               const platform::Value::Dictionary& attributes) override;
    void parserDidEndElement(platform::XMLParser*, const std::string& elementName) override;

protected:
    QJTwitterStatusesParser(std::string object, std::set<std::string> nested)
        : object_(std::move(object)), nested_(std::move(nested)) {}

private:
    std::string object_;
    std::set<std::string> nested_;
    bool inNested_ = false;
};
