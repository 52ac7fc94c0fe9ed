/*
 * Builds the XML text in one growing string. Start and end tags keep open names on a stack whose
 * depth gives the tab indentation. One-line elements and attributes pass their values through the
 * XML escaping helper, and queued attributes wait in a buffer until the next start tag takes them.
 * Close ends every open element and drops the stack, so any later write trips the assertion.
 */
#include "ClassesUIKit/XmlMemoryWriter.h"

#include <charconv>

#include "ClassesUIKit/GTMNSStringXMLAdditions.h"
#include "platform/foundation/Exception.h"

namespace {

// std::to_chars without a precision gives the shortest form that reads back exactly, so 0.1f gives
// "0.1"; a failed conversion gives an empty element.
template <class T> std::string shortestText(T value) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string();
}

} // namespace

XmlMemoryWriter::XmlMemoryWriter() {
    init();
}

bool XmlMemoryWriter::init() {
    Memory_.clear();
    Memory_.reserve(1024);
    Attributes_.clear();
    Attributes_.reserve(1024);
    // An engaged but empty stack means open at the top level; Close disengages it, and calling
    // init again reopens the writer with an empty document.
    Levels_.emplace();
    return true;
}

void XmlMemoryWriter::WriteIndent(std::size_t count) {
    Memory_.append(count, '\t');
}

void XmlMemoryWriter::MakeNode(std::string_view name, bool start) {
    Memory_ += start ? "<" : "</";
    Memory_ += name;
    // Only start tags take pending attributes, and clearing them keeps them off the following tag.
    if (start && !Attributes_.empty()) {
        Memory_ += ' ';
        Memory_ += Attributes_;
        Attributes_.clear();
    }
    Memory_ += '>';
}

void XmlMemoryWriter::WriteStartElement(std::string_view name) {
    PLATFORM_ASSERT(Levels_, "XmlMemoryWriter: writing after Close.");
    // Indents at the parent's depth before pushing, so children land one tab deeper; inside <a>,
    // <b> gets one tab.
    WriteIndent(Levels_->size());
    Levels_->emplace_back(name);
    MakeNode(name, true);
    Memory_ += '\n';
}

void XmlMemoryWriter::WriteEndElement() {
    PLATFORM_ASSERT(Levels_ && !Levels_->empty(), "XmlMemoryWriter: no open element to end.");
    // The name is taken before popping, and the indent of size()-1 lines the end tag up with its
    // start tag.
    std::string name = std::move(Levels_->back());
    WriteIndent(Levels_->size() - 1);
    MakeNode(name, false);
    Memory_ += '\n';
    Levels_->pop_back();
}

void XmlMemoryWriter::writeLine(std::string_view name, const std::string* escapedValue) {
    PLATFORM_ASSERT(Levels_, "XmlMemoryWriter: writing after Close.");
    WriteIndent(Levels_->size());
    MakeNode(name, true);
    if (escapedValue) Memory_ += *escapedValue;
    MakeNode(name, false);
    Memory_ += '\n';
}

void XmlMemoryWriter::WriteElement(std::string_view name, const char* value) {
    // A null value still writes <name></name>.
    if (!value) return writeLine(name, nullptr);
    std::string escaped = gtm_stringBySanitizingAndEscapingForXML(value);
    writeLine(name, &escaped);
}

void XmlMemoryWriter::WriteElement(std::string_view name, const std::string& value) {
    std::string escaped = gtm_stringBySanitizingAndEscapingForXML(value);
    writeLine(name, &escaped);
}

void XmlMemoryWriter::WriteElementBoolValue(std::string_view name, bool value) {
    WriteElement(name, value ? "True" : "False");
}

void XmlMemoryWriter::WriteElementIntValue(std::string_view name, std::int32_t value) {
    WriteElement(name, std::to_string(value));
}

void XmlMemoryWriter::WriteElementLongLongValue(std::string_view name, std::int64_t value) {
    WriteElement(name, std::to_string(value));
}

void XmlMemoryWriter::WriteElementFloatValue(std::string_view name, float value) {
    WriteElement(name, shortestText(value));
}

void XmlMemoryWriter::WriteElementDoubleValue(std::string_view name, double value) {
    WriteElement(name, shortestText(value));
}

void XmlMemoryWriter::pushAttribute(std::string_view name, std::string_view value) {
    // Spaces go only between attributes; MakeNode adds the one before the first.
    if (name.empty()) return;
    if (!Attributes_.empty()) Attributes_ += ' ';
    Attributes_ += name;
    Attributes_ += "=\"";
    Attributes_ += gtm_stringBySanitizingAndEscapingForXML(value);
    Attributes_ += '"';
}

void XmlMemoryWriter::PushAttribute(std::string_view name, const char* value) {
    pushAttribute(name, value ? std::string_view(value) : std::string_view());
}

void XmlMemoryWriter::PushAttribute(std::string_view name, const std::string& value) {
    pushAttribute(name, value);
}

void XmlMemoryWriter::WriteRaw(std::string_view text) {
    Memory_ += text;
}

const std::string& XmlMemoryWriter::Close() {
    if (Levels_) {
        while (!Levels_->empty())
            WriteEndElement();
        Levels_.reset();
    }
    return Memory_;
}
