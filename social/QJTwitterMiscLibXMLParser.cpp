/*
 * Walks the reader's stream itself instead of using readObjects. Each "hash" element, and each
 * element that holds only text, becomes one object tagged with its source request type. Elements
 * that hold other elements are entered, and their children are read in turn.
 */
#include "social/QJTwitterMiscLibXMLParser.h"

#include <libxml/tree.h>
#include <libxml/xmlreader.h>

using platform::Value;

void QJTwitterMiscLibXMLParser::parse() {
    static const Rules hash = {
        {"hourly-limit", "remaining-hits", "reset-time-in-seconds"}, {}, {}, {}, nullptr};
    int r = xmlTextReaderRead(reader_);
    while (r == 1) {
        int type = xmlTextReaderNodeType(reader_);
        // An element that is entered with xmlTextReaderRead has its own end tag read after its
        // children, and that end tag stops the walk.
        if (type == XML_READER_TYPE_END_ELEMENT) break;
        if (type != XML_READER_TYPE_ELEMENT) {
            r = xmlTextReaderRead(reader_);
            continue;
        }
        std::string name(reinterpret_cast<const char*>(xmlTextReaderConstName(reader_)));
        xmlNode* node = xmlTextReaderExpand(reader_);
        if (!node) break;
        // Starts false for an element with no children, so an empty element is not read as a text
        // entry.
        bool onlyText = node->children != nullptr;
        for (xmlNode* child = node->children; child; child = child->next)
            onlyText = onlyText && (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE);
        if (name == "hash" || onlyText) {
            Value object = name == "hash" ? dictionaryFor(node, hash)
                                          : Value(Value::Dictionary{{name, nodeValueAsString_(node)}});
            addSource(object);
            parsedObjects_.append(std::move(object));
            // xmlTextReaderNext skips the expanded subtree, so its children and end tag are not
            // visited again.
            r = xmlTextReaderNext(reader_);
        } else {
            r = xmlTextReaderRead(reader_);
        }
    }
}
