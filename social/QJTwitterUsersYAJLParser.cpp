/*
 * Keeps three slots: a user, its status, and a user nested in that status. They open in that order
 * as objects nest, and each value goes to the innermost open slot. Each end closes the innermost
 * open slot into its parent, and the user's own end hands it over through finishObject.
 */
#include "social/QJTwitterUsersYAJLParser.h"

using platform::Value;

void QJTwitterUsersYAJLParser::startDictionaryWithKey(const std::string*) {
    if (!isOpen(user_))
        open(user_);
    else if (!isOpen(status_))
        open(status_);
    else if (!isOpen(userNested_))
        open(userNested_);
    else
        ++unopened_;
}

void QJTwitterUsersYAJLParser::endDictionary() {
    if (unopened_ > 0) {
        --unopened_;
    } else if (isOpen(userNested_)) {
        // The first entry in insertion order, so the choice is the same for the same answer.
        if (userNested_.size() > 0) status_.set("user_id", userNested_.asDictionary().entryAt(0).second);
        // The "user_id" copy is taken before this move empties userNested_; a nested user {"id":
        // 5, "name": "x"} gives "user_id" 5.
        status_.set("user", std::move(userNested_));
        userNested_ = Value();
    } else if (isOpen(status_)) {
        user_.set("status", std::move(status_));
        status_ = Value();
    } else if (isOpen(user_)) {
        finishObject(user_);
    }
}

void QJTwitterUsersYAJLParser::startArrayWithKey(const std::string*) {}

void QJTwitterUsersYAJLParser::endArray() {}

void QJTwitterUsersYAJLParser::addValue(Value value, const std::string& key) {
    if (isOpen(userNested_))
        userNested_.set(key, std::move(value));
    else if (isOpen(status_))
        status_.set(key, std::move(value));
    else if (isOpen(user_))
        user_.set(key, std::move(value));
}
