/*
 * Turns parser callbacks into a tree of values using two parallel stacks: each open element gets a
 * slot (null, or an empty array when it has list="true") and its name. Text builds up until the
 * next start or end tag, then fills the innermost slot. A closed element is moved into its parent
 * slot, which first becomes a dictionary if it is still null, or it becomes the root when nothing
 * is left open.
 */
#include "social/FBXMLHandler.h"

using platform::Value;

void FBXMLHandler::parserDidStartElement(platform::XMLParser*, const std::string& elementName,
                                         const Value::Dictionary& attributes) {
    // Text read before a child starts belongs to the enclosing element, so it is settled before
    // the child's slot is pushed.
    flushCharacters();
    const Value* list = attributes.find("list");
    bool isList = list && list->isString() && list->asString() == "true";
    stack_.push_back(isList ? Value::array() : Value());
    nameStack_.push_back(elementName);
}

void FBXMLHandler::parserFoundCharacters(platform::XMLParser*, const std::string& text) {
    if (!chars_) chars_.emplace();
    chars_->append(text);
}

void FBXMLHandler::parserDidEndElement(platform::XMLParser*, const std::string&) {
    flushCharacters();
    // An end tag with no open element is ignored.
    if (stack_.empty()) return;
    Value object = std::move(stack_.back());
    std::string name = std::move(nameStack_.back());
    stack_.pop_back();
    nameStack_.pop_back();
    if (stack_.empty()) {
        rootObject_ = std::move(object);
        rootName_ = std::move(name);
        return;
    }
    Value& parent = topObject(true);
    if (parent.isArray())
        parent.append(std::move(object));
    else
        parent.set(std::move(name), std::move(object));
}

void FBXMLHandler::parserParseErrorOccurred(platform::XMLParser*, platform::Error* error) {
    // Only the first error is kept; later ones are dropped.
    if (!parseError_) parseError_.reset(error);
}

void FBXMLHandler::flushCharacters() {
    std::optional<std::string> text = std::move(chars_);
    chars_.reset();
    if (!text || stack_.empty()) return;
    // Runs of whitespace only, such as indentation between child tags, leave the slot as it is.
    if (text->find_first_not_of(" \t\r\n\f\v") == std::string::npos) return;
    Value* parent = topContainer();
    // Inside a list the text is wrapped in a one-entry dictionary keyed by the element's own name:
    // <uid>5</uid> inside a list becomes {uid: "5"}.
    if (parent && parent->isArray())
        topObject(false) = Value(Value::Dictionary{{topName(), Value(std::move(*text))}});
    else
        topObject(false) = Value(std::move(*text));
}

Value& FBXMLHandler::topObject(bool replacePlaceholder) {
    Value& top = stack_.back();
    if (replacePlaceholder && top.isNull()) top = Value::dictionary();
    return top;
}

Value* FBXMLHandler::topContainer() {
    if (stack_.size() < 2) return nullptr;
    Value& parent = stack_[stack_.size() - 2];
    if (parent.isNull()) parent = Value::dictionary();
    return &parent;
}
