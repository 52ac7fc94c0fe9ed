/*
 * Registers every table item class, and the styled text classes, with the keyed archives under a
 * name. This happens once per process, from a static initialiser and from each item's constructor.
 * Also gives the base and linked items their archiving and the helpers subclasses use: text is
 * written only when non-empty, and an object only when it supports Coding.
 */
#include "uitoolkit/ui/TTTableItem.h"

#include <mutex>

#include "uitoolkit/ui/TTTableActivityItem.h"
#include "uitoolkit/ui/TTTableControlItem.h"
#include "uitoolkit/ui/TTTableImageItem.h"
#include "uitoolkit/ui/TTTableMessageItem.h"
#include "uitoolkit/ui/TTTableStyledTextItem.h"
#include "uitoolkit/ui/TTTableSubtitleItem.h"
#include "uitoolkit/ui/TTTableTextItem.h"

using platform::registerCodingClass;

TTTableItem::TTTableItem() {
    // Registering in the constructor as well covers an item made before the static initialiser
    // below has run, since C++ leaves the order of static initialisers across units unspecified.
    registerCodingClasses();
}

void TTTableItem::registerCodingClasses() {
    // call_once runs the registrations a single time even under repeated or concurrent calls; a
    // later caller waits until the first run has finished.
    static std::once_flag once;
    std::call_once(once, [] {
        registerCodingClass<TTTableItem>("TTTableItem");
        registerCodingClass<TTTableLinkedItem>("TTTableLinkedItem");
        registerCodingClass<TTTableTextItem>("TTTableTextItem");
        registerCodingClass<TTTableCaptionItem>("TTTableCaptionItem");
        registerCodingClass<TTTableRightCaptionItem>("TTTableRightCaptionItem");
        registerCodingClass<TTTableSubtextItem>("TTTableSubtextItem");
        registerCodingClass<TTTableSubtitleItem>("TTTableSubtitleItem");
        registerCodingClass<TTTableMoreButton>("TTTableMoreButton");
        registerCodingClass<TTTableMessageItem>("TTTableMessageItem");
        registerCodingClass<TTTableImageItem>("TTTableImageItem");
        registerCodingClass<TTTableRightImageItem>("TTTableRightImageItem");
        registerCodingClass<TTTableButton>("TTTableButton");
        registerCodingClass<TTTableLink>("TTTableLink");
        registerCodingClass<TTTableSummaryItem>("TTTableSummaryItem");
        registerCodingClass<TTTableLongTextItem>("TTTableLongTextItem");
        registerCodingClass<TTTableGrayTextItem>("TTTableGrayTextItem");
        registerCodingClass<TTTableStyledTextItem>("TTTableStyledTextItem");
        registerCodingClass<TTTableActivityItem>("TTTableActivityItem");
        registerCodingClass<TTTableControlItem>("TTTableControlItem");
        registerCodingClass<TTTableViewItem>("TTTableViewItem");
        // A styled-text item holds a styled text document.
        TTStyledText::registerCodingClasses();
    });
}

namespace {

// Saved rows are read back at start, before any item is made, as saved launcher items are: the classes
// (and the styled text an item holds) are known from start-up on. Any program that can use a decoded item
// links this unit, and with it this initialiser.
const struct RegisteredAtStartUp {
    RegisteredAtStartUp() { TTTableItem::registerCodingClasses(); }
} registeredAtStartUp;

} // namespace

// The base writes nothing, so userInfo never reaches an archive.
void TTTableItem::encodeWithCoder(platform::KeyedArchiver&) const {}

bool TTTableItem::initWithCoder(platform::KeyedUnarchiver&) {
    // There is nothing to read, so the base never fails; subclasses fail only when a base fails.
    return true;
}

void TTTableItem::encodeText(platform::KeyedArchiver& coder, const std::string& text, const char* key) {
    // Empty text writes no key, which keeps the rule that empty text means "not set".
    if (!text.empty()) coder.encodeValue(platform::Value(text), key);
}

std::string TTTableItem::decodeText(platform::KeyedUnarchiver& coder, const char* key) {
    return coder.decodeValue(key).stringValue();
}

void TTTableItem::encodeArchivable(platform::KeyedArchiver& coder, const platform::Object* object,
                                   const char* key) {
    // A null pointer also fails the dynamic_cast, so neither null nor a non-Coding object is
    // written.
    if (dynamic_cast<const platform::Coding*>(object)) coder.encodeObject(object, key);
}

void TTTableLinkedItem::encodeWithCoder(platform::KeyedArchiver& coder) const {
    TTTableItem::encodeWithCoder(coder);
    // The base part is written first, then the URL; accessoryURL is not archived.
    encodeText(coder, URL_, "URL");
}

bool TTTableLinkedItem::initWithCoder(platform::KeyedUnarchiver& coder) {
    // Reads in the same order encodeWithCoder writes, and stops with false at the first base that
    // fails.
    if (!TTTableItem::initWithCoder(coder)) return false;
    URL_ = decodeText(coder, "URL");
    return true;
}
