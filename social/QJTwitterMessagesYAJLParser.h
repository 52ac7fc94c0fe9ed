// Direct messages: each top-level object is a message; an object under "sender" is its sender, one under any
// other key its recipient.
#pragma once

#include "social/QJTwitterYAJLParser.h"

class QJTwitterMessagesYAJLParser : public QJTwitterYAJLParser {
public:
    void startDictionaryWithKey(const std::string* key) override;
    void endDictionary() override;
    void startArrayWithKey(const std::string* key) override;
    void endArray() override;
    void addValue(platform::Value value, const std::string& key) override;

private:
    platform::Value status_, sender_, recipient_;
};
