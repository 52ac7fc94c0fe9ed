// Builds the REST answers' XML into values as it is read: an element with text becomes a string, one with
// child elements a dictionary keyed by the children's names (a later child of the same name replaces an
// earlier one), an element carrying list="true" an array (its text children appear as one-entry
// dictionaries), and an empty element null. A root holding only text is a plain string. Main thread only.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/XMLParser.h"

class FBXMLHandler : public platform::Object, public platform::XMLParserDelegate {
public:
    FBXMLHandler() = default;

    // Null until the root element has ended.
    const platform::Value& rootObject() const { return rootObject_; }
    const std::string& rootName() const { return rootName_; }
    // The parser's first error, or null.
    platform::Error* parseError() const { return parseError_.get(); }

    void parserDidStartElement(platform::XMLParser*, const std::string& elementName,
                               const platform::Value::Dictionary& attributes) override;
    void parserFoundCharacters(platform::XMLParser*, const std::string& text) override;
    void parserDidEndElement(platform::XMLParser*, const std::string& elementName) override;
    void parserParseErrorOccurred(platform::XMLParser*, platform::Error* error) override;

private:
    void flushCharacters();
    // The innermost slot; with `replacePlaceholder` a null slot first becomes an empty dictionary.
    platform::Value& topObject(bool replacePlaceholder);
    // The parent of the innermost open element (a placeholder there becomes a dictionary); null while only
    // the root is open.
    platform::Value* topContainer();
    const std::string& topName() const { return nameStack_.back(); }

    std::vector<platform::Value> stack_;
    std::vector<std::string> nameStack_;
    platform::Value rootObject_;
    std::string rootName_;
    std::optional<std::string> chars_;
    platform::Ref<platform::Error> parseError_;
};
