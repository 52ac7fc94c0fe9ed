/*
 * Sorts the JSON events of a direct-message answer into three slots: the message, its sender and
 * its recipient. Each value goes into the innermost open slot. The end of a sender or recipient
 * moves that slot into the message under its own name, and the end of the message hands it over
 * through finishObject.
 */
#include "social/QJTwitterMessagesYAJLParser.h"

using platform::Value;

// An object that starts while the message is open opens the sender only under the key "sender".
// Any other key, and no key, opens the recipient.
void QJTwitterMessagesYAJLParser::startDictionaryWithKey(const std::string* key) {
    if (!isOpen(status_))
        open(status_);
    else if (key && *key == "sender")
        open(sender_);
    else
        open(recipient_);
}

void QJTwitterMessagesYAJLParser::endDictionary() {
    if (isOpen(sender_)) {
        status_.set("sender", std::move(sender_));
        sender_ = Value();
    } else if (isOpen(recipient_)) {
        status_.set("recipient", std::move(recipient_));
        recipient_ = Value();
    } else if (isOpen(status_)) {
        finishObject(status_);
    }
}

void QJTwitterMessagesYAJLParser::startArrayWithKey(const std::string*) {}

void QJTwitterMessagesYAJLParser::endArray() {}

void QJTwitterMessagesYAJLParser::addValue(Value value, const std::string& key) {
    if (isOpen(sender_))
        sender_.set(key, std::move(value));
    else if (isOpen(recipient_))
        recipient_.set(key, std::move(value));
    else if (isOpen(status_))
        status_.set(key, std::move(value));
}
