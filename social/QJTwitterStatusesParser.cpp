/*
 * Drives the object building of the XML statuses family. The object element appends a new
 * dictionary to parsedObjects_. A nested element points currentNode_ at a dictionary inside that
 * object. Any other element becomes a text entry in whichever dictionary is current. Only one
 * level of nesting is tracked.
 */
#include "social/QJTwitterStatusesParser.h"

using platform::Value;

void QJTwitterStatusesParser::parserDidStartElement(platform::XMLParser*, const std::string& elementName,
                                                    const Value::Dictionary&) {
    if (elementName == object_) {
        // Appended at once; a pointer into the array holds until the next object is appended.
        parsedObjects_.append(Value::dictionary());
        currentNode_ = &parsedObjects_.mutableArray()->back();
        inNested_ = false;
        lastOpenedElement_.clear();
    } else if (nested_.count(elementName) && currentNode_ && !inNested_) {
        currentNode_ = &currentNode_->mutableDictionary()->set(elementName, Value::dictionary());
        inNested_ = true;
        lastOpenedElement_.clear();
    } else {
        startTextEntry(elementName);
    }
}

void QJTwitterStatusesParser::parserDidEndElement(platform::XMLParser* parser,
                                                  const std::string& elementName) {
    QJTwitterXMLParser::parserDidEndElement(parser, elementName);
    if (nested_.count(elementName) && inNested_) {
        inNested_ = false;
        // Returns to the last appended object, which is the one this nested dictionary belongs to.
        currentNode_ = parsedObjects_.size() ? &parsedObjects_.mutableArray()->back() : nullptr;
    } else if (elementName == object_ && currentNode_ && !inNested_) {
        addSource(*currentNode_);
        currentNode_ = nullptr;
    }
}
