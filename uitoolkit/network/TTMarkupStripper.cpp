/*
 * Turns markup into plain text in one parse call. The markup is wrapped and fed to the platform
 * XML parser with this object as its delegate, and the character runs the parser reports are
 * joined in order.
 */
#include "uitoolkit/network/TTMarkupStripper.h"

#include "uitoolkit/network/TTEntityTables.h"

std::string TTMarkupStripper::parse(std::string_view markup) {
    strings_.clear();
    // The wrapper element lets bare text or several sibling elements parse as one document.
    std::string document = "<x>";
    document += markup;
    document += "</x>";
    platform::Ref<platform::XMLParser> parser = platform::XMLParser::make(document);
    parser->setDelegate(this);
    parser->parse();
    std::string text;
    for (const std::string& run : strings_)
        text += run;
    strings_.clear();
    return text;
}

void TTMarkupStripper::parserFoundCharacters(platform::XMLParser*, const std::string& text) {
    strings_.push_back(text);
}

std::optional<platform::Bytes> TTMarkupStripper::parserResolveExternalEntityName(platform::XMLParser*,
                                                                                 const std::string& name,
                                                                                 const std::string&) {
    const auto& table = TTEntityTables::sharedInstance()->iso88591();
    auto found = table.find(name);
    // Names outside the table give no bytes.
    if (found == table.end()) return std::nullopt;
    return found->second;
}
