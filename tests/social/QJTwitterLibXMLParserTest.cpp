/*
 * Runs each libxml-based parser kind over shared XML fixtures and compares the calls a recording
 * delegate receives. The read helper builds the parser through the templated factory with
 * identifier id-9, request type 4 and the number 2. Every expected string therefore begins
 * "succeeded id-9 2", and each top-level object ends with source_api_request_type:4. The first
 * test pins how each kind types its fields: integers and booleans stay unquoted, dates appear as
 * @seconds, and nested users become inner objects. The second test pins that a truncated or
 * malformed answer still ends in success, carrying only the objects completed before the break.
 */
#include "social/QJTwitterLibXMLParser.h"

#include <gtest/gtest.h>

#include "social/QJTwitterMessagesLibXMLParser.h"
#include "social/QJTwitterMiscLibXMLParser.h"
#include "social/QJTwitterStatusesLibXMLParser.h"
#include "social/QJTwitterUsersLibXMLParser.h"
#include "TwitterParserTesting.h"
#include "TwitterXMLFixtures.h"

namespace qj_twitter_lib_xml_parser_test {

using namespace platform;

// Parses xml with parser kind P and returns the delegate calls in order. EXPECT_TRUE does not stop
// the test, so a factory failure is reported and whatever was recorded is still returned.
template <class P> std::vector<std::string> read(const std::string& xml) {
    Ref<test::ParserRecorder> r = make<test::ParserRecorder>();
    Ref<URL> url = URL::make("http://api.twitter.test/1/x.xml");
    EXPECT_TRUE(QJTwitterLibXMLParser::parserWithXML<P>(Bytes(xml.begin(), xml.end()), r.get(), "id-9", 4, 2,
                                                        url.get()));
    return r->calls;
}

TEST(QJTwitterLibXMLParserTest, EachKindReadsItsIntegersBooleansDatesAndUsers) {
    // Statuses: id and followers_count come out as numbers and truncated/favorited as booleans.
    // The escaped text arrives as plain characters, and the nested user is its own object without
    // a request-type entry.
    EXPECT_EQ(read<QJTwitterStatusesLibXMLParser>(test::kStatusesXML),
              (std::vector<std::string>{
                  "succeeded id-9 2 [{created_at:@1219842525,id:882281424,text:\"a <b> & c\",truncated:false,"
                  "favorited:true,user:{id:1401881,screen_name:\"ann\",protected:true,followers_count:12},"
                  "source_api_request_type:4}]"}));
    // Users: two users in one array; the second carries only id and screen_name, so its output has
    // only those keys.
    EXPECT_EQ(read<QJTwitterUsersLibXMLParser>(test::kUsersXML),
              (std::vector<std::string>{
                  "succeeded id-9 2 [{id:1401881,name:\"Ann Lee\",protected:false,friends_count:3,"
                  "statuses_count:40,source_api_request_type:4},"
                  "{id:2,screen_name:\"bo\",source_api_request_type:4}]"}));
    EXPECT_EQ(read<QJTwitterMessagesLibXMLParser>(test::kMessagesXML),
              (std::vector<std::string>{
                  "succeeded id-9 2 [{id:88619848,sender_id:1401881,text:\"hi\","
                  "recipient_id:7004322,created_at:@2209507200,"
                  "sender:{id:1401881,screen_name:\"ann\"},recipient:{id:7004322,screen_name:\"bo\"},"
                  "source_api_request_type:4}]"}));
    // The misc kind keeps hyphenated element names as keys and reads the counts as integers, but
    // leaves reset-time as a string.
    EXPECT_EQ(
        read<QJTwitterMiscLibXMLParser>(test::kRateLimitXML),
        (std::vector<std::string>{"succeeded id-9 2 [{remaining-hits:142,hourly-limit:150,"
                                  "reset-time-in-seconds:1219842525,reset-time:\"2008-08-27T13:08:45+00:00\","
                                  "source_api_request_type:4}]"}));
    // A bare element is read as a string, so "true" stays quoted here, while the statuses kind
    // made favorited a boolean.
    EXPECT_EQ(read<QJTwitterMiscLibXMLParser>("<ok>true</ok>"),
              (std::vector<std::string>{"succeeded id-9 2 [{ok:\"true\",source_api_request_type:4}]"}));
}

// Covers three inputs: a tag cut mid-name, text cut inside a multi-byte character, and a reference
// to a declared external entity. In the entity case the user is still delivered, with name as an
// empty string.
TEST(QJTwitterLibXMLParserTest, ABrokenAnswerEndsWithWhatWasRead) {
    // Cuts the users fixture just before the second user, so the appended tail is the only broken
    // part and the first user must still be delivered whole.
    std::string cut =
        std::string(test::kUsersXML).substr(0, std::string(test::kUsersXML).find("<user><id>2"));
    // An unterminated closing tag ends parsing; the half-read second user, whose id was already
    // seen, is dropped rather than delivered in part.
    EXPECT_EQ(read<QJTwitterUsersLibXMLParser>(cut + "<user><id>2</i"),
              (std::vector<std::string>{
                  "succeeded id-9 2 [{id:1401881,name:\"Ann Lee\",protected:false,friends_count:3,"
                  "statuses_count:40,source_api_request_type:4}]"}));
    // The reader checks each UTF-8 sequence itself: one cut at the end ends the answer like any fault.
    for (const char* ending : {"\xDF", "\xE2\x82", "\xF0\x9F\x98"}) {
        // PrintToString shows the bytes escaped, so a failing iteration names its ending.
        SCOPED_TRACE(testing::PrintToString(ending));
        // Each ending is an incomplete multi-byte sequence of a different length, placed after an
        // entity so the cut falls inside the text of name.
        EXPECT_EQ(read<QJTwitterUsersLibXMLParser>(cut + "<user><id>2</id><name>&amp;" + ending),
                  (std::vector<std::string>{
                      "succeeded id-9 2 [{id:1401881,name:\"Ann Lee\",protected:false,friends_count:3,"
                      "statuses_count:40,source_api_request_type:4}]"}));
    }
    // Entities are neither loaded nor expanded.
    EXPECT_EQ(
        read<QJTwitterUsersLibXMLParser>("<!DOCTYPE users [<!ENTITY x SYSTEM \"file:///etc/hostname\">]>"
                                         "<users><user><name>&x;</name></user></users>"),
        (std::vector<std::string>{"succeeded id-9 2 [{name:\"\",source_api_request_type:4}]"}));
}

} // namespace qj_twitter_lib_xml_parser_test
