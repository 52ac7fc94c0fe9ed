/*
 * Holds the state shared by the XML statuses family: the delegate, the request's identity, and the
 * object array that the event callbacks fill through currentNode_. initWithXML runs the whole
 * parse before it returns, so every delegate call comes from inside it. Text builds up under the
 * last opened element and is converted when that element ends.
 */
#include "social/QJTwitterXMLParser.h"

#include "social/QJTwitterYAJLParser.h"

using platform::Value;

bool QJTwitterXMLParser::initWithXML(const platform::Bytes& xml, QJTwitterParserDelegate* delegate,
                                     const std::string& identifier, int requestType, int responseType) {
    // Holds a reference to the parser for the whole parse, so it outlives any callback that
    // releases it.
    platform::Ref<QJTwitterXMLParser> keep(this);
    delegate_ = delegate;
    identifier_ = identifier;
    requestType_ = requestType;
    responseType_ = responseType;
    xml_ = xml;
    parsedObjects_ = Value::array();
    // The event parser reads the copy kept in xml_.
    parser_ = platform::XMLParser::make(xml_);
    parser_->setDelegate(this);
    parser_->parse();
    // currentNode_ points into parsedObjects_, so it is cleared once the parse has returned;
    // initWithXML returns true whatever the parse met.
    currentNode_ = nullptr;
    return true;
}

void QJTwitterXMLParser::addSource(Value& object) const {
    // An object that already has the key keeps its own value.
    if (!object.contains("source_api_request_type")) object.set("source_api_request_type", requestType_);
}

void QJTwitterXMLParser::startTextEntry(const std::string& name) {
    lastOpenedElement_ = name;
    // Starting at "" lets parserFoundCharacters append to it. A repeated element name resets its
    // entry through set.
    if (currentNode_) currentNode_->set(name, "");
}

void QJTwitterXMLParser::parserFoundCharacters(platform::XMLParser*, const std::string& text) {
    if (!currentNode_ || lastOpenedElement_.empty()) return;
    platform::Value::Dictionary* node = currentNode_->mutableDictionary();
    Value* entry = node ? node->find(lastOpenedElement_) : nullptr;
    // Text may arrive in several calls, and each piece is appended. Only a string entry grows, so
    // text is never written into a nested dictionary.
    if (entry && entry->isString()) *entry = Value(entry->asString() + text);
}

void QJTwitterXMLParser::parserDidEndElement(platform::XMLParser*, const std::string& elementName) {
    // Text between elements belongs to none of them.
    if (elementName == lastOpenedElement_) lastOpenedElement_.clear();
    platform::Value::Dictionary* node = currentNode_ ? currentNode_->mutableDictionary() : nullptr;
    Value* entry = node ? node->find(elementName) : nullptr;
    // Only string entries are converted, so a nested dictionary under this name is left alone.
    if (!entry || !entry->isString()) return;
    if (elementName == "protected" || elementName == "truncated" || elementName == "following") {
        *entry = Value(entry->asString() == "true");
    } else if (elementName == "created_at") {
        // A text that does not read as a date stays a string.
        if (std::optional<std::int64_t> seconds = twitter_parsing::createdAtSeconds(entry->asString()))
            *entry = Value(platform::Date{static_cast<double>(*seconds)});
    } else {
        *entry = Value(twitter_parsing::decodeAngleEntities(entry->asString()));
    }
}

void QJTwitterXMLParser::parserDidEndDocument(platform::XMLParser*) {
    // The delegate is weak; once it is gone, nothing is reported.
    if (platform::Ref<QJTwitterParserDelegate> d = delegate_.lock())
        d->parsingSucceededForRequest(identifier_, responseType_, parsedObjects_);
}

void QJTwitterXMLParser::parserParseErrorOccurred(platform::XMLParser*, platform::Error* error) {
    // Cleared so that any later event adds nothing to any object.
    currentNode_ = nullptr;
    if (platform::Ref<QJTwitterParserDelegate> d = delegate_.lock())
        d->parsingFailedForRequest(identifier_, responseType_, error);
}
