/*
 * Checks how OAMutableURLRequest builds an OAuth signature base string, signs it and writes the
 * Authorization header, using a fixed nonce and timestamp so every result can be compared exactly.
 * Small helpers build a consumer, a token and a request with its HTTP method set. Each test then
 * calls prepare() or reads _signatureBaseString() and parameters() directly. Tables cover how
 * query text is split into parameters and how URLEncodedString percent-encodes. Further tests
 * cover setParameters writing a query or a form body, and the nonce and timestamp generated when
 * none are passed.
 */
#include "social/OAMutableURLRequest.h"

#include <gtest/gtest.h>

#include "platform/foundation/Clock.h"
#include "social/OAHMAC_SHA1SignatureProvider.h"
#include "social/OAPlaintextSignatureProvider.h"

namespace oa_mutable_url_request_test {

using platform::Ref;

// Every request here uses this consumer. Its secret is the first half of the signing key, as the
// provider test below shows ("kd24iq12o263ja94&pfsferu6ol9j7j98").
Ref<OAConsumer> photosConsumer() {
    auto consumer = platform::make<OAConsumer>();
    consumer->initWithKey("dpf43f3p2l4k3l03", "kd24iq12o263ja94");
    return consumer;
}

// The pin defaults to empty, and then no oauth_verifier appears in the base string or the header.
Ref<OAToken> token(std::string key, std::string secret, std::string pin = {}) {
    auto token = platform::make<OAToken>();
    token->initWithKey(std::move(key), std::move(secret));
    token->setPin(std::move(pin));
    return token;
}

Ref<OAMutableURLRequest> request(const std::string& url, OAToken* token, const std::string& method = "GET") {
    auto request = platform::make<OAMutableURLRequest>();
    // The fourth argument is left empty and the signature provider is null. The photos test's base
    // string shows HMAC-SHA1 is then used. The fixed nonce and timestamp keep the signature
    // identical from run to run.
    request->initWithURL(url, photosConsumer().get(), token, {}, nullptr, "kllo9940pd9333jh", "1191242096");
    request->setHTTPMethod(method);
    return request;
}

TEST(OAMutableURLRequestTest, SignsThePhotosExample) {
    auto photos = request("http://photos.example.net/photos?file=vacation.jpg&size=original",
                          token("nnpp935s01sl7vtp", "pfsferu6ol9j7j98").get());
    // prepare() fills the signature and the Authorization header. In the base string, the query
    // parameters and oauth_* fields are sorted by name into one list ("file" before the oauth_*
    // fields, "size" after them). That list is encoded again and placed after METHOD& and the
    // encoded URL without its query.
    photos->prepare();
    EXPECT_EQ(photos->_signatureBaseString(),
              "GET&http%3A%2F%2Fphotos.example.net%2Fphotos&file%3Dvacation.jpg%26oauth_consumer_key%"
              "3Ddpf43f3p2l4k3l03%26oauth_nonce%3Dkllo9940pd9333jh%26oauth_signature_method%3DHMAC-SHA1%"
              "26oauth_timestamp%3D1191242096%26oauth_token%3Dnnpp935s01sl7vtp%26oauth_version%3D1.0%26size%"
              "3Doriginal");
    // The signature is Base64 text, so it may hold '+', '/' and '='.
    EXPECT_EQ(photos->signature(), "tR3+Ty81lMeYAr/Fid0kMTYa/WM=");
    // The header lists its fields in a fixed order, not the sorted order of the base string. It
    // carries the signature percent-encoded: '+' becomes %2B, '/' becomes %2F and '=' becomes %3D.
    EXPECT_EQ(
        photos->valueForHTTPHeaderField("Authorization"),
        "OAuth realm=\"\", oauth_consumer_key=\"dpf43f3p2l4k3l03\", oauth_token=\"nnpp935s01sl7vtp\", "
        "oauth_signature_method=\"HMAC-SHA1\", oauth_signature=\"tR3%2BTy81lMeYAr%2FFid0kMTYa%2FWM%3D\", "
        "oauth_timestamp=\"1191242096\", oauth_nonce=\"kllo9940pd9333jh\", oauth_version=\"1.0\"");
    // Preparing again signs the same nonce and time the same way.
    photos->prepare();
    EXPECT_EQ(photos->signature(), "tR3+Ty81lMeYAr/Fid0kMTYa/WM=");
}

// This calls the provider directly with a base string that has no oauth_version. The key is the
// consumer secret and the token secret joined by '&'.
TEST(OAMutableURLRequestTest, TheProviderSignsTheOtherPublishedBaseString) {
    OAHMAC_SHA1SignatureProvider provider;
    EXPECT_EQ(provider.signClearText(
                  "GET&http%3A%2F%2Fphotos.example.net%2Fphotos&file%3Dvacation.jpg%26oauth_consumer_key%"
                  "3Ddpf43f3p2l4k3l03%26oauth_nonce%3DchapoH%26oauth_signature_method%3DHMAC-SHA1%26oauth_"
                  "timestamp%3D137131202%26oauth_token%3Dnnpp935s01sl7vtp%26size%3Doriginal",
                  "kd24iq12o263ja94&pfsferu6ol9j7j98"),
              "MdpQcU8iPSUjWoN/UDMsK2sui9I=");
}

TEST(OAMutableURLRequestTest, WithoutATokenNoTokenFieldsAndTheKeyEndsInAmpersand) {
    // The PLAINTEXT provider is passed explicitly, in place of the default used by request().
    auto plain = platform::make<OAPlaintextSignatureProvider>();
    auto r = platform::make<OAMutableURLRequest>();
    r->initWithURL("https://api.example.com/oauth/request_token", photosConsumer().get(), nullptr, {},
                   plain.get(), "n", "1");
    r->setHTTPMethod("POST");
    r->prepare();
    // With PLAINTEXT the signature is the key itself: the consumer secret, '&', and an empty token
    // secret, because there is no token.
    EXPECT_EQ(r->signature(), "kd24iq12o263ja94&");
    const std::string header = r->valueForHTTPHeaderField("Authorization");
    // rfind(text, 0) == 0 checks that the header starts with the empty realm.
    EXPECT_EQ(header.rfind("OAuth realm=\"\", ", 0), 0u);
    EXPECT_EQ(header.find("oauth_token"), std::string::npos);
    EXPECT_EQ(header.find("oauth_verifier"), std::string::npos);
    // A missing token also leaves oauth_token out of what is signed, not just out of the header.
    EXPECT_EQ(r->_signatureBaseString().find("oauth_token"), std::string::npos);
}

TEST(OAMutableURLRequestTest, APinIsSignedAndAppendedAsTyped) {
    auto r =
        request("https://api.example.com/oauth/access_token", token("tk", "ts", "0123456").get(), "POST");
    r->prepare();
    // The pin is signed as oauth_verifier exactly as typed, keeping its leading zero.
    EXPECT_NE(r->_signatureBaseString().find("oauth_verifier%3D0123456"), std::string::npos);
    const std::string header = r->valueForHTTPHeaderField("Authorization");
    // The verifier is the last header field, after oauth_version.
    const std::string tail = "oauth_version=\"1.0\", oauth_verifier=\"0123456\"";
    ASSERT_GE(header.size(), tail.size());
    EXPECT_EQ(header.substr(header.size() - tail.size()), tail);
}

TEST(OAMutableURLRequestTest, BodyParametersAreSignedTwiceEncodedAndQueryIgnoredForPOST) {
    // The query on a POST URL must not be signed.
    auto r = request("https://api.example.com/statuses/update.json?ignored=1", nullptr, "POST");
    const std::string body = "status=Hello%20world&a2=x&a=y&a=y";
    r->setHTTPBody(platform::Bytes(body.begin(), body.end()));
    // The base string is read without prepare(), so it is built from the body as it is now.
    const std::string base = r->_signatureBaseString();
    // The body value is already encoded text, and it is encoded once more in the base string: '%'
    // becomes %25, so Hello%20world turns into Hello%2520world.
    EXPECT_NE(base.find("status%3DHello%2520world"), std::string::npos);
    EXPECT_EQ(base.find("ignored"), std::string::npos);
    // Whole texts sort: "a2=x" before "a=y"; equal pairs are both kept.
    EXPECT_NE(base.find("a2%3Dx%26a%3Dy%26a%3Dy%26oauth_consumer_key"), std::string::npos);
    // The URL part of the base string drops the "?ignored=1" query.
    EXPECT_EQ(base.rfind("POST&https%3A%2F%2Fapi.example.com%2Fstatuses%2Fupdate.json&", 0), 0u);

    // For GET the roles swap: the query is signed and the body is ignored.
    auto get = request("https://api.example.com/a?q=1", nullptr, "GET");
    get->setHTTPBody(platform::Bytes{'z', '=', '2'});
    EXPECT_NE(get->_signatureBaseString().find("q%3D1"), std::string::npos);
    EXPECT_EQ(get->_signatureBaseString().find("z%3D2"), std::string::npos);
}

TEST(OAMutableURLRequestTest, AnUnreadableBodyHasNoParameters) {
    auto r = request("https://api.example.com/a", nullptr, "POST");
    // A body with raw bytes above 0x7F yields no parameters at all, not the pairs before those
    // bytes.
    r->setHTTPBody(platform::Bytes{'a', '=', 0xC3, 0xA9});
    EXPECT_TRUE(r->parameters().empty());
}

TEST(OAMutableURLRequestTest, ParameterSplitTable) {
    struct Case {
        const char* query;
        std::vector<std::pair<std::string, std::string>> parameters;
    } cases[] = {
        {"", {}},
        {"a=1&b", {{"a", "1"}, {"b", ""}}},
        {"a=1=2", {{"a", "1"}}},
        {"x=%2", {{"x", "%252"}}},
        {"x=50%", {{"x", "50%25"}}},
        {"n=%FF", {{"n", "%FF"}}},
        {"s=caf%C3%A9+ok", {{"s", "caf%C3%A9%2Bok"}}},
    };
    // A name with no '=' gets an empty value, and "a=1=2" keeps only "1". A '%' without two hex
    // digits after it becomes %25. A well-formed escape such as %FF is kept even when it is not
    // UTF-8. '+' is encoded as %2B, not read as a space.
    for (const auto& c : cases) {
        auto r = request(std::string("https://h/p?") + c.query, nullptr);
        std::vector<std::pair<std::string, std::string>> got;
        for (const auto& p : r->parameters()) {
            got.emplace_back(p->name(), p->value());
        }
        EXPECT_EQ(got, c.parameters) << c.query;
    }
}

TEST(OAMutableURLRequestTest, FullEncodingTable) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"AZaz09-._~", "AZaz09-._~"},
        {"!*'();:@&=+$,/?%#[] ", "%21%2A%27%28%29%3B%3A%40%26%3D%2B%24%2C%2F%3F%25%23%5B%5D%20"},
        {"Hello%20world", "Hello%20world"},
        {"caf\xC3\xA9", "caf%C3%A9"},
        {"%zz%4", "%25zz%254"},
    };
    // Unreserved characters pass through, and each reserved character and the space are escaped in
    // uppercase. An existing valid %XX stays as it is, so text is never double-encoded. Raw UTF-8
    // becomes one %XX per byte, and a '%' that starts no valid escape becomes %25.
    for (const auto& c : cases) {
        EXPECT_EQ(OAMutableURLRequest::URLEncodedString(c.in), c.out) << c.in;
    }
}

TEST(OAMutableURLRequestTest, SetParametersWritesQueryOrFormBody) {
    std::vector<Ref<OARequestParameter>> parameters = {
        OARequestParameter::requestParameterWithName("oauth_token", "a b"),
        OARequestParameter::requestParameterWithName("x", "1&2")};
    auto get = request("https://h/oauth/authorize?old=1", nullptr);
    // For GET the old query is replaced by the parameters. The space in a value becomes %20, while
    // the '&' in "1&2" is written as is.
    get->setParameters(parameters);
    EXPECT_EQ(get->url(), "https://h/oauth/authorize?oauth_token=a%20b&x=1&2");

    auto post = request("https://h/p", nullptr, "POST");
    // For POST the parameters go into a form body. The raw UTF-8 é becomes %C3%A9.
    post->setParameters({OARequestParameter::requestParameterWithName("status", "caf\xC3\xA9")});
    EXPECT_EQ(std::string(post->httpBody().begin(), post->httpBody().end()), "status=caf%C3%A9");
    // "status=caf%C3%A9" is 7 + 3 + 3 + 3 = 16 bytes.
    EXPECT_EQ(post->valueForHTTPHeaderField("Content-Length"), "16");
    EXPECT_EQ(post->valueForHTTPHeaderField("Content-Type"), "application/x-www-form-urlencoded");
}

TEST(OAMutableURLRequestTest, GeneratedNonceAndSixtyFourBitTimestamp) {
    // The manual clock fixes the wall time that the generated timestamp is read from.
    platform::ScopedManualClock clock;
    clock.setWallTime(4102444800.75); // 2100-01-01, past 32 bits
    auto r = platform::make<OAMutableURLRequest>();
    // No nonce or timestamp is passed, so both are generated.
    r->initWithURL("https://h/p", photosConsumer().get(), nullptr, {}, nullptr);
    // The fraction .75 is dropped, not rounded.
    EXPECT_EQ(r->timestamp(), "4102444800");
    // The generated nonce is random, so only its length is checked.
    EXPECT_EQ(r->nonce().size(), 36u);
    // A request made here carries a timeout of 10 unless it is changed.
    EXPECT_EQ(r->timeoutInterval(), 10);
}

} // namespace oa_mutable_url_request_test
