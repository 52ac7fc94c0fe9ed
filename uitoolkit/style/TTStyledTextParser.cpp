/*
 * Turns XHTML or plain text into a list of styled nodes, driven by the platform XML parser's
 * callbacks. Character data is buffered in characters_ and turned into text, line-break and link
 * nodes whenever a tag starts or ends, and once more after the parse. Every start tag pushes an
 * entry on stack_ and every end tag pops one. The entry is the element the tag made, or a
 * placeholder for an unknown tag. topElement_ is the innermost real element, and addNode puts new
 * nodes under it, or after lastNode_ at top level. rootNode_ and lastNode_ outlive a parse, so a
 * second call on the same parser appends to the same list.
 */
#include "uitoolkit/style/TTStyledTextParser.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>

#include "uitoolkit/style/TTStyledBlock.h"
#include "uitoolkit/style/TTStyledBoldNode.h"
#include "uitoolkit/style/TTStyledButtonNode.h"
#include "uitoolkit/style/TTStyledImageNode.h"
#include "uitoolkit/style/TTStyledInline.h"
#include "uitoolkit/style/TTStyledItalicNode.h"
#include "uitoolkit/style/TTStyledLineBreakNode.h"
#include "uitoolkit/style/TTStyledLinkNode.h"
#include "uitoolkit/style/TTStyledTextNode.h"

namespace {

// Only these five names resolve; every other name gives nothing from the entity resolver below.
const std::map<std::string, platform::Bytes, std::less<>>& entityTable() {
    // nbsp is an ordinary space so that the layout may break the line there.
    static const std::map<std::string, platform::Bytes, std::less<>> table = {
        {"nbsp", {' '}}, {"amp", {'&'}}, {"quot", {'"'}}, {"lt", {'<'}}, {"gt", {'>'}},
    };
    return table;
}

// Changes ASCII capitals only; bytes of 128 and above, as in multi-byte UTF-8, pass unchanged, so
// tag and scheme matching never alters other text.
char lowerASCII(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}

std::string lowercase(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), lowerASCII);
    return lower;
}

// A value that is present but not a string is treated as absent, so the caller sees null in both
// cases.
const std::string* attribute(const platform::Value::Dictionary& attributes, std::string_view name) {
    const platform::Value* value = attributes.find(name);
    return value && value->isString() ? &value->asString() : nullptr;
}

// A length attribute as points: its leading number, or 0 (absent) when that is no finite number of 0 or
// more.
float lengthValue(const std::string& text) {
    // Leading whitespace is skipped; blank or empty text gives 0.
    size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string::npos) return 0;
    // from_chars takes no leading plus sign, so one is stepped over; trailing units just end the
    // number: "+12px" reads as 12.
    if (text[start] == '+') ++start;
    float value = 0;
    auto [end, error] = std::from_chars(text.data() + start, text.data() + text.size(), value);
    (void)end;
    // A negative, unreadable or non-finite value, such as "-3", "wide" or "inf", gives 0.
    if (error != std::errc() || !std::isfinite(value) || value < 0) return 0;
    return value;
}

// The length in bytes of a line break at `i` (a newline character; "\r\n" counts as one), or 0.
size_t lineBreakAt(std::string_view text, size_t i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    // "\r\n" is one break of 2 bytes, so it never makes two line-break nodes; a lone "\r" is one
    // byte.
    if (c == '\r') return i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
    // Covers the byte values from newline through form feed.
    if (c >= '\n' && c <= '\f') return 1;
    // Multi-byte sequences are matched byte by byte, each later byte read only after its index is
    // checked, so a sequence cut off at the text's end is no break.
    if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x85) return 2;
    if (c == 0xE2 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80 &&
        (static_cast<unsigned char>(text[i + 2]) == 0xA8 || static_cast<unsigned char>(text[i + 2]) == 0xA9))
        return 3;
    return 0;
}

size_t findHTTP(std::string_view text, size_t from) {
    static constexpr std::string_view scheme = "http://";
    for (size_t i = from; i + scheme.size() <= text.size(); ++i) {
        size_t k = 0;
        while (k < scheme.size() && lowerASCII(text[i + k]) == scheme[k])
            ++k;
        if (k == scheme.size()) return i;
    }
    return std::string_view::npos;
}

} // namespace

void TTStyledTextParser::setRootNode(TTStyledNode* node) {
    rootNode_.reset(node);
}

void TTStyledTextParser::parseXHTML(std::string_view html) {
    // One wrapping element makes a fragment of several top-level parts one document; "x" makes no node.
    std::string document = "<x>";
    document += html;
    document += "</x>";
    platform::Ref<platform::XMLParser> parser = platform::XMLParser::make(document);
    // Every tag, character run and entity the parser meets is reported back here, where the nodes
    // are built.
    parser->setDelegate(this);
    // The wrapper's level does not count against the markup's own nesting.
    parser->setMaximumDepth(platform::XMLParser::kMaximumDepth + 1);
    parser->parse();
    // Text read before markup that stopped being well-formed is kept too.
    flushCharacters();
    // Only the open-element state is reset: rootNode_ and lastNode_ stay, so parsing again appends
    // after the nodes already built.
    stack_.clear();
    topElement_ = nullptr;
}

void TTStyledTextParser::parserDidStartElement(platform::XMLParser*, const std::string& elementName,
                                               const platform::Value::Dictionary& attributes) {
    // Text gathered so far becomes nodes before the new element opens, so it lands in the
    // enclosing element, not the new one.
    flushCharacters();
    // Tags match case-insensitively: "<B>" makes a bold node.
    std::string tag = lowercase(elementName);
    platform::Ref<TTStyledElement> element;
    const std::string* className = attribute(attributes, "class");
    if (tag == "span") {
        element = platform::make<TTStyledInline>();
    } else if (tag == "br") {
        element = platform::make<TTStyledLineBreakNode>();
    } else if (tag == "div" || tag == "p") {
        element = platform::make<TTStyledBlock>();
    } else if (tag == "b") {
        element = platform::make<TTStyledBoldNode>();
        // Bold, italic, link and button nodes drop the class attribute; it is applied only to
        // span, br, div, p and img.
        className = nullptr;
    } else if (tag == "i") {
        element = platform::make<TTStyledItalicNode>();
        className = nullptr;
    } else if (tag == "a" || tag == "button") {
        const std::string* href = attribute(attributes, "href");
        if (tag == "a") {
            auto link = platform::make<TTStyledLinkNode>();
            if (href) link->setURL(*href);
            element = link;
        } else {
            auto button = platform::make<TTStyledButtonNode>();
            if (href) button->setURL(*href);
            element = button;
        }
        className = nullptr;
    } else if (tag == "img") {
        auto image = platform::make<TTStyledImageNode>();
        if (const std::string* src = attribute(attributes, "src")) image->setURL(*src);
        // A width or height that lengthValue cannot read is set to 0.
        if (const std::string* width = attribute(attributes, "width")) image->setWidth(lengthValue(*width));
        if (const std::string* height = attribute(attributes, "height"))
            image->setHeight(lengthValue(*height));
        element = image;
    }
    // An unknown tag leaves element null; pushNode then opens a placeholder, so its end tag has an
    // entry to pop.
    if (element && className) element->setStyleClassName(*className);
    pushNode(element.get());
}

void TTStyledTextParser::parserDidEndElement(platform::XMLParser*, const std::string&) {
    flushCharacters();
    // The end tag's name is not checked: each end pops the innermost entry, whether placeholder or
    // element.
    popNode();
}

void TTStyledTextParser::parserFoundCharacters(platform::XMLParser*, const std::string& text) {
    // Character data may arrive in several pieces; gathering it until the next tag lets an address
    // split across pieces still become one link.
    characters_ += text;
}

std::optional<platform::Bytes> TTStyledTextParser::parserResolveExternalEntityName(platform::XMLParser*,
                                                                                   const std::string& name,
                                                                                   const std::string&) {
    auto found = entityTable().find(name);
    if (found == entityTable().end()) return std::nullopt;
    return found->second;
}

void TTStyledTextParser::flushCharacters() {
    if (characters_.empty()) return;
    // The buffer is moved out and then cleared, so it is empty again whatever state the move left
    // it in.
    std::string text = std::move(characters_);
    characters_.clear();
    parseText(text);
}

void TTStyledTextParser::pushNode(TTStyledElement* element) {
    if (element) {
        // The element joins the current parent before it becomes the top, so the nodes that follow
        // nest inside it.
        addNode(element);
        topElement_ = element;
    }
    // Null is pushed too, as a placeholder for the matching end tag to pop.
    stack_.emplace_back(element);
}

void TTStyledTextParser::popNode() {
    // An end with nothing open is ignored.
    if (stack_.empty()) return;
    stack_.pop_back();
    // A placeholder is no element: the innermost real element below it stays the top.
    TTStyledElement* top = nullptr;
    // Stops at the first non-null entry from the top; with none left the parser is back at top
    // level.
    for (auto it = stack_.rbegin(); it != stack_.rend() && !top; ++it)
        top = it->get();
    topElement_ = top;
}

void TTStyledTextParser::addNode(TTStyledNode* node) {
    // The first node added becomes the root; no element can be open then, since opening one adds
    // it first.
    if (!rootNode_) {
        rootNode_.reset(node);
        lastNode_ = node;
    } else if (TTStyledElement* top = topElement_.get()) {
        top->addChild(node);
    } else {
        TTStyledNode* last = lastNode_.get();
        // With no last node held, the end of the top-level list is found by walking the root's
        // siblings.
        if (!last) {
            last = rootNode_.get();
            while (last->nextSibling())
                last = last->nextSibling();
        }
        last->setNextSibling(node);
        lastNode_ = node;
    }
}

void TTStyledTextParser::parseText(std::string_view text) {
    // In line-break mode each segment goes through parseURLs, so addresses become links here
    // whatever parseURLs_ says: "a\r\nb" gives text "a", a break and text "b".
    if (parseLineBreaks_) {
        size_t start = 0;
        for (size_t i = 0; i < text.size();) {
            size_t length = lineBreakAt(text, i);
            if (!length) {
                ++i;
                continue;
            }
            // An empty segment, as between two adjacent breaks, adds no text node.
            parseURLs(text.substr(start, i - start));
            addNode(platform::make<TTStyledLineBreakNode>().get());
            i += length;
            start = i;
        }
        parseURLs(text.substr(start));
    } else if (parseURLs_) {
        parseURLs(text);
    } else {
        addTextNode(text);
    }
}

void TTStyledTextParser::parseURLs(std::string_view text) {
    size_t position = 0;
    while (position < text.size()) {
        size_t match = findHTTP(text, position);
        if (match == std::string_view::npos) {
            addTextNode(text.substr(position));
            return;
        }
        if (match > position) addTextNode(text.substr(position, match - position));
        // Only a space ends an address; a tab or newline stays inside the link.
        size_t space = text.find(' ', match);
        if (space == std::string_view::npos) {
            addLinkNode(text.substr(match));
            return;
        }
        addLinkNode(text.substr(match, space - match));
        // The space is left to start the next text node.
        position = space;
    }
}

void TTStyledTextParser::addTextNode(std::string_view text) {
    auto node = platform::make<TTStyledTextNode>();
    node->initWithText(text);
    addNode(node.get());
}

void TTStyledTextParser::addLinkNode(std::string_view address) {
    auto link = platform::make<TTStyledLinkNode>();
    link->initWithText(address, address);
    addNode(link.get());
}
