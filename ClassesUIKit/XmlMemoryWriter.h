// The in-memory XML writer of the server envelope: one tab per depth, a line feed after every tag line,
// every value and attribute escaped for XML. A writer makes one document; after `Close` only its text is
// read. Main thread or any one thread at a time.
//
// Errors: ending an element when none is open, or writing after `Close`, is a programming error
// (assertion).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Object.h"

class XmlMemoryWriter : public platform::Object {
public:
    XmlMemoryWriter();
    bool init();

    void WriteStartElement(std::string_view name);
    void WriteEndElement();
    // One complete element on one line; a null value gives an element with no content. Pending attributes
    // go on its start tag. It opens no level.
    void WriteElement(std::string_view name, const char* value);
    void WriteElement(std::string_view name, const std::string& value);
    // The number forms (named, not overloaded: a bool, an int and a double would convert into each other).
    // "True" or "False".
    void WriteElementBoolValue(std::string_view name, bool value);
    void WriteElementIntValue(std::string_view name, std::int32_t value);
    void WriteElementLongLongValue(std::string_view name, std::int64_t value);
    // The shortest text that reads back as the same number.
    void WriteElementFloatValue(std::string_view name, float value);
    void WriteElementDoubleValue(std::string_view name, double value);
    // Queues name="escaped value" for the next start tag; an empty name is ignored, a null value is empty.
    void PushAttribute(std::string_view name, const char* value);
    void PushAttribute(std::string_view name, const std::string& value);
    // Appends text unchanged: no indentation, no escaping.
    void WriteRaw(std::string_view text);
    // Ends every open element and answers the document (owned by the writer, valid while it lives).
    const std::string& Close();

    void WriteIndent(std::size_t count);
    void MakeNode(std::string_view name, bool start);

    const std::string& Memory() const { return Memory_; }

private:
    void writeLine(std::string_view name, const std::string* escapedValue);
    void pushAttribute(std::string_view name, std::string_view value);

    std::string Memory_;
    std::optional<std::vector<std::string>> Levels_;
    std::string Attributes_;
};
