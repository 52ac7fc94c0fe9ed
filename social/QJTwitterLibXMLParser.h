// The XML form of the Twitter answers read with libxml2's text reader into dictionaries (strings with
// "&gt;" and "&lt;" decoded, 32-bit integers, booleans and dates as each kind's rules say), all handed over
// at the end in one success call. The reader never loads a DTD or an entity and never uses the network;
// a document that breaks off ends the reading with the objects read so far. The engine asks for JSON, so
// nothing selects this family today. Main thread only; the delegate is not owned.
#pragma once

#include <optional>
#include <set>
#include <string>

#include "platform/foundation/URL.h"
#include "platform/foundation/Value.h"
#include "social/QJTwitterParserDelegate.h"

struct _xmlTextReader;
struct _xmlNode;

class QJTwitterLibXMLParser : public platform::Object {
public:
    // A new parser of class P that has read `xml`; null when the reader cannot be made.
    template <class P = QJTwitterLibXMLParser>
    static platform::Ref<P> parserWithXML(const platform::Bytes& xml, QJTwitterParserDelegate* delegate,
                                          const std::string& identifier, int requestType, int responseType,
                                          const platform::URL* url) {
        platform::Ref<P> parser = platform::make<P>();
        if (!parser->initWithXML(xml, delegate, identifier, requestType, responseType, url)) return nullptr;
        return parser;
    }
    bool initWithXML(const platform::Bytes& xml, QJTwitterParserDelegate* delegate,
                     const std::string& identifier, int requestType, int responseType,
                     const platform::URL* url);

    // Reads the objects (each subclass its own kind); the base reads nothing.
    virtual void parse() {}

    const std::string& identifier() const { return identifier_; }
    int requestType() const { return requestType_; }
    int responseType() const { return responseType_; }
    const platform::Value& parsedObjects() const { return parsedObjects_; }

protected:
    // How the elements of one kind of object read: integers, booleans, dates, nested objects (by element
    // name, read with their own rules); any other element is a string.
    struct Rules {
        std::set<std::string> integers, booleans, dates;
        std::set<std::string> nested;
        const Rules* nestedRules = nullptr;
    };
    // Reads every `object` element until the end of `list` into `parsedObjects`.
    void readObjects(const char* object, const char* list, const Rules& rules);
    // The dictionary of an element expanded in memory.
    platform::Value dictionaryFor(_xmlNode* node, const Rules& rules) const;
    // The element's text; none for an empty element.
    static std::optional<std::string> nodeValue_(_xmlNode* node);
    static platform::Value nodeValueAsString_(_xmlNode* node);
    static platform::Value nodeValueAsInt_(_xmlNode* node);
    static platform::Value nodeValueAsBool_(_xmlNode* node);
    static platform::Value nodeValueAsDate_(_xmlNode* node);
    void addSource(platform::Value& object) const;

    _xmlTextReader* reader_ = nullptr;
    platform::Value parsedObjects_;

private:
    platform::Weak<QJTwitterParserDelegate> delegate_;
    std::string identifier_;
    int requestType_ = 0, responseType_ = 0;
    platform::Ref<platform::URL> url_;
    platform::Bytes xml_;
};
