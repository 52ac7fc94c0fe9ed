/*
 * Exercises the YAJL-based JSON parsers. Each kind flattens a JSON answer into objects handed to a
 * recording delegate, either all at once in a success call, one by one as object calls, or both,
 * depending on the delivery options. The parse helper builds the kind chosen by Kind with
 * identifier id-1, request type 7 and the number 3. Expected calls therefore read "succeeded id-1
 * 3 ..." and top-level objects end with kSource. The tests cover value edge cases, search's outer
 * object, delivery options with broken or trailing input, that hooks never see a key left by an
 * earlier parse, and that the base class's hooks only log.
 */
#include "social/QJTwitterYAJLParser.h"

#include <gtest/gtest.h>

#include "platform/foundation/Log.h"
#include "social/QJTwitterMessagesYAJLParser.h"
#include "social/QJTwitterMiscYAJLParser.h"
#include "social/QJTwitterSearchYAJLParser.h"
#include "social/QJTwitterStatusesYAJLParser.h"
#include "social/QJTwitterUsersYAJLParser.h"
#include "TwitterParserTesting.h"

namespace qj_twitter_yajl_parser_test {

using namespace platform;
using test::ParserRecorder;

enum Kind { Statuses, Users, Messages, Misc, Search };

// The kind is a template argument, so each Kind value needs its own instantiation. The factory
// result is converted to bool only to check that a parser was made. The default options give a
// single success call holding all objects.
std::vector<std::string> parse(Kind kind, const std::string& body,
                               int options = QJTwitterDeliveryAllResults) {
    Ref<ParserRecorder> r = make<ParserRecorder>();
    Bytes json(body.begin(), body.end());
    Ref<URL> url = URL::make("http://api.twitter.test/1/statuses.json");
    bool made = false;
    switch (kind) {
    case Statuses:
        made = static_cast<bool>(QJTwitterYAJLParser::parserWithJSON<QJTwitterStatusesYAJLParser>(
            json, r.get(), "id-1", 7, 3, url.get(), options));
        break;
    case Users:
        made = static_cast<bool>(QJTwitterYAJLParser::parserWithJSON<QJTwitterUsersYAJLParser>(
            json, r.get(), "id-1", 7, 3, url.get(), options));
        break;
    case Messages:
        made = static_cast<bool>(QJTwitterYAJLParser::parserWithJSON<QJTwitterMessagesYAJLParser>(
            json, r.get(), "id-1", 7, 3, url.get(), options));
        break;
    case Misc:
        made = static_cast<bool>(QJTwitterYAJLParser::parserWithJSON<QJTwitterMiscYAJLParser>(
            json, r.get(), "id-1", 7, 3, url.get(), options));
        break;
    case Search:
        made = static_cast<bool>(QJTwitterYAJLParser::parserWithJSON<QJTwitterSearchYAJLParser>(
            json, r.get(), "id-1", 7, 3, url.get(), options));
        break;
    }
    EXPECT_TRUE(made);
    return r->calls;
}

// Every top-level object a kind delivers ends with this entry; nested objects such as a status's
// user do not carry it.
const char* const kSource = "source_api_request_type:7";

TEST(QJTwitterYAJLParserTest, EdgeCasesGiveTheirObjects) {
    // A bare string gives {ok:true} and a bare boolean a friends entry. Entities are decoded one
    // level, case-insensitively (&amp;lt; becomes &lt;, &GT; becomes >). Both date forms give the
    // same seconds, and an unreadable date gives 0 plus a log line. An array keeps its first
    // non-null element, or null if all are null. Fractions are cut off (12.5 gives 12), and
    // numbers past the 64-bit range clamp to its limits. Dictionaries below a kept level are
    // flattened into it. A users status gains user_id from its user, and in the misc case "d",
    // after the nested b, is dropped.
    struct Case {
        Kind kind;
        const char* body;
        std::string objects; // the success call's array
    } cases[] = {
        {Statuses, "[]", "[]"},
        {Statuses, "\"ok\"", "[{ok:true,source_api_request_type:7}]"},
        {Statuses, "true", "[{friends:true,source_api_request_type:7}]"},
        {Statuses, "false", "[{friends:false,source_api_request_type:7}]"},
        {Statuses, R"([{"text":"a &amp;lt; b &GT; c &Amp; d"}])",
         R"([{text:"a &lt; b > c & d",source_api_request_type:7}])"},
        {Statuses, R"([{"text":"&amp;quot;x&QUOT;"}])", R"([{text:"&quot;x"",source_api_request_type:7}])"},
        {Statuses,
         R"([{"created_at":"Wed Aug 27 13:08:45 +0000 2008"},{"created_at":"Wed, 27 Aug 2008 13:08:45 +0000"},)"
         R"({"created_at":"Sat Jan 07 00:00:00 +0000 2040"},{"created_at":"yesterday"}])",
         "[{created_at:1219842525,source_api_request_type:7},{created_at:1219842525,source_api_request_type:"
         "7},"
         "{created_at:2209507200,source_api_request_type:7},{created_at:0,source_api_request_type:7}]"},
        {Statuses, R"([{"ids":[1,2,3],"next":4}])", "[{ids:1,next:4,source_api_request_type:7}]"},
        {Statuses, R"([{"a":[null],"b":[null,5]}])", "[{a:null,b:5,source_api_request_type:7}]"},
        {Statuses, R"([{"n":12.5,"m":-3.9e2,"big":99999999999999999999,"low":-99999999999999999999}])",
         "[{n:12,m:-3,big:9223372036854775807,low:-9223372036854775808,source_api_request_type:7}]"},
        {Statuses, R"([{"id":1,"user":{"id":2,"deeper":{"x":3}},"text":"t"}])",
         "[{id:1,user:{id:2,x:3},text:\"t\",source_api_request_type:7}]"},
        {Users, R"([{"id":1,"status":{"id":2,"user":{"id":3,"name":"n","more":{"m":4}}},"name":"u"}])",
         "[{id:1,status:{id:2,user_id:3,user:{id:3,name:\"n\",m:4}},name:\"u\",source_api_request_type:7}]"},
        {Messages, R"([{"id":1,"sender":{"id":2},"recipient":{"id":3},"text":"hi"}])",
         "[{id:1,sender:{id:2},recipient:{id:3},text:\"hi\",source_api_request_type:7}]"},
        {Misc, R"({"a":1,"b":{"c":2},"d":3})", "[{a:1,c:2,source_api_request_type:7}]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        // LogCapture holds only this iteration's log lines, so the date check below sees just this
        // parse.
        LogCapture log;
        std::vector<std::string> calls = parse(c.kind, c.body);
        EXPECT_EQ(calls, (std::vector<std::string>{"succeeded id-1 3 " + c.objects}));
        // The date warning must appear exactly when the body holds the unreadable date; valid or
        // absent dates stay silent.
        EXPECT_EQ(log.contains("is no date"), std::string(c.body).find("yesterday") != std::string::npos);
    }
}

// With both delivery bits, each result is sent as an object call as soon as it completes, with
// meta flattened into it. The success call then repeats those results and adds the outer object
// last, holding only the remaining top-level key query.
TEST(QJTwitterYAJLParserTest, SearchResultsAreHandedOverSinglyAndTheOuterObjectLast) {
    std::vector<std::string> calls =
        parse(Search, R"({"results":[{"id":1,"meta":{"k":"v"}},{"id":2}],"query":"q"})",
              QJTwitterDeliveryAllResults | QJTwitterDeliveryIndividualResults);
    const std::string one = "{id:1,k:\"v\"," + std::string(kSource) + "}";
    const std::string two = "{id:2," + std::string(kSource) + "}";
    EXPECT_EQ(calls, (std::vector<std::string>{"object id-1 3 " + one, "object id-1 3 " + two,
                                               "succeeded id-1 3 [" + one + "," + two + ",{query:\"q\"," +
                                                   kSource + "}]"}));
}

TEST(QJTwitterYAJLParserTest, DeliveryOptionsAndBrokenBodies) {
    // one and two are the objects delivered for {"id":1} and {"id":2}; both is the success array
    // holding them.
    const std::string one = "{id:1," + std::string(kSource) + "}",
                      two = "{id:2," + std::string(kSource) + "}";
    const std::string both = "[" + one + "," + two + "]";
    // Option 1 gives the same calls as the default; 2 sends each object singly and leaves the
    // success array null; 3 does both. A syntax error after complete objects gives a failure call,
    // a log line and then a success with what was read. A body cut inside a value ends with
    // success only. Text after a complete top-level value is never read.
    struct Case {
        const char* body;
        int options;
        std::vector<std::string> calls;
    } cases[] = {
        {R"([{"id":1},{"id":2}])", 1, {"succeeded id-1 3 " + both}},
        {R"([{"id":1},{"id":2}])",
         2,
         {"object id-1 3 " + one, "object id-1 3 " + two, "succeeded id-1 3 null"}},
        {R"([{"id":1},{"id":2}])",
         3,
         {"object id-1 3 " + one, "object id-1 3 " + two, "succeeded id-1 3 " + both}},
        {R"([{"id":1},{"id":2},x])",
         3,
         {"object id-1 3 " + one, "object id-1 3 " + two, "failed id-1 3 YAJL 3 message",
          "succeeded id-1 3 " + both}},
        {R"([{"id":1},{"text":"abc)", 1, {"succeeded id-1 3 [" + one + "]"}},
        {R"([{"id":1},{"id":2)", 1, {"succeeded id-1 3 [" + one + "]"}},
        // Pinned: text after a complete value is let be.
        {R"([{"id":1}] and more)", 1, {"succeeded id-1 3 [" + one + "]"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body + std::string(" options ") + std::to_string(c.options));
        LogCapture log;
        EXPECT_EQ(parse(Statuses, c.body, c.options), c.calls);
        // The error log line appears only in the four-call case, the one with the syntax error.
        EXPECT_EQ(log.contains("QJTwitterYAJLParser: error = "), c.calls.size() == 4);
    }
}

// Writes what reaches the hooks, with the key each came under.
class HookRecorder : public QJTwitterYAJLParser {
public:
    // One entry per hook call, in order: "{" or "[" followed by the key, or "-" when the key is
    // null, then "}" and "]", and key=value for each value reaching addValue.
    std::vector<std::string> hooks;
    void startDictionaryWithKey(const std::string* key) override {
        hooks.push_back("{" + (key ? *key : "-"));
    }
    void endDictionary() override { hooks.push_back("}"); }
    void startArrayWithKey(const std::string* key) override { hooks.push_back("[" + (key ? *key : "-")); }
    void endArray() override { hooks.push_back("]"); }
    void addValue(Value value, const std::string& key) override {
        hooks.push_back(key + "=" + test::show(value));
    }
};

// Each run uses a fresh parser made without the factory, so the overridden hooks receive every
// event during initWithJSON.
TEST(QJTwitterYAJLParserTest, AKeyLeftByOneParseNeverReachesTheNext) {
    auto run = [](const std::string& body) {
        Ref<HookRecorder> p = make<HookRecorder>();
        p->initWithJSON(Bytes(body.begin(), body.end()), nullptr, "id", 1, 1, nullptr, 0);
        return p->hooks;
    };
    // The first body stops after the key text with no value, so text never reaches a hook and no
    // closing brace is reported. In the second body the dictionary opens with no key, and the
    // keyless array scalars 7 and null reach no hook at all.
    EXPECT_EQ(run(R"({"id":1,"text":)"), (std::vector<std::string>{"{-", "id=1"}));
    EXPECT_EQ(run(R"([7, {"a":"b"}, null])"), (std::vector<std::string>{"[-", "{-", "a=\"b\"", "}", "]"}));
}

// The base class with option 1 only logs each event: a null key prints as (null) and a boolean as
// 1 (boolean). No object is added, so the success call carries an empty array.
TEST(QJTwitterYAJLParserTest, BaseHooksOnlyLog) {
    LogCapture log;
    Ref<ParserRecorder> r = make<ParserRecorder>();
    std::string body = R"({"k":[true]})";
    Ref<QJTwitterYAJLParser> p =
        QJTwitterYAJLParser::parserWithJSON(Bytes(body.begin(), body.end()), r.get(), "id", 1, 2, nullptr, 1);
    ASSERT_TRUE(p);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"dictionary start = (null)", "array start = k",
                                                     "k = 1 (boolean)", "array end", "dictionary end"}));
    EXPECT_EQ(r->calls, (std::vector<std::string>{"succeeded id 2 []"}));
}

} // namespace qj_twitter_yajl_parser_test
