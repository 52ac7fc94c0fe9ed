// The JSON answers of the Twitter service read into dictionaries, one per object, through the JSON event
// reader (YAJLAdapter.h). The whole parse runs inside the initialiser, so every delegate call has been made
// when it returns. Five subclasses assemble the five kinds of answer; this base owns the reader and the
// callbacks, and its own hooks only log.
//
// Objects are dictionaries keyed by member names: strings (the four HTML entities decoded once), 64-bit
// integers (a number's leading integer part, saturated at the 64-bit ends), booleans, nulls, nested
// dictionaries as the subclass places them, and under "created_at" the time as 64-bit seconds since 1970
// (0 and a log line when the text does not read as a date). Every object handed over carries
// "source_api_request_type".
//
// Errors: a body that is not JSON reports a failure (domain "YAJL", the status as code, user information
// {"errorMessage": the reader's text}) and then the success call with the objects finished before it; a
// body that ends inside a value succeeds. Ownership: the delegate is not owned. Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/URL.h"
#include "platform/foundation/Value.h"
#include "social/QJTwitterParserDelegate.h"

enum QJTwitterDeliveryOptions : int {
    // Collect every object and hand the array over at the end.
    QJTwitterDeliveryAllResults = 1,
    // Hand each object over the moment it is finished.
    QJTwitterDeliveryIndividualResults = 2,
};

class QJTwitterYAJLParser : public platform::Object {
public:
    // A new parser of class P that has parsed `json`; null when the reader cannot be made.
    template <class P = QJTwitterYAJLParser>
    static platform::Ref<P> parserWithJSON(const platform::Bytes& json, QJTwitterParserDelegate* delegate,
                                           const std::string& identifier, int requestType, int responseType,
                                           const platform::URL* url, int deliveryOptions) {
        platform::Ref<P> parser = platform::make<P>();
        if (!parser->initWithJSON(json, delegate, identifier, requestType, responseType, url,
                                  deliveryOptions))
            return nullptr;
        return parser;
    }
    bool initWithJSON(const platform::Bytes& json, QJTwitterParserDelegate* delegate,
                      const std::string& identifier, int requestType, int responseType,
                      const platform::URL* url, int deliveryOptions);
    ~QJTwitterYAJLParser() override;

    // Parsing happens in the initialiser.
    void parse() {}

    QJTwitterParserDelegate* delegate() const { return delegate_.get(); }
    const std::string& identifier() const { return identifier_; }
    int requestType() const { return requestType_; }
    int responseType() const { return responseType_; }
    const platform::URL* URL() const { return url_.get(); }
    const platform::Bytes& json() const { return json_; }
    // The array of every finished object, or null without delivery option 1.
    const platform::Value& parsedObjects() const { return parsedObjects_; }
    int deliveryOptions() const { return deliveryOptions_; }

    // ---- hooks (the subclasses replace all five); `key` is null when there is none
    virtual void startDictionaryWithKey(const std::string* key);
    virtual void endDictionary();
    virtual void startArrayWithKey(const std::string* key);
    virtual void endArray();
    virtual void addValue(platform::Value value, const std::string& key);

    // ---- reader callbacks (the reader's C functions forward here)
    void readNull();
    void readBoolean(bool value);
    void readNumber(std::string_view text);
    void readString(std::string_view bytes);
    void readStartMap();
    void readMapKey(std::string_view bytes);
    void readEndMap();
    void readStartArray();
    void readEndArray();

protected:
    // Finishing an object: "source_api_request_type" set, handed over, collected; the slot closes.
    void finishObject(platform::Value& slot);
    void parsedObject_(const platform::Value& object);
    void parsingErrorOccurred_(platform::Error* error);
    void parsingDidEnd_();
    bool isValidDelegate_() const { return static_cast<bool>(delegate_.lock()); }
    static bool isOpen(const platform::Value& slot) { return slot.isDictionary(); }
    static void open(platform::Value& slot) { slot = platform::Value::dictionary(); }

    platform::Value parsedObjects_;

private:
    platform::Weak<QJTwitterParserDelegate> delegate_;
    std::string identifier_;
    int requestType_ = 0, responseType_ = 0, deliveryOptions_ = 0;
    platform::Ref<platform::URL> url_;
    platform::Bytes json_;
    // The member name read last and not yet used: this parse's own (never shared between parses).
    std::optional<std::string> currentKey_;
};

// Shared by the Twitter parsers.
namespace twitter_parsing {
// "&gt;", "&lt;", "&amp;" and "&quot;" (any letter case) decoded in one pass, each once.
std::string decodeEntities(std::string_view text);
// "&gt;" and "&lt;" only (the XML families' strings).
std::string decodeAngleEntities(std::string_view text);
// A "created_at" text of the REST form ("Wed Aug 27 13:08:45 +0000 2008") or, ending in "+0000", the
// search form ("Wed, 27 Aug 2008 13:08:45 +0000"), read in the C locale as UTC; nothing when it does not
// read.
std::optional<std::int64_t> createdAtSeconds(const std::string& text);
// The leading integer part of a number text, saturated at the 64-bit ends ("12.5" gives 12).
std::int64_t leadingInteger(std::string_view text);
} // namespace twitter_parsing
