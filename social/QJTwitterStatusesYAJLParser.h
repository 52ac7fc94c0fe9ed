// Statuses (the default answer kind): each top-level object is a status, the first object inside it its user
// (stored under "user"); deeper objects open nothing and their members land in the user (their ends close
// nothing, so the status keeps the members after them).
#pragma once

#include "social/QJTwitterYAJLParser.h"

class QJTwitterStatusesYAJLParser : public QJTwitterYAJLParser {
public:
    void startDictionaryWithKey(const std::string* key) override;
    void endDictionary() override;
    void startArrayWithKey(const std::string* key) override;
    void endArray() override;
    void addValue(platform::Value value, const std::string& key) override;

private:
    // Objects inside that opened nothing: their ends close nothing either.
    int unopened_ = 0;
    platform::Value status_, user_;
};
