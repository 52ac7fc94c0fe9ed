// Search answers: each object inside an array is a result (members of objects nested in it land in it),
// handed over as it ends; the outer object is collected last and not handed over on its own.
#pragma once

#include "social/QJTwitterYAJLParser.h"

class QJTwitterSearchYAJLParser : public QJTwitterYAJLParser {
public:
    void startDictionaryWithKey(const std::string* key) override;
    void endDictionary() override;
    void startArrayWithKey(const std::string* key) override;
    void endArray() override;
    void addValue(platform::Value value, const std::string& key) override;

private:
    int insideArrayCount_ = 0, resultDictionaryCount_ = 0, statusDictionaryCount_ = 0;
    platform::Value results_, status_;
};
