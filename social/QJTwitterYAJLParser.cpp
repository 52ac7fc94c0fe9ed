/*
 * Drives the JSON family. initWithJSON feeds the body to the YAJL reader, whose callbacks return
 * through the read* methods. Those pair each value with the key just read and pass both to the
 * subclass hooks; the base hooks only log. Subclasses collect dictionaries and call finishObject,
 * which tags, reports and stores each one. The end of the parse sends the success call, after a
 * failure call when the reader stopped on an error, unless the reader could not be made. The
 * twitter_parsing helpers are shared with the XML parsers.
 */
#include "social/QJTwitterYAJLParser.h"

#include <locale.h>
#include <strings.h>

#include <cctype>
#include <climits>
#include <cstring>
#include <ctime>

#include "platform/foundation/Log.h"
#include "platform/foundation/Strings.h"
#include "social/YAJLAdapter.h"

using platform::Value;

namespace twitter_parsing {

namespace {

// Scans the text once. At each "&" it replaces a known entity, matching names without regard to
// case ("&GT;" gives '>'), and copies every other byte as is. With `all` false, only the two angle
// entities are replaced. The output is never longer than the input.
std::string decode(std::string_view text, bool all) {
    struct Entity {
        const char* name;
        char ch;
        bool always;
    };
    static const Entity entities[] = {
        {"&gt;", '>', true}, {"&lt;", '<', true}, {"&amp;", '&', false}, {"&quot;", '"', false}};
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        bool replaced = false;
        if (text[i] == '&') {
            for (const Entity& e : entities) {
                std::size_t n = std::strlen(e.name);
                // The length test keeps strncasecmp within the view, so an entity cut off at the
                // end, such as a trailing "&g", is copied unchanged.
                if ((all || e.always) && text.size() - i >= n &&
                    strncasecmp(text.data() + i, e.name, n) == 0) {
                    out += e.ch;
                    // Skips the rest of the entity, and the loop's ++i moves past its last byte;
                    // "a&lt;b" gives "a<b".
                    i += n - 1;
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced) out += text[i];
    }
    return out;
}

// Valid UTF-8 as it came; each broken byte becomes U+FFFD (the reader's string checks are off).
std::string utf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size())
        platform::appendUtf8(out, platform::decodeUtf8(bytes, i));
    return out;
}

} // namespace

// Used for JSON strings, where all four entities are decoded.
std::string decodeEntities(std::string_view text) {
    return decode(text, true);
}

// Used for XML text, where only the angle entities are decoded.
std::string decodeAngleEntities(std::string_view text) {
    return decode(text, false);
}

std::optional<std::int64_t> createdAtSeconds(const std::string& text) {
    // A text ending in "+0000" is read as weekday, day, month, year, time and offset; any other
    // text is read as weekday, month, day, time, offset and then the year.
    const bool search = text.size() >= 5 && text.compare(text.size() - 5, 5, "+0000") == 0;
    const char* format = search ? "%a, %d %b %Y %H:%M:%S +0000" : "%a %b %d %H:%M:%S +0000 %Y";
    // Day and month names are English whatever the user's locale.
    static locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
    // uselocale changes only this thread's locale, and the previous locale is restored right after
    // strptime.
    locale_t previous = uselocale(c);
    std::tm tm{};
    const char* end = strptime(text.c_str(), format, &tm);
    uselocale(previous);
    // A text that fails the layout, or has characters left over after it, gives no date.
    if (!end || *end) return std::nullopt;
    // timegm reads the fields as UTC, which matches the fixed +0000 offset.
    return static_cast<std::int64_t>(timegm(&tm));
}

// Reads an optional sign and the digits after it, stopping at the first other character. No
// digits, or leading spaces, give 0, and overflow saturates: "-12abc" gives -12, and twenty nines
// give INT64_MAX.
std::int64_t leadingInteger(std::string_view text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    std::int64_t value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        int digit = text[i] - '0';
        // Checked before multiplying, so value * 10 + digit never passes INT64_MAX.
        if (!negative && value > (INT64_MAX - digit) / 10) return INT64_MAX;
        // Negative values are built downward, so INT64_MIN itself can be reached: its last step
        // starts from -922337203685477580 with digit 8.
        if (negative && value < (INT64_MIN + digit) / 10) return INT64_MIN;
        value = negative ? value * 10 - digit : value * 10 + digit;
    }
    return value;
}

} // namespace twitter_parsing

namespace {

// ctx is the parser that initWithJSON gave to yajl_alloc.
QJTwitterYAJLParser* parserOf(void* ctx) {
    return static_cast<QJTwitterYAJLParser*>(ctx);
}

} // namespace

// The reader's callbacks, in the order of its table; each continues the parse.
int TwitterYAJLNull(void* ctx) {
    parserOf(ctx)->readNull();
    return 1;
}
int TwitterYAJLBoolean(void* ctx, int value) {
    parserOf(ctx)->readBoolean(value != 0);
    return 1;
}
int TwitterYAJLNumber(void* ctx, const char* text, unsigned int length) {
    parserOf(ctx)->readNumber(std::string_view(text, length));
    return 1;
}
int TwitterYAJLString(void* ctx, const unsigned char* text, unsigned int length) {
    parserOf(ctx)->readString(std::string_view(reinterpret_cast<const char*>(text), length));
    return 1;
}
int TwitterYAJLStartMap(void* ctx) {
    parserOf(ctx)->readStartMap();
    return 1;
}
int TwitterYAJLMapKey(void* ctx, const unsigned char* text, unsigned int length) {
    parserOf(ctx)->readMapKey(std::string_view(reinterpret_cast<const char*>(text), length));
    return 1;
}
int TwitterYAJLEndMap(void* ctx) {
    parserOf(ctx)->readEndMap();
    return 1;
}
int TwitterYAJLStartArray(void* ctx) {
    parserOf(ctx)->readStartArray();
    return 1;
}
int TwitterYAJLEndArray(void* ctx) {
    parserOf(ctx)->readEndArray();
    return 1;
}

QJTwitterYAJLParser::~QJTwitterYAJLParser() = default;

bool QJTwitterYAJLParser::initWithJSON(const platform::Bytes& json, QJTwitterParserDelegate* delegate,
                                       const std::string& identifier, int requestType, int responseType,
                                       const platform::URL* url, int deliveryOptions) {
    // Holds a reference for the whole parse, so the parser outlives any callback that releases it.
    platform::Ref<QJTwitterYAJLParser> keep(this);
    json_ = json;
    identifier_ = identifier;
    url_.reset(const_cast<platform::URL*>(url));
    requestType_ = requestType;
    responseType_ = responseType;
    deliveryOptions_ = deliveryOptions;
    delegate_ = delegate;
    // Without the all-results option, parsedObjects_ stays null: finishObject stores nothing, and
    // the success call passes null.
    parsedObjects_ = (deliveryOptions & QJTwitterDeliveryAllResults) ? Value::array() : Value();
    // No key is pending at the start, so a scalar before the first key is dropped.
    currentKey_.reset();

    // A body of five bytes or fewer is not given to the reader. "[]" yields nothing, "\"ok\""
    // yields {ok: true}, and any other body yields {friends: b}, where b is true only for exactly
    // "true".
    if (json_.size() > 5) {
        // The integer and double entries are left null, so every number reaches TwitterYAJLNumber
        // as text.
        static const yajl1::Callbacks callbacks = {
            TwitterYAJLNull,
            TwitterYAJLBoolean,
            nullptr,
            nullptr,
            TwitterYAJLNumber,
            TwitterYAJLString,
            TwitterYAJLStartMap,
            TwitterYAJLMapKey,
            TwitterYAJLEndMap,
            TwitterYAJLStartArray,
            TwitterYAJLEndArray,
        };
        const yajl1::ParserConfig config = {0, 0};
        yajl1::Handle handle = yajl1::yajl_alloc(&callbacks, &config, nullptr, this);
        // When the reader cannot be made, the delegate hears nothing and false is returned.
        if (!handle) return false;
        yajl1::Status status = yajl1::yajl_parse(handle, json_.data(), json_.size());
        // A body that breaks off gives insufficient data, which is not reported as an error: the
        // objects finished so far stand, and the success call follows.
        if (status != yajl1::yajl_status_ok && status != yajl1::yajl_status_insufficient_data) {
            unsigned char* text = yajl1::yajl_get_error(handle, 0, json_.data(), json_.size());
            std::string message = text ? reinterpret_cast<const char*>(text) : "";
            // Trailing newlines and spaces are trimmed from the reader's message before it is
            // logged and put into the error.
            while (!message.empty() && (message.back() == '\n' || message.back() == ' '))
                message.pop_back();
            platform::log("QJTwitterYAJLParser: error = %s", message.c_str());
            platform::Ref<platform::Error> error = platform::Error::make(
                "YAJL", static_cast<int>(status), message, Value::Dictionary{{"errorMessage", message}});
            // The failure call comes first; parsingDidEnd_ below still sends the success call
            // afterwards.
            parsingErrorOccurred_(error.get());
            // The message was already copied, so the reader's text can be freed after the error is
            // reported.
            if (text) yajl1::yajl_free_error(handle, text);
        }
        yajl1::yajl_free(handle);
    } else {
        std::string text = twitter_parsing::utf8(
            std::string_view(reinterpret_cast<const char*>(json_.data()), json_.size()));
        if (text != "[]") {
            Value object = Value::dictionary();
            if (text == "\"ok\"")
                object.set("ok", true);
            else
                object.set("friends", text == "true");
            // Goes through finishObject like any parsed object, so it is tagged with the request
            // type and reported.
            finishObject(object);
        }
    }
    // Reached after a failure too, so the success call is always the last delegate call.
    parsingDidEnd_();
    return true;
}

// Tags the slot with the request type, replacing any such key from the body. It then reports the
// slot, stores it when all results are kept, and leaves the slot empty for the next object.
void QJTwitterYAJLParser::finishObject(Value& slot) {
    slot.set("source_api_request_type", requestType_);
    parsedObject_(slot);
    if (parsedObjects_.isArray()) parsedObjects_.append(std::move(slot));
    slot = Value();
}

void QJTwitterYAJLParser::parsedObject_(const Value& object) {
    // Individual objects are reported only with the individual-results option.
    if (!(deliveryOptions_ & QJTwitterDeliveryIndividualResults)) return;
    if (platform::Ref<QJTwitterParserDelegate> d = delegate_.lock())
        d->parsedObject(object, identifier_, responseType_);
}

void QJTwitterYAJLParser::parsingErrorOccurred_(platform::Error* error) {
    if (platform::Ref<QJTwitterParserDelegate> d = delegate_.lock())
        d->parsingFailedForRequest(identifier_, responseType_, error);
}

void QJTwitterYAJLParser::parsingDidEnd_() {
    if (platform::Ref<QJTwitterParserDelegate> d = delegate_.lock())
        d->parsingSucceededForRequest(identifier_, responseType_, parsedObjects_);
}

// The base hooks only log each event; each subclass in this family overrides all five.
void QJTwitterYAJLParser::startDictionaryWithKey(const std::string* key) {
    platform::log("dictionary start = %s", key ? key->c_str() : "(null)");
}

void QJTwitterYAJLParser::endDictionary() {
    platform::log("dictionary end");
}

void QJTwitterYAJLParser::startArrayWithKey(const std::string* key) {
    platform::log("array start = %s", key ? key->c_str() : "(null)");
}

void QJTwitterYAJLParser::endArray() {
    platform::log("array end");
}

void QJTwitterYAJLParser::addValue(Value value, const std::string& key) {
    // Indexed by the value's type, so the order must follow that type's enumeration.
    static const char* kinds[] = {"null", "boolean", "integer", "real",       "string",
                                  "data", "date",    "array",   "dictionary", "object"};
    platform::log("%s = %s (%s)", key.c_str(), value.stringValue("(null)").c_str(),
                  kinds[static_cast<int>(value.type())]);
}

void QJTwitterYAJLParser::readNull() {
    // A null leaves the key for what follows under it.
    if (currentKey_) addValue(Value(), *currentKey_);
}

void QJTwitterYAJLParser::readBoolean(bool value) {
    if (!currentKey_) return;
    // Each scalar uses up the pending key, so later array elements without a key are dropped:
    // "tags": ["a", "b"] stores "a" under "tags" and drops "b".
    std::string key = std::move(*currentKey_);
    currentKey_.reset();
    addValue(Value(value), key);
}

void QJTwitterYAJLParser::readNumber(std::string_view text) {
    if (!currentKey_) return;
    std::string key = std::move(*currentKey_);
    currentKey_.reset();
    // Only the integer prefix is kept: "3.75" gives 3, and "1e5" gives 1.
    addValue(Value(twitter_parsing::leadingInteger(text)), key);
}

void QJTwitterYAJLParser::readString(std::string_view bytes) {
    if (!currentKey_) return;
    std::string key = std::move(*currentKey_);
    currentKey_.reset();
    // Broken UTF-8 is repaired before entities are decoded, and all four entities are decoded,
    // unlike XML text.
    std::string text = twitter_parsing::decodeEntities(twitter_parsing::utf8(bytes));
    if (key == "created_at") {
        // A created_at value is stored as whole seconds, not as a date value. One that is not a
        // date is stored as 0, not left as text.
        std::optional<std::int64_t> seconds = twitter_parsing::createdAtSeconds(text);
        if (!seconds) platform::log("QJTwitterYAJLParser: \"created_at\" is no date: %s", text.c_str());
        addValue(Value(seconds.value_or(0)), key);
        return;
    }
    addValue(Value(std::move(text)), key);
}

void QJTwitterYAJLParser::readStartMap() {
    // The pending key survives the start of an object or array; a key read inside the object
    // replaces it, but inside an array it stays for the first element.
    startDictionaryWithKey(currentKey_ ? &*currentKey_ : nullptr);
}

void QJTwitterYAJLParser::readMapKey(std::string_view bytes) {
    // A new key replaces any pending one, such as one left behind by a null.
    currentKey_ = twitter_parsing::utf8(bytes);
}

void QJTwitterYAJLParser::readEndMap() {
    endDictionary();
}

void QJTwitterYAJLParser::readStartArray() {
    startArrayWithKey(currentKey_ ? &*currentKey_ : nullptr);
}

void QJTwitterYAJLParser::readEndArray() {
    endArray();
}
