// Users: each top-level object is a user; the first object inside it is its latest status (under "status"),
// and an object inside that status a user nested there (under "user", its first entry copied under
// "user_id"). Deeper objects open nothing, and their ends close nothing.
#pragma once

#include "social/QJTwitterYAJLParser.h"

class QJTwitterUsersYAJLParser : public QJTwitterYAJLParser {
public:
    void startDictionaryWithKey(const std::string* key) override;
    void endDictionary() override;
    void startArrayWithKey(const std::string* key) override;
    void endArray() override;
    void addValue(platform::Value value, const std::string& key) override;

private:
    // Objects inside that opened nothing: their ends close nothing either.
    int unopened_ = 0;
    platform::Value user_, status_, userNested_;
};
