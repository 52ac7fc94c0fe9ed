/*
 * Collects every value seen while the result slot is open into that one dictionary. Inner objects
 * open no slot of their own, and the first dictionary end hands the result over through
 * finishObject.
 */
#include "social/QJTwitterMiscYAJLParser.h"

using platform::Value;

void QJTwitterMiscYAJLParser::startDictionaryWithKey(const std::string*) {
    if (!isOpen(results_)) open(results_);
}

void QJTwitterMiscYAJLParser::endDictionary() {
    if (isOpen(results_)) finishObject(results_);
}

void QJTwitterMiscYAJLParser::startArrayWithKey(const std::string*) {}

void QJTwitterMiscYAJLParser::endArray() {}

void QJTwitterMiscYAJLParser::addValue(Value value, const std::string& key) {
    if (isOpen(results_)) results_.set(key, std::move(value));
}
