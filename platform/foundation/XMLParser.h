// An event-driven XML reader over libxml2's SAX2 interface: element starts (with attributes), text and
// element ends reach a delegate in document order while `parse` runs.
//
// Untrusted input is the normal case: no DTD is loaded, no entity is substituted (a reference to an
// entity other than the five predefined ones is dropped or refused, never fetched), nothing is read from
// the network or the disk, and nesting deeper than 256 elements is an error. Namespaces are not
// processed: element and attribute names arrive as written ("atom:link").
//
// Errors: a document that is not well-formed (or nests too deep, or whose delegate aborted) makes `parse`
// answer false after one `parserParseErrorOccurred` call carrying the first error and its line. Events
// already delivered stay delivered. Ownership: the parser copies the bytes and does not own its delegate.
// Threads: one parser belongs to one thread at a time.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"
#include "platform/net/Error.h"

namespace platform {

inline constexpr const char* kXMLParserErrorDomain = "XMLParserErrorDomain";
// Codes of that domain beyond libxml2's own error numbers.
enum XMLParserErrorCode : int {
    kXMLParserNestingTooDeep = -1,
    kXMLParserAborted = -2,
};

class XMLParser;

// Every operation is optional. The implementer derives from platform::Object.
class XMLParserDelegate {
public:
    virtual ~XMLParserDelegate() = default;
    virtual void parserDidStartDocument(XMLParser*) {}
    // `attributes` in document order, values with their character references resolved.
    virtual void parserDidStartElement(XMLParser*, const std::string& /*elementName*/,
                                       const Value::Dictionary& /*attributes*/) {}
    // Text (CDATA sections included) may arrive in several pieces.
    virtual void parserFoundCharacters(XMLParser*, const std::string& /*text*/) {}
    virtual void parserDidEndElement(XMLParser*, const std::string& /*elementName*/) {}
    virtual void parserDidEndDocument(XMLParser*) {}
    virtual void parserParseErrorOccurred(XMLParser*, Error* /*error*/) {}
    // A reference to an entity the document never declared (any name but the five predefined ones): the
    // UTF-8 text it stands for (read up to a NUL), or nullopt to leave it undefined, which is an error.
    // Asked once per name and parse; nothing is ever loaded for it.
    virtual std::optional<Bytes> parserResolveExternalEntityName(XMLParser*, const std::string& /*name*/,
                                                                 const std::string& /*systemID*/) {
        return std::nullopt;
    }
};

class XMLParser : public Object {
public:
    static constexpr int kMaximumDepth = 256;

    static Ref<XMLParser> make(Bytes data);
    static Ref<XMLParser> make(std::string_view text);
    ~XMLParser() override;

    void setDelegate(XMLParserDelegate* delegate) { delegate_ = delegate; }
    // Deeper nesting is an error; kMaximumDepth unless set before `parse` (a reader that wraps its input in
    // elements of its own adds their levels).
    void setMaximumDepth(int depth) { maximumDepth_ = depth; }
    int maximumDepth() const { return maximumDepth_; }
    XMLParserDelegate* delegate() const { return delegate_.get(); }

    // Runs the whole document through the delegate; true when it was well-formed to the end. Called once
    // (a second call answers false and delivers nothing).
    bool parse();
    // From a delegate callback: no event follows and `parse` answers false with a kXMLParserAborted error.
    void abortParsing();
    // The first error, or null.
    Error* parserError() const { return error_.get(); }
    // The line being read (1-based) during a callback; after `parse`, the line of the error or the last.
    int lineNumber() const { return line_; }

private:
    XMLParser();
    struct Callbacks;
    struct Entities;
    void fail(int code, int line, const std::string& message);

    Bytes data_;
    Weak<XMLParserDelegate> delegate_;
    Ref<Error> error_;
    std::unique_ptr<Entities> entities_;
    void* context_ = nullptr;
    int depth_ = 0, line_ = 0, maximumDepth_ = kMaximumDepth;
    bool used_ = false, stopped_ = false;
};

} // namespace platform
