/*
 * Tells results from the outer object by whether an array is open. Dictionaries inside an array
 * fill the results slot, and all others fill the status slot. Each slot counts its open
 * dictionaries, so only the end of its outermost one closes it. Results go through finishObject;
 * the outer object is appended to parsedObjects_ directly, with no per-object delegate call.
 */
#include "social/QJTwitterSearchYAJLParser.h"

using platform::Value;

void QJTwitterSearchYAJLParser::startDictionaryWithKey(const std::string*) {
    if (insideArrayCount_ != 0) {
        ++resultDictionaryCount_;
        if (!isOpen(results_)) open(results_);
    } else {
        ++statusDictionaryCount_;
        if (!isOpen(status_)) open(status_);
    }
}

void QJTwitterSearchYAJLParser::endDictionary() {
    if (insideArrayCount_ != 0) {
        // A result with one nested object counts 1 at its start, 2 at the nested start, 1 at the
        // nested end and 0 at its own end, which finishes it.
        if (isOpen(results_) && --resultDictionaryCount_ <= 0) finishObject(results_);
    } else if (isOpen(status_) && --statusDictionaryCount_ <= 0) {
        // The outer object is collected, not handed over on its own.
        status_.set("source_api_request_type", requestType());
        if (parsedObjects_.isArray()) parsedObjects_.append(std::move(status_));
        status_ = Value();
    }
}

void QJTwitterSearchYAJLParser::startArrayWithKey(const std::string*) {
    ++insideArrayCount_;
}

void QJTwitterSearchYAJLParser::endArray() {
    --insideArrayCount_;
}

void QJTwitterSearchYAJLParser::addValue(Value value, const std::string& key) {
    if (isOpen(results_))
        results_.set(key, std::move(value));
    else if (isOpen(status_))
        status_.set(key, std::move(value));
}
