/*
 * Turns a Twitter XML answer into an array of dictionaries for the parser delegate. `initWithXML`
 * stores the request details and opens a libxml2 text reader on the bytes, then runs `parse`.
 * `readObjects` walks the reader and expands each matching element. `dictionaryFor` converts its
 * children by the given `Rules`, using the typed `nodeValue…` helpers. Each object is tagged with
 * the request type and appended to `parsedObjects_`. Once the reader is freed, that array goes to
 * the delegate in a single callback.
 */
#include "social/QJTwitterLibXMLParser.h"

#include <libxml/tree.h>
#include <libxml/xmlreader.h>

#include <algorithm>
#include <climits>

#include "social/QJTwitterYAJLParser.h"

using platform::Value;

bool QJTwitterLibXMLParser::initWithXML(const platform::Bytes& xml, QJTwitterParserDelegate* delegate,
                                        const std::string& identifier, int requestType, int responseType,
                                        const platform::URL* url) {
    // Holding a reference to this keeps the parser alive through the delegate callback, even if
    // the delegate drops its own reference.
    platform::Ref<QJTwitterLibXMLParser> keep(this);
    delegate_ = delegate;
    identifier_ = identifier;
    requestType_ = requestType;
    responseType_ = responseType;
    url_.reset(const_cast<platform::URL*>(url));
    xml_ = xml;
    parsedObjects_ = Value::array();
    // `xmlReaderForMemory` takes an int length. A larger answer returns false before the delegate
    // hears anything.
    if (xml_.size() > INT_MAX) return false;
    // No DTD, no entity loading, no network; errors stay quiet (a broken answer just ends the reading).
    int options =
        XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NOBLANKS | XML_PARSE_NOCDATA | XML_PARSE_NONET;
    // The reader reads from the `xml_` copy held by this object, which outlives the reader until
    // it is freed below.
    reader_ = xmlReaderForMemory(reinterpret_cast<const char*>(xml_.data()), static_cast<int>(xml_.size()),
                                 url ? url->absoluteString().c_str() : nullptr, nullptr, options);
    if (!reader_) return false;
    parse();
    xmlFreeTextReader(reader_);
    reader_ = nullptr;
    // Success is reported with whatever objects were read, even if reading stopped early.
    if (platform::Ref<QJTwitterParserDelegate> d = delegate_.lock())
        d->parsingSucceededForRequest(identifier_, responseType_, parsedObjects_);
    return true;
}

void QJTwitterLibXMLParser::addSource(Value& object) const {
    object.set("source_api_request_type", requestType_);
}

std::optional<std::string> QJTwitterLibXMLParser::nodeValue_(xmlNode* node) {
    // An element with no children yields nothing, and `dictionaryFor` then leaves its name out.
    // `xmlNodeGetContent` joins the text of all descendants.
    if (!node->children) return std::nullopt;
    xmlChar* text = xmlNodeGetContent(node);
    if (!text) return std::nullopt;
    std::string out(reinterpret_cast<const char*>(text));
    xmlFree(text);
    return out;
}

Value QJTwitterLibXMLParser::nodeValueAsString_(xmlNode* node) {
    std::optional<std::string> text = nodeValue_(node);
    return text ? Value(twitter_parsing::decodeAngleEntities(*text)) : Value();
}

Value QJTwitterLibXMLParser::nodeValueAsInt_(xmlNode* node) {
    std::optional<std::string> text = nodeValue_(node);
    if (!text) return Value();
    std::int64_t v = twitter_parsing::leadingInteger(*text);
    // Out-of-range values are clamped; for example, 12345678901 becomes 2147483647.
    return Value(static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX)));
}

Value QJTwitterLibXMLParser::nodeValueAsBool_(xmlNode* node) {
    std::optional<std::string> text = nodeValue_(node);
    // Only exactly "true" is true, so "1" or "TRUE" give false.
    return text ? Value(*text == "true") : Value();
}

Value QJTwitterLibXMLParser::nodeValueAsDate_(xmlNode* node) {
    std::optional<std::string> text = nodeValue_(node);
    if (!text) return Value();
    std::optional<std::int64_t> seconds = twitter_parsing::createdAtSeconds(*text);
    // Text that cannot be read as a date yields null, and that field is dropped.
    return seconds ? Value(platform::Date{static_cast<double>(*seconds)}) : Value();
}

Value QJTwitterLibXMLParser::dictionaryFor(xmlNode* node, const Rules& rules) const {
    Value object = Value::dictionary();
    for (xmlNode* child = node->children; child; child = child->next) {
        if (child->type != XML_ELEMENT_NODE) continue;
        std::string name(reinterpret_cast<const char*>(child->name));
        Value value;
        // Rule order decides the type: nested, then integer, boolean, date, else string. A name
        // listed as nested while `nestedRules` is null falls through to the later checks.
        if (rules.nested.count(name) && rules.nestedRules)
            value = dictionaryFor(child, *rules.nestedRules);
        else if (rules.integers.count(name))
            value = nodeValueAsInt_(child);
        else if (rules.booleans.count(name))
            value = nodeValueAsBool_(child);
        else if (rules.dates.count(name))
            value = nodeValueAsDate_(child);
        else
            value = nodeValueAsString_(child);
        // An empty element has no value to keep.
        if (!value.isNull()) object.set(name, std::move(value));
    }
    return object;
}

void QJTwitterLibXMLParser::readObjects(const char* object, const char* list, const Rules& rules) {
    int r = xmlTextReaderRead(reader_);
    while (r == 1) {
        int type = xmlTextReaderNodeType(reader_);
        const char* name = reinterpret_cast<const char*>(xmlTextReaderConstName(reader_));
        std::string element = name ? name : "";
        // The expanded node is owned by the reader. `xmlTextReaderNext` then skips its subtree, so
        // an inner element with the same name is not read a second time.
        if (type == XML_READER_TYPE_ELEMENT && element == object) {
            xmlNode* node = xmlTextReaderExpand(reader_);
            if (!node) break;
            Value dictionary = dictionaryFor(node, rules);
            addSource(dictionary);
            parsedObjects_.append(std::move(dictionary));
            r = xmlTextReaderNext(reader_);
            continue;
        }
        // Reading stops at the list's closing tag, at the end of input, on a reader error, or when
        // expansion fails.
        if (type == XML_READER_TYPE_END_ELEMENT && element == list) break;
        r = xmlTextReaderRead(reader_);
    }
}
