/*
 * Fills a status slot and a user slot from JSON events; values go to the user while it is open,
 * otherwise to the status. The user's end stores the user in the status. The status's end hands
 * the status over through finishObject.
 */
#include "social/QJTwitterStatusesYAJLParser.h"

using platform::Value;

void QJTwitterStatusesYAJLParser::startDictionaryWithKey(const std::string*) {
    if (!isOpen(status_))
        open(status_);
    else if (!isOpen(user_))
        open(user_);
    else
        ++unopened_;
}

void QJTwitterStatusesYAJLParser::endDictionary() {
    // Deeper objects are closed first, so their ends leave the user open.
    if (unopened_ > 0) {
        --unopened_;
    } else if (isOpen(user_)) {
        status_.set("user", std::move(user_));
        user_ = Value();
    } else if (isOpen(status_)) {
        finishObject(status_);
    }
}

void QJTwitterStatusesYAJLParser::startArrayWithKey(const std::string*) {}

void QJTwitterStatusesYAJLParser::endArray() {}

void QJTwitterStatusesYAJLParser::addValue(Value value, const std::string& key) {
    if (isOpen(user_))
        user_.set(key, std::move(value));
    else if (isOpen(status_))
        status_.set(key, std::move(value));
}
