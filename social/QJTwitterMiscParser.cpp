/*
 * Builds the one object of a miscellaneous XML answer. It counts element depth so that the end of
 * the outermost element is known, and that end gives the object its source request type.
 */
#include "social/QJTwitterMiscParser.h"

#include <algorithm>
#include <climits>

#include "social/QJTwitterYAJLParser.h"

using platform::Value;

void QJTwitterMiscParser::parserDidStartElement(platform::XMLParser*, const std::string& elementName,
                                                const Value::Dictionary&) {
    // Only the outermost element starts the object, and only when none exists yet. Inner elements
    // and any later top-level element become text entries.
    if (depth_++ == 0 && parsedObjects_.size() == 0) {
        parsedObjects_.append(Value::dictionary());
        currentNode_ = &parsedObjects_.mutableArray()->back();
        return;
    }
    startTextEntry(elementName);
}

void QJTwitterMiscParser::parserDidEndElement(platform::XMLParser* parser, const std::string& elementName) {
    QJTwitterXMLParser::parserDidEndElement(parser, elementName);
    if (elementName == "remaining_hits" && currentNode_) {
        Value* entry = currentNode_->mutableDictionary()->find(elementName);
        if (entry && entry->isString()) {
            // Runs after the base conversion. Only the text's leading integer is kept, clamped to
            // the 32-bit range: "150 hits" gives 150, and "99999999999" gives 2147483647.
            std::int64_t v = twitter_parsing::leadingInteger(entry->asString());
            *entry = Value(static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX)));
        }
    }
    if (--depth_ == 0 && currentNode_) {
        addSource(*currentNode_);
        currentNode_ = nullptr;
    }
}
