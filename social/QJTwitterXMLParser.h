// The XML form of the Twitter answers read through the platform's XML event parser (no namespaces, no
// entities, no network) into dictionaries: each element's text becomes a string under its name in the
// current object; "protected", "truncated" and "following" become booleans and "created_at" a date when
// it reads as one. The subclasses say which elements start objects. A parse error reports the failure;
// the end of the document the success call with every object. Nothing selects this family today. Main
// thread only; the delegate is not owned.
#pragma once

#include <string>

#include "platform/foundation/XMLParser.h"
#include "social/QJTwitterParserDelegate.h"

class QJTwitterXMLParser : public platform::Object, public platform::XMLParserDelegate {
public:
    // A new parser of class P that has read `xml`.
    template <class P>
    static platform::Ref<P> parserWithXML(const platform::Bytes& xml, QJTwitterParserDelegate* delegate,
                                          const std::string& identifier, int requestType, int responseType) {
        platform::Ref<P> parser = platform::make<P>();
        parser->initWithXML(xml, delegate, identifier, requestType, responseType);
        return parser;
    }
    bool initWithXML(const platform::Bytes& xml, QJTwitterParserDelegate* delegate,
                     const std::string& identifier, int requestType, int responseType);

    const std::string& identifier() const { return identifier_; }
    int requestType() const { return requestType_; }
    int responseType() const { return responseType_; }
    const platform::Value& parsedObjects() const { return parsedObjects_; }

    void parserFoundCharacters(platform::XMLParser*, const std::string& text) override;
    // The conversions of the base; subclasses call it first.
    void parserDidEndElement(platform::XMLParser*, const std::string& elementName) override;
    void parserDidEndDocument(platform::XMLParser*) override;
    void parserParseErrorOccurred(platform::XMLParser*, platform::Error* error) override;

protected:
    void addSource(platform::Value& object) const;
    // Starts an empty text entry under `name` in the current object.
    void startTextEntry(const std::string& name);
    // The object being filled: an element of `parsedObjects_` or a dictionary nested in one (null: none).
    platform::Value* currentNode_ = nullptr;
    std::string lastOpenedElement_;
    platform::Value parsedObjects_;

private:
    platform::Weak<QJTwitterParserDelegate> delegate_;
    std::string identifier_;
    int requestType_ = 0, responseType_ = 0;
    platform::Bytes xml_;
    platform::Ref<platform::XMLParser> parser_;
};
