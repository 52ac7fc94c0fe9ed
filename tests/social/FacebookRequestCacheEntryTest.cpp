/*
 * Checks that a FacebookRequestCacheEntry survives keyed archiving and that the decoder rejects
 * data it cannot use. roundTrip writes an entry and reads it back, while ForeignEntry writes
 * arbitrary keys under the entry's class name so the real decoder meets malformed fields. The
 * fixture holds a manual clock, so the wall time read just before encoding is the instant the
 * encoder stamps, and a log capture so refusals can be seen.
 */
#include "social/FacebookRequestCacheEntry.h"

#include <gtest/gtest.h>

#include "platform/foundation/Clock.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/Log.h"
#include "social/FacebookRequest.h"

namespace facebook_request_cache_entry_test {

using platform::make;
using platform::Ref;
using platform::Value;

// Archives `entry` and reads it back.
Ref<FacebookRequestCacheEntry> roundTrip(const FacebookRequestCacheEntry* entry) {
    // The root must be a reference to a mutable object, so the const is cast away for this call.
    platform::Bytes bytes = platform::KeyedArchiver::archivedDataWithRootObject(
        Value(Ref<platform::Object>(const_cast<FacebookRequestCacheEntry*>(entry))));
    // objectAs converts the decoded root into the entry type; the tests treat an empty result as a
    // failed decode.
    return platform::KeyedUnarchiver::unarchiveObjectWithData(bytes).objectAs<FacebookRequestCacheEntry>();
}

// Writes what an entry of another version might hold, under the entry's class name.
struct ForeignEntry : platform::Object, platform::Coding {
    // Reporting the entry's class name makes the unarchiver build a registered
    // FacebookRequestCacheEntry from these keys, so the entry's own checks run on them.
    std::string_view className() const override { return "FacebookRequestCacheEntry"; }
    void encodeWithCoder(platform::KeyedArchiver& coder) const override {
        // Each key is written exactly as given, so a case can leave a field out or give it the
        // wrong kind of value.
        for (const auto& [key, value] : values)
            coder.encodeValue(value, key);
    }
    bool initWithCoder(platform::KeyedUnarchiver&) override { return false; }
    Value::Dictionary values;
};

class FacebookRequestCacheEntryTest : public ::testing::Test {
protected:
    platform::ScopedManualClock clock;
    platform::LogCapture logs;
};

TEST_F(FacebookRequestCacheEntryTest, AnEncodedEntryAlwaysCarriesTheMomentOfEncoding) {
    const Value::Dictionary stream = {{"fn", "getStreamWithProfilesByKey"},
                                      {"cacheKeyy", "getStreamWithProfilesByKeysource_id111"},
                                      {"source_id", "111"}};
    Value::Dictionary replayed = stream;
    replayed.set("cacheKeyyDate", Value(platform::Date{1000}));
    // Four cases: a stream read's parameters, an empty dictionary, parameters already carrying an
    // older date (1000) that must be replaced, and an entry whose request was never set.
    struct Case {
        const char* name;
        bool withRequest;
        Value::Dictionary params;
    };
    const Case cases[] = {
        {"a stream read", true, stream},
        {"no parameters", true, {}},
        {"an older date is replaced", true, replayed},
        {"no request at all", false, {}},
    };
    // The response mixes a result set with a null element, so the round trip must keep nested
    // arrays, dictionaries and nulls equal.
    const Value response = Value(Value::Array{
        Value(Value::Dictionary{{"name", "q0"}, {"fql_result_set", Value(Value::Array{Value("post")})}}),
        Value(nullptr)});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<FacebookRequestCacheEntry> entry = make<FacebookRequestCacheEntry>();
        if (c.withRequest) {
            Ref<FacebookRequest> request = make<FacebookRequest>();
            request->initWithFBRequest(nullptr);
            request->setParams(c.params);
            entry->setRequest(request.get());
        }
        entry->setResponse(response);
        entry->setKey("KEY");
        // The clock is manual, so this reading is the same instant the encoder writes into the
        // parameters.
        const double encodedAt = platform::Clock::wallTime();

        Ref<FacebookRequestCacheEntry> decoded = roundTrip(entry.get());
        ASSERT_TRUE(decoded);
        // Even when no request was set, the decoded entry holds a FacebookRequest that carries at
        // least the date.
        auto* request = dynamic_cast<FacebookRequest*>(decoded->request());
        ASSERT_TRUE(request) << "decoding makes a holder of the parameters";
        Value::Dictionary expected = c.params;
        // In the replayed case the old date 1000 is overwritten with encodedAt, so the expected
        // dictionary differs from the input only in this key.
        expected.set("cacheKeyyDate", Value(platform::Date{encodedAt}));
        EXPECT_EQ(request->params(), expected);
        EXPECT_EQ(decoded->response(), response);
        EXPECT_EQ(decoded->key(), "KEY");
        if (c.withRequest) {
            // The date goes into what is written, not into the live request's parameters.
            EXPECT_EQ(entry->request()->params(), c.params) << "the held request is unchanged";
        }
    }
}

TEST_F(FacebookRequestCacheEntryTest, ACopiedRequestHoldsTheParametersOfItsSource) {
    Ref<FacebookRequest> source = make<FacebookRequest>();
    source->setParams({{"fn", "getComments"}, {"post_id", "1_2"}});
    Ref<FacebookRequest> copy = make<FacebookRequest>();
    // Copying takes the source's parameters but leaves the copy's session and delegate empty.
    ASSERT_TRUE(copy->initWithFBRequest(source.get()));
    EXPECT_EQ(copy->params(), source->params());
    EXPECT_FALSE(copy->session());
    EXPECT_FALSE(copy->delegate());
}

TEST_F(FacebookRequestCacheEntryTest, AnEntryWithoutParametersOrKeyIsRefused) {
    // Registered before decoding so the unarchiver can map the written class name to this class.
    FacebookRequestCacheEntry::registerCodingClass();
    struct Case {
        const char* name;
        Value::Dictionary values;
    };
    // Text parameters, no parameters, no key, and a numeric key with no response each make
    // decoding return null and log a refusal.
    const Case cases[] = {
        {"parameters are text", {{"requestParams", "fn=getComments"}, {"key", "K"}, {"response", "r"}}},
        {"no parameters", {{"key", "K"}, {"response", "r"}}},
        {"no key", {{"requestParams", Value::dictionary()}, {"response", "r"}}},
        {"key is a number", {{"requestParams", Value::dictionary()}, {"key", 7}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case so a refusal logged by an earlier case cannot satisfy this one.
        logs.clear();
        Ref<ForeignEntry> foreign = make<ForeignEntry>();
        foreign->values = c.values;
        platform::Bytes bytes = platform::KeyedArchiver::archivedDataWithRootObject(Value(foreign));
        EXPECT_TRUE(platform::KeyedUnarchiver::unarchiveObjectWithData(bytes).isNull());
        EXPECT_TRUE(logs.contains("FacebookRequestCacheEntry: refused"));
    }
}

} // namespace facebook_request_cache_entry_test
