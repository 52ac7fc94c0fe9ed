/*
 * Drives libxml2's push parser with SAX2 callbacks that turn element starts, text and element ends
 * into delegate calls, and carries the parser through libxml2's user pointer. `parse` feeds the
 * bytes in chunks. `fail` keeps the first error, sets `stopped_` and stops libxml2, so no event
 * follows an error or an abort. References to undeclared entities reach the `getEntity` hook,
 * which asks the delegate once per name and caches the answer in `entities_`. `context_` is set
 * only while `parse` runs, which is how `abortParsing` knows it was called from a callback.
 */
#include "platform/foundation/XMLParser.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/SAX2.h>

#include <algorithm>
#include <map>
#include <climits>

#include "platform/foundation/Log.h"
#include "platform/foundation/Strings.h"

namespace platform {

namespace {

// A null libxml2 string reads as empty, so a missing prefix or namespace URI needs no check at the
// call site.
std::string text(const xmlChar* s) {
    return s ? std::string(reinterpret_cast<const char*>(s)) : std::string();
}

// Rebuilds the name as written: prefix "atom" and local name "link" give "atom:link"; with no
// prefix the result is the local name alone.
std::string qualifiedName(const xmlChar* localName, const xmlChar* prefix) {
    return prefix ? text(prefix) + ":" + text(localName) : text(localName);
}

// Without entity substitution libxml2 hands attribute values over with every "&" written "&#38;" (to be
// decoded later by a tree builder); nothing else in the value starts with "&".
std::string attributeValue(const xmlChar* begin, const xmlChar* end) {
    // The value is the byte range [begin, end) inside libxml2's buffer, not a NUL-terminated
    // string, so it is copied by length.
    std::string raw(reinterpret_cast<const char*>(begin), static_cast<std::size_t>(end - begin));
    std::string out;
    out.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        // Example: raw "a&#38;b" becomes "a&b"; after writing '&' the index skips the four
        // characters left in the reference.
        if (raw.compare(i, 5, "&#38;") == 0) {
            out += '&';
            i += 4;
        } else {
            out += raw[i];
        }
    }
    return out;
}

} // namespace

// Each Entry is heap-allocated, so the xmlEntity given to libxml2, and the strings it points into,
// keep their addresses while the map grows. A null entry marks a name the delegate refused.
struct XMLParser::Entities {
    struct Entry {
        std::string name, content;
        xmlEntity entity{};
    };
    std::map<std::string, std::unique_ptr<Entry>> byName;
};

struct XMLParser::Callbacks {
    static XMLParser* self(void* user) { return static_cast<XMLParser*>(user); }
    static xmlParserCtxtPtr context(XMLParser* p) { return static_cast<xmlParserCtxtPtr>(p->context_); }
    // Refreshes `line_` on every event so that `lineNumber()` is current during a delegate call.
    // Once parsing has stopped, or the delegate is gone, it answers null.
    static Ref<XMLParserDelegate> delegateOf(XMLParser* p) {
        p->line_ = xmlSAX2GetLineNumber(context(p));
        return p->stopped_ ? nullptr : p->delegate_.lock();
    }

    static void startDocument(void* user) {
        XMLParser* p = self(user);
        if (auto d = delegateOf(p)) d->parserDidStartDocument(p);
    }

    static void startElement(void* user, const xmlChar* localName, const xmlChar* prefix, const xmlChar*,
                             int namespaceCount, const xmlChar** namespaces, int attributeCount, int,
                             const xmlChar** attributes) {
        XMLParser* p = self(user);
        if (p->stopped_) return;
        // Counts open elements: with the default of 256, the 257th nested element fails.
        if (++p->depth_ > p->maximumDepth_) {
            p->fail(kXMLParserNestingTooDeep, xmlSAX2GetLineNumber(context(p)),
                    format("elements nest deeper than %d", p->maximumDepth_));
            return;
        }
        Value::Dictionary attrs;
        // Namespaces are not processed, so their declarations are attributes like any other.
        for (int i = 0; i < namespaceCount; ++i) {
            // libxml2 lists declarations as prefix/URI pairs. A null prefix is the default
            // namespace, which becomes the attribute "xmlns".
            const xmlChar* name = namespaces[2 * i];
            attrs.set(name ? "xmlns:" + text(name) : "xmlns", text(namespaces[2 * i + 1]));
        }
        for (int i = 0; i < attributeCount; ++i) {
            // libxml2 gives five pointers per attribute: local name, prefix, URI, then the start
            // and end of the value.
            const xmlChar** a = attributes + 5 * i;
            attrs.set(qualifiedName(a[0], a[1]), attributeValue(a[3], a[4]));
        }
        if (auto d = delegateOf(p)) d->parserDidStartElement(p, qualifiedName(localName, prefix), attrs);
    }

    static void endElement(void* user, const xmlChar* localName, const xmlChar* prefix, const xmlChar*) {
        XMLParser* p = self(user);
        if (p->stopped_) return;
        --p->depth_;
        if (auto d = delegateOf(p)) d->parserDidEndElement(p, qualifiedName(localName, prefix));
    }

    static void characters(void* user, const xmlChar* chars, int length) {
        XMLParser* p = self(user);
        if (length <= 0) return;
        if (auto d = delegateOf(p))
            d->parserFoundCharacters(
                p, std::string(reinterpret_cast<const char*>(chars), static_cast<std::size_t>(length)));
    }

    static void error(void* user, xmlErrorPtr e) {
        // Namespaces are not processed here, so an undeclared prefix is no error.
        if (!e || e->level < XML_ERR_ERROR || e->domain == XML_FROM_NAMESPACE) return;
        // Warnings (below XML_ERR_ERROR) were dropped above. libxml2 messages end in a newline, so
        // trailing newlines and spaces are trimmed before the text goes into the error.
        std::string message = e->message ? e->message : "malformed XML";
        while (!message.empty() && (message.back() == '\n' || message.back() == ' '))
            message.pop_back();
        self(user)->fail(e->code, e->line, message);
    }

    // References to entities that were never declared (declarations are not kept): the five predefined
    // ones, else whatever the delegate resolves, held as predefined text so libxml2 hands it over as
    // characters and never substitutes or loads anything.
    static xmlEntityPtr entity(void* user, const xmlChar* name) {
        if (xmlEntityPtr predefined = xmlGetPredefinedEntity(name)) return predefined;
        if (!name) return nullptr;
        XMLParser* parser = self(user);
        std::string key(reinterpret_cast<const char*>(name));
        auto& known = parser->entities_->byName;
        auto found = known.find(key);
        // Only the first reference to a name asks the delegate; the answer, or its absence, is
        // cached for later references to that name.
        if (found == known.end()) {
            std::unique_ptr<Entities::Entry> entry;
            if (Ref<XMLParserDelegate> d = parser->delegate_.lock()) {
                if (std::optional<Bytes> bytes = d->parserResolveExternalEntityName(parser, key, "")) {
                    entry = std::make_unique<Entities::Entry>();
                    entry->name = key;
                    entry->content.assign(bytes->begin(), bytes->end());
                    // Example: bytes "a\0b" leave the content "a", so the content and `length`
                    // describe the same text.
                    entry->content = entry->content.c_str(); // up to a NUL
                    entry->entity.type = XML_ENTITY_DECL;
                    entry->entity.etype = XML_INTERNAL_PREDEFINED_ENTITY;
                    entry->entity.name = reinterpret_cast<const xmlChar*>(entry->name.c_str());
                    entry->entity.content =
                        reinterpret_cast<xmlChar*>(const_cast<char*>(entry->content.c_str()));
                    entry->entity.length = static_cast<int>(entry->content.size());
                }
            }
            // A refused name is stored as a null entry, so it is not asked again, and each
            // reference to it gets null from this hook.
            found = known.emplace(key, std::move(entry)).first;
        }
        return found->second ? &found->second->entity : nullptr;
    }
};

XMLParser::XMLParser() : entities_(std::make_unique<Entities>()) {}

XMLParser::~XMLParser() = default;

Ref<XMLParser> XMLParser::make(Bytes data) {
    Ref<XMLParser> p = adopt(new XMLParser());
    p->data_ = std::move(data);
    return p;
}

Ref<XMLParser> XMLParser::make(std::string_view text) {
    return make(Bytes(text.begin(), text.end()));
}

void XMLParser::fail(int code, int line, const std::string& message) {
    // Only the first error is kept and reported; later calls, including those from libxml2 after
    // xmlStopParser, do nothing.
    if (error_) return;
    line_ = line;
    std::string text = format("line %d: %s", line, message.c_str());
    error_ = Error::make(kXMLParserErrorDomain, code, text, Value::Dictionary{{"line", line}});
    Ref<XMLParserDelegate> d = delegate_.lock();
    // `stopped_` is set before the delegate hears of the error, so events libxml2 still emits are
    // dropped, and an abortParsing call from the error callback does nothing.
    stopped_ = true;
    if (context_) xmlStopParser(static_cast<xmlParserCtxtPtr>(context_));
    if (d) d->parserParseErrorOccurred(this, error_.get());
}

void XMLParser::abortParsing() {
    if (!context_ || stopped_) return;
    fail(kXMLParserAborted, line_, "parsing aborted");
}

bool XMLParser::parse() {
    if (used_) return false;
    used_ = true;
    // Keeps the parser alive for the whole run, even if a delegate releases its last reference
    // during a callback.
    Ref<XMLParser> keep(this);

    xmlSAXHandler sax{};
    sax.initialized = XML_SAX2_MAGIC;
    sax.startDocument = &Callbacks::startDocument;
    sax.startElementNs = &Callbacks::startElement;
    sax.endElementNs = &Callbacks::endElement;
    sax.characters = &Callbacks::characters;
    sax.serror = &Callbacks::error;
    sax.getEntity = &Callbacks::entity;
    // No internal or external subset handler: declarations are read past, no DTD or entity is loaded.

    xmlParserCtxtPtr ctxt = xmlCreatePushParserCtxt(&sax, this, nullptr, 0, nullptr);
    if (!ctxt) {
        fail(XML_ERR_NO_MEMORY, 0, "cannot make a parser");
        return false;
    }
    // CDATA sections arrive as text; no network; no entity substitution, no DTD loading (not asked for).
    xmlCtxtUseOptions(ctxt, XML_PARSE_NONET | XML_PARSE_NOCDATA);
    context_ = ctxt;

    // Bytes go in 64 KiB pieces, and the last piece carries the terminate flag. Example: 150000
    // bytes go as 65536, 65536 and 18928. Empty data still makes one zero-byte call with terminate
    // set, because the loop is a do-while.
    const std::size_t chunk = 1 << 16;
    std::size_t at = 0;
    do {
        std::size_t n = std::min(chunk, data_.size() - at);
        const char* bytes = data_.empty() ? "" : reinterpret_cast<const char*>(data_.data()) + at;
        at += n;
        xmlParseChunk(ctxt, bytes, static_cast<int>(n), at == data_.size());
    } while (at < data_.size() && !stopped_);

    // A document libxml2 finds not well-formed, with no error having reached `fail`, still gets
    // exactly one error, at the line where libxml2 stopped.
    bool ok = ctxt->wellFormed && !error_;
    if (!ok && !error_) fail(XML_ERR_DOCUMENT_END, xmlSAX2GetLineNumber(ctxt), "malformed XML");
    if (ok) line_ = xmlSAX2GetLineNumber(ctxt);
    // Cleared before the context is freed, so a later abortParsing finds no context and does
    // nothing.
    context_ = nullptr;
    // libxml2 may have begun a document of its own for declarations it read.
    if (ctxt->myDoc) {
        xmlFreeDoc(ctxt->myDoc);
        ctxt->myDoc = nullptr;
    }
    xmlFreeParserCtxt(ctxt);
    if (ok) {
        if (Ref<XMLParserDelegate> d = delegate_.lock()) d->parserDidEndDocument(this);
    }
    return ok;
}

} // namespace platform
