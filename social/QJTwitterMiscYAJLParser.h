// Miscellaneous answers: the top-level object is the result; the end of the first object inside it already
// finishes the result.
#pragma once

#include "social/QJTwitterYAJLParser.h"

class QJTwitterMiscYAJLParser : public QJTwitterYAJLParser {
public:
    void startDictionaryWithKey(const std::string* key) override;
    void endDictionary() override;
    void startArrayWithKey(const std::string* key) override;
    void endArray() override;
    void addValue(platform::Value value, const std::string& key) override;

private:
    platform::Value results_;
};
