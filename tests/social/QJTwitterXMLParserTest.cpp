/*
 * Runs the non-libxml XML parser kinds over the same fixtures and pins how their output differs.
 * Most numbers and some booleans stay strings, and an empty element appears as an empty string.
 * The read helper uses identifier id-5, request type 6 and the number 1, which lead every expected
 * call. A document whose status is never closed must yield exactly one call, a failure whose text
 * starts with the XML parser error domain.
 */
#include "social/QJTwitterXMLParser.h"

#include <gtest/gtest.h>

#include "social/QJTwitterMessagesParser.h"
#include "social/QJTwitterMiscParser.h"
#include "social/QJTwitterStatusesParser.h"
#include "social/QJTwitterUsersParser.h"
#include "TwitterParserTesting.h"
#include "TwitterXMLFixtures.h"

namespace qj_twitter_xml_parser_test {

using namespace platform;

// Unlike the libxml helper, this factory takes no URL.
template <class P> std::vector<std::string> read(const std::string& xml) {
    Ref<test::ParserRecorder> r = make<test::ParserRecorder>();
    EXPECT_TRUE(QJTwitterXMLParser::parserWithXML<P>(Bytes(xml.begin(), xml.end()), r.get(), "id-5", 6, 1));
    return r->calls;
}

TEST(QJTwitterXMLParserTest, EachKindReadsItsTextsBooleansDatesAndNestedObjects) {
    // Only truncated, the user's protected flag and created_at are typed; id, favorited and
    // followers_count stay quoted. The empty in_reply_to_status_id is kept as "", where the libxml
    // kind leaves the key out.
    EXPECT_EQ(
        read<QJTwitterStatusesParser>(test::kStatusesXML),
        (std::vector<std::string>{
            "succeeded id-5 1 [{created_at:@1219842525,id:\"882281424\",text:\"a <b> & c\",truncated:false,"
            "favorited:\"true\",in_reply_to_status_id:\"\",user:{id:\"1401881\",screen_name:\"ann\","
            "protected:true,followers_count:\"12\"},source_api_request_type:6}]"}));
    EXPECT_EQ(read<QJTwitterUsersParser>(test::kUsersXML),
              (std::vector<std::string>{
                  "succeeded id-5 1 [{id:\"1401881\",name:\"Ann Lee\",protected:false,friends_count:\"3\","
                  "statuses_count:\"40\",source_api_request_type:6},{id:\"2\",screen_name:\"bo\",source_api_"
                  "request_type:6}]"}));
    EXPECT_EQ(read<QJTwitterMessagesParser>(test::kMessagesXML),
              (std::vector<std::string>{
                  "succeeded id-5 1 [{id:\"88619848\",sender_id:\"1401881\",text:\"hi\","
                  "recipient_id:\"7004322\",created_at:@2209507200,"
                  "sender:{id:\"1401881\",screen_name:\"ann\"},"
                  "recipient:{id:\"7004322\",screen_name:\"bo\"},source_api_request_type:6}]"}));
    // remaining_hits, with an underscore, becomes a number, while the hyphenated hourly-limit
    // stays a quoted string.
    EXPECT_EQ(read<QJTwitterMiscParser>(
                  "<hash><remaining_hits>99</remaining_hits><hourly-limit>150</hourly-limit></hash>"),
              (std::vector<std::string>{
                  "succeeded id-5 1 [{remaining_hits:99,hourly-limit:\"150\",source_api_request_type:6}]"}));
}

TEST(QJTwitterXMLParserTest, ABrokenDocumentReportsFailure) {
    // The status element is never closed before statuses closes, which must end in a failure call
    // and no success.
    std::vector<std::string> calls = read<QJTwitterStatusesParser>("<statuses><status><id>1</id></statuses>");
    ASSERT_EQ(calls.size(), 1u);
    // rfind from position 0 tests a prefix: the rest of the failure text comes from the parser and
    // is not pinned.
    EXPECT_EQ(calls[0].rfind("failed id-5 1 XMLParserErrorDomain", 0), 0u);
}

} // namespace qj_twitter_xml_parser_test
