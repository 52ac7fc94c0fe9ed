/*
 * Exercises TTURLRequest, its parameter list and the data and image response types under
 * GoogleTest. The fixture purges the shared caches and the main request queue before and after
 * every test, so cached images and queue settings such as JPEG quality cannot pass from one test
 * to the next. The cases cover the defaults, how a cache key is built from the URL and form
 * fields, how the method picks the content type and the multipart body, failure when the multipart
 * charset cannot encode a field, parameter ordering, and what each response keeps from loaded
 * content.
 */
#include "uitoolkit/network/TTURLRequest.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/Image.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/TempSandbox.h"
#include "uitoolkit/network/TTStringAdditions.h"
#include "uitoolkit/network/TTURLCache.h"
#include "uitoolkit/network/TTURLDataResponse.h"
#include "uitoolkit/network/TTURLImageResponse.h"
#include "uitoolkit/network/TTURLRequestQueue.h"

namespace tt_url_request_test {

using platform::Bytes;
using platform::Ref;

const std::string kURL = "http://h/feed.xml";
// Short alias for the shared boundary, so expected multipart bodies can be written out in full.
const std::string B = kTTURLRequestBoundary;

std::string text(const std::optional<Bytes>& bytes) {
    return bytes ? std::string(bytes->begin(), bytes->end()) : "<none>";
}

// Four-by-three solid images; different colours give different JPEG bytes, which lets later checks
// tell images apart in a body.
Ref<platform::Image> smallImage(fixtures::Rgba8 color) {
    return platform::Image::imageWithData(fixtures::makePNG(4, 3, fixtures::solid(color)));
}

// An empty method is passed through as is; the cases below show it keys and builds bodies like a
// GET.
Ref<TTURLRequest> requestWith(const std::string& method) {
    Ref<TTURLRequest> request = TTURLRequest::requestWithURL(kURL, nullptr);
    request->setHttpMethod(method);
    return request;
}

// Values of other kinds are refused when the code is compiled.
template <class T> constexpr bool acceptsValue = requires(TTURLRequestParameters p, T value) {
    p.setObject(value, "k");
};
// The requires-expression holds only if setObject compiles for T, so these asserts fix the
// accepted kinds to C strings, std::string and image pointers, and reject numbers and generic
// values.
static_assert(acceptsValue<const char*> && acceptsValue<std::string> && acceptsValue<platform::Image*>);
static_assert(!acceptsValue<int> && !acceptsValue<double> && !acceptsValue<platform::Value>);

class TTURLRequestTest : public ::testing::Test {
protected:
    // Purging first means images or queued requests left by earlier code cannot affect the results
    // here.
    void SetUp() override {
        TTURLCache::purgeSharedCaches();
        TTURLRequestQueue::purgeMainQueue();
    }
    // Purging again undoes settings made inside a test, such as the lowered JPEG quality set on
    // the main queue below.
    void TearDown() override {
        TTURLRequestQueue::purgeMainQueue();
        TTURLCache::purgeSharedCaches();
    }
    fixtures::TempSandbox sandbox;
};

// The expiration age is in seconds: 604800 is 7 × 24 × 3600, one week.
TEST_F(TTURLRequestTest, ANewRequestHasTheDefaults) {
    Ref<TTURLRequest> request = TTURLRequest::request();
    EXPECT_EQ(request->cachePolicy(), kCacheDefault);
    EXPECT_EQ(request->cacheExpirationAge(), 604800.0);
    EXPECT_EQ(request->charsetForMultipart(), platform::kUTF8StringEncoding);
    EXPECT_TRUE(request->shouldHandleCookies());
    EXPECT_FALSE(request->isLoading());
    EXPECT_FALSE(request->respondedFromCache());
    EXPECT_FALSE(request->timestamp());
    EXPECT_TRUE(request->delegates().empty());
    EXPECT_TRUE(TTURLRequest::requestWithURL(kURL, nullptr)->delegates().empty());
    EXPECT_EQ(TTURLRequest::requestWithURL(kURL, nullptr)->description(), "<TTURLRequest " + kURL + ">");
}

TEST_F(TTURLRequestTest, CacheKeysNameTheURLAndForPostsTheTextFields) {
    Ref<platform::Image> image = smallImage({255, 0, 0});
    struct Case {
        std::string method;
        std::vector<std::pair<std::string, std::string>> fields; // "" value with image=true below
        bool image;
        std::string keyed;
    };
    const std::vector<Case> cases = {
        {"", {}, false, kURL},
        {"GET", {{"a", "1"}}, false, kURL},
        {"POST", {{"a", "1"}}, false, kURL + "a=1"},
        {"PUT", {{"a", "1"}, {"b", "x y"}}, false, kURL + "a=1b=x y"},
        {"POST", {{"a", "1"}}, true, kURL + "a=1pic="},
        // The key test is exact: a lower-case method keys like a GET.
        {"post", {{"a", "1"}}, false, kURL},
    };
    for (const Case& c : cases) {
        // Labels any failure with the method and the expected key text.
        SCOPED_TRACE(c.method + " " + c.keyed);
        Ref<TTURLRequest> request = requestWith(c.method);
        for (const auto& [key, value] : c.fields)
            request->parameters().setObject(value, key);
        if (c.image) request->parameters().setObject(image, "pic");
        // Files and headers never enter the key.
        request->addFile(Bytes{1, 2}, "application/octet-stream", "f.bin");
        request->setValue("v", "X-Extra");
        EXPECT_EQ(request->cacheKey(), md5Hash(c.keyed));
    }
    // A key once derived stays; a set one replaces it.
    Ref<TTURLRequest> request = requestWith("POST");
    // The first call fixes the key, so the field added afterwards does not change it. A key given
    // through setCacheKey is returned as given, without hashing.
    std::string first = request->cacheKey();
    request->parameters().setObject("2", "late");
    EXPECT_EQ(request->cacheKey(), first);
    request->setCacheKey("mine");
    EXPECT_EQ(request->cacheKey(), "mine");
}

// Unlike the cache key, the method test here ignores letter case, and only POST and PUT get a
// content type and a body. An empty form still yields an opening boundary, a blank line and a
// closing boundary.
TEST_F(TTURLRequestTest, ContentTypeAndBodyFollowTheMethodInAnyLetterCase) {
    const std::string multipart = "multipart/form-data; boundary=" + B;
    const std::string empty = "--" + B + "\r\n\r\n--" + B + "--\r\n";
    struct Case {
        std::string method;
        std::string type, body;
    };
    const std::vector<Case> cases = {
        {"", "<none>", "<none>"},   {"GET", "<none>", "<none>"}, {"DELETE", "<none>", "<none>"},
        {"POST", multipart, empty}, {"PUT", multipart, empty},   {"post", multipart, empty},
        {"Put", multipart, empty},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        Ref<TTURLRequest> request = requestWith(c.method);
        EXPECT_EQ(request->contentType().value_or("<none>"), c.type);
        EXPECT_EQ(text(request->httpBody()), c.body);
    }
    // A content type and body set explicitly take the place of the generated ones.
    Ref<TTURLRequest> request = requestWith("POST");
    request->setContentType("text/plain");
    request->setHttpBody(Bytes{'h', 'i'});
    EXPECT_EQ(request->contentType(), "text/plain");
    EXPECT_EQ(text(request->httpBody()), "hi");
}

// Text fields come first in insertion order ("name" before "n"), then images in insertion order,
// then files, even though "first" was added before any text. Images go in as image.jpg parts with
// their JPEG length, and a file uses its filename both as the field name and as the filename.
TEST_F(TTURLRequestTest, TheMultipartBodyHoldsTextImagesAndFilesInOrderAndReadsTheSameTwice) {
    Ref<platform::Image> red = smallImage({255, 0, 0});
    Ref<platform::Image> blue = smallImage({0, 0, 255});
    Ref<TTURLRequest> request = requestWith("POST");
    request->parameters().setObject(red, "first");
    request->parameters().setObject("caf\xC3\xA9", "name");
    request->parameters().setObject(blue, "second");
    request->parameters().setObject("1", "n");
    request->addFile(Bytes{0, 1, 2, 255}, "application/octet-stream", "data.bin");

    auto jpeg = [](platform::Image* image) {
        std::vector<uint8_t> bytes = image->jpegRepresentation(0.75f);
        return std::string(bytes.begin(), bytes.end());
    };
    // Encoding at the same 0.75 quality the body uses lets the test embed the exact image bytes
    // and their lengths.
    std::string r = jpeg(red.get()), b = jpeg(blue.get());
    const std::string begin = "\r\n--" + B + "\r\n";
    std::string expected =
        "--" + B + "\r\n" + begin + "Content-Disposition: form-data; name=\"name\"\r\n\r\ncaf\xC3\xA9" +
        begin + "Content-Disposition: form-data; name=\"n\"\r\n\r\n1" + begin +
        "Content-Disposition: form-data; name=\"first\"; filename=\"image.jpg\"\r\n" +
        "Content-Length: " + std::to_string(r.size()) + "\r\nContent-Type: image/jpeg\r\n\r\n" + r + begin +
        "Content-Disposition: form-data; name=\"second\"; filename=\"image.jpg\"\r\n" +
        "Content-Length: " + std::to_string(b.size()) + "\r\nContent-Type: image/jpeg\r\n\r\n" + b + begin +
        "Content-Disposition: form-data; name=\"data.bin\"; filename=\"data.bin\"\r\n" +
        "Content-Length: 4\r\nContent-Type: application/octet-stream\r\n\r\n" + std::string("\0\1\2\xFF", 4) +
        "\r\n--" + B + "--\r\n";
    EXPECT_EQ(text(request->httpBody()), expected);
    // Reading the body changes nothing: the same bytes again, every field still there.
    EXPECT_EQ(text(request->httpBody()), expected);
    // Four, not five: the added file is not counted among the parameters, and building the body
    // removed nothing.
    EXPECT_EQ(request->parameters().count(), 4u);
    EXPECT_TRUE(request->parameters().objectForKey("second"));

    // The queue's JPEG quality is the one used.
    TTURLRequestQueue::mainQueue()->setImageCompressionQuality(0.1f);
    std::vector<uint8_t> low = red->jpegRepresentation(0.1f);
    // After the queue's quality drops to 0.1, the next read contains the 0.1 JPEG of the red
    // image. This shows the body is rebuilt on each read and takes the queue's current quality.
    EXPECT_NE(text(request->httpBody()).find(std::string(low.begin(), low.end())), std::string::npos);
}

// With ASCII as the charset, an é in either a value or a key gives no body and a Cocoa-domain
// error with code 517. Switching to Latin-1 encodes é as the single byte 0xE9.
TEST_F(TTURLRequestTest, TextTheCharsetCannotHoldFailsTheBodyWith517) {
    Ref<TTURLRequest> request = requestWith("POST");
    request->setCharsetForMultipart(platform::kASCIIStringEncoding);
    request->parameters().setObject("plain", "a");
    EXPECT_NE(text(request->httpBody()).find("plain"), std::string::npos);
    for (auto [key, value] :
         std::vector<std::pair<std::string, std::string>>{{"b", "caf\xC3\xA9"}, {"caf\xC3\xA9", "x"}}) {
        SCOPED_TRACE(key);
        // Clearing first means only the one field under test can cause the failure.
        request->parameters().removeAllObjects();
        request->parameters().setObject(value, key);
        Ref<platform::Error> error;
        EXPECT_FALSE(request->httpBody(&error));
        ASSERT_TRUE(error);
        EXPECT_EQ(error->domain(), platform::kCocoaErrorDomain);
        EXPECT_EQ(error->code(), 517);
    }
    // Latin-1 holds it, in its own bytes.
    request->setCharsetForMultipart(platform::kISOLatin1StringEncoding);
    EXPECT_NE(text(request->httpBody()).find("caf\xE9"), std::string::npos);
}

// Setting an existing key replaces its value but keeps its first position, so "z" stays ahead of
// "a" with value 3. Removing a missing key changes nothing.
TEST_F(TTURLRequestTest, ParametersKeepTheirFirstOrder) {
    TTURLRequestParameters p;
    p.setObject("1", "z");
    p.setObject("2", "a");
    p.setObject("3", "z");
    p.removeObjectForKey("missing");
    std::vector<std::string> keys;
    for (const auto& [key, value] : p)
        keys.push_back(key + "=" + std::get<std::string>(value));
    EXPECT_EQ(keys, (std::vector<std::string>{"z=3", "a=2"}));
}

// An image handed to a data response is refused without an error, and nothing is stored. Bytes are
// kept as given.
TEST_F(TTURLRequestTest, DataResponseKeepsBytesOnly) {
    Ref<TTURLRequest> request = TTURLRequest::requestWithURL(kURL, nullptr);
    Ref<TTURLDataResponse> response = platform::make<TTURLDataResponse>();
    EXPECT_FALSE(response->request(request.get(), nullptr, smallImage({1, 2, 3})));
    EXPECT_FALSE(response->data());
    EXPECT_FALSE(response->request(request.get(), nullptr, Bytes{'o', 'k'}));
    EXPECT_EQ(text(response->data()), "ok");
}

// A response marked as coming from the cache is decoded but not put into the shared cache. A fresh
// load is stored there under its URL as the same image object. A later load of that URL reuses the
// cached image even for bytes that are not an image.
TEST_F(TTURLRequestTest, ImageResponseDecodesReusesAndStoresUnlessFromTheCache) {
    TTURLCache* cache = TTURLCache::sharedCache();
    std::vector<uint8_t> png = fixtures::makePNG(4, 3, fixtures::solid({0, 255, 0}));
    Ref<TTURLRequest> request = TTURLRequest::requestWithURL("http://h/a.png", nullptr);

    Ref<TTURLImageResponse> fromCache = platform::make<TTURLImageResponse>();
    request->setRespondedFromCache(true);
    EXPECT_FALSE(fromCache->request(request.get(), nullptr, Bytes(png)));
    ASSERT_TRUE(fromCache->image());
    EXPECT_EQ(fromCache->image()->size().width, 4);
    EXPECT_FALSE(cache->imageForURL("http://h/a.png", false));

    request->setRespondedFromCache(false);
    Ref<TTURLImageResponse> loaded = platform::make<TTURLImageResponse>();
    EXPECT_FALSE(loaded->request(request.get(), nullptr, Bytes(png)));
    EXPECT_EQ(cache->imageForURL("http://h/a.png", false).get(), loaded->image());
    // The image already in memory is reused, whatever the bytes.
    Ref<TTURLImageResponse> again = platform::make<TTURLImageResponse>();
    EXPECT_FALSE(again->request(request.get(), nullptr, Bytes{'x'}));
    EXPECT_EQ(again->image(), loaded->image());

    Ref<TTURLImageResponse> broken = platform::make<TTURLImageResponse>();
    Ref<TTURLRequest> other = TTURLRequest::requestWithURL("http://h/b.png", nullptr);
    // Bytes that do not decode, for a URL with nothing cached, give error 101 in the toolkit
    // domain and leave no image.
    Ref<platform::Error> error = broken->request(other.get(), nullptr, Bytes{'n', 'o'});
    ASSERT_TRUE(error);
    EXPECT_EQ(error->domain(), kTTErrorDomain);
    EXPECT_EQ(error->code(), 101);
    EXPECT_FALSE(broken->image());
    // Neither image nor bytes: accepted, nothing kept.
    EXPECT_FALSE(broken->request(other.get(), nullptr, std::monostate{}));
    EXPECT_FALSE(broken->image());
}

} // namespace tt_url_request_test
