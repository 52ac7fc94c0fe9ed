// Reduces markup to its text with the platform XML parser: tags go, character runs stay, named HTML
// entities resolve through TTEntityTables. Nothing is loaded for any reference. Main thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/XMLParser.h"

class TTMarkupStripper : public platform::Object, public platform::XMLParserDelegate {
public:
    // The text of `markup`; where the markup stops being well-formed, the text before that point.
    std::string parse(std::string_view markup);

    void parserFoundCharacters(platform::XMLParser* parser, const std::string& text) override;
    std::optional<platform::Bytes> parserResolveExternalEntityName(platform::XMLParser* parser,
                                                                   const std::string& name,
                                                                   const std::string& systemID) override;

private:
    std::vector<std::string> strings_;
};
