// Builds the node list of a styled text from a small subset of XHTML (read with the platform's XML
// parser) or from plain text, in which it can find line breaks and "http://" addresses.
//
// Markup is untrusted: nothing is loaded for it (no DTD, external entity or URL); where it stops being
// well-formed, or nests deeper than 256 elements, the parse ends and the nodes built so far are the
// result. An element outside the table of known tags makes no node, and its end tag closes nothing
// else. Main thread only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/XMLParser.h"
#include "uitoolkit/style/TTStyledElement.h"

class TTStyledTextParser : public platform::Object, public platform::XMLParserDelegate {
public:
    // The result is left in rootNode.
    void parseXHTML(std::string_view html);
    // Plain text with the line-break and address rules.
    void parseText(std::string_view text);
    // Text split into text nodes and link nodes, one link for each "http://" address up to a space.
    void parseURLs(std::string_view text);

    bool parseLineBreaks() const { return parseLineBreaks_; }
    void setParseLineBreaks(bool parse) { parseLineBreaks_ = parse; }
    bool parseURLs() const { return parseURLs_; }
    void setParseURLs(bool parse) { parseURLs_ = parse; }
    // The first node of the top-level list built so far.
    TTStyledNode* rootNode() const { return rootNode_.get(); }
    void setRootNode(TTStyledNode* node);

    void parserDidStartElement(platform::XMLParser* parser, const std::string& elementName,
                               const platform::Value::Dictionary& attributes) override;
    void parserDidEndElement(platform::XMLParser* parser, const std::string& elementName) override;
    void parserFoundCharacters(platform::XMLParser* parser, const std::string& text) override;
    // The entity table's text for the name ("nbsp" is an ordinary space), or nothing.
    std::optional<platform::Bytes> parserResolveExternalEntityName(platform::XMLParser* parser,
                                                                   const std::string& name,
                                                                   const std::string& systemID) override;

    void flushCharacters();
    // Adds `element` and opens it; null opens a placeholder for an element that made no node.
    void pushNode(TTStyledElement* element);
    void popNode();
    void addNode(TTStyledNode* node);

private:
    void addTextNode(std::string_view text);
    void addLinkNode(std::string_view address);

    platform::Ref<TTStyledNode> rootNode_;
    platform::Weak<TTStyledElement> topElement_;
    platform::Weak<TTStyledNode> lastNode_;
    std::string characters_;
    std::vector<platform::Ref<TTStyledElement>> stack_;
    bool parseLineBreaks_ = false;
    bool parseURLs_ = false;
};
