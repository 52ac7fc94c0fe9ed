/*
 * Checks parsing of Set-Cookie header fields against the URL that sent them, storage in the shared
 * CookieStorage, matching back to URLs by domain, path, scheme and expiry, and clearing. The
 * fixture pins the manual clock's wall time so expiry dates come out fixed. It purges the shared
 * store before and after each test so no cookie carries into the next. Each refused field is
 * expected to write exactly one log line, which LogCapture gathers.
 */
#include "platform/net/CookieStorage.h"

#include <gtest/gtest.h>

#include "platform/foundation/Log.h"
#include "tests/support/ManualClockFixture.h"

namespace cookie_storage_test {

using namespace platform;

class CookieStorageTest : public ManualClockFixture {
protected:
    void SetUp() override {
        ManualClockFixture::SetUp();
        // Max-Age is counted from this wall time: Max-Age=60 in the table gives 1'700'000'000 + 60
        // = 1'700'000'060.
        clock.setWallTime(1'700'000'000);
        CookieStorage::purgeSharedCookieStorage();
    }
    void TearDown() override {
        CookieStorage::purgeSharedCookieStorage();
        ManualClockFixture::TearDown();
    }
    static Ref<URL> url(const char* text) { return URL::make(text); }
    // Names are joined by single spaces with none in front, so an empty list gives "", which is
    // what a URL with no match expects.
    static std::string names(const std::vector<Ref<Cookie>>& cookies) {
        std::string out;
        for (const Ref<Cookie>& c : cookies)
            out += (out.empty() ? "" : " ") + c->name();
        return out;
    }
};

TEST_F(CookieStorageTest, SetCookieFieldsAreReadOrRefused) {
    Ref<URL> from = url("http://www.site.test/a/b/page");
    // Without a Path attribute, or with one that does not start with '/', the table expects
    // "/a/b", the page's path up to its last slash. A Domain is expected lowercased and given a
    // leading dot. When both Max-Age and Expires appear, Max-Age is expected to win.
    struct Case {
        std::string field;
        const char *domain, *path;
        double expires; // 0: session; -1: refused
        bool secure;
    } cases[] = {
        {"sid=abc", "www.site.test", "/a/b", 0, false},
        {" sid = a=b ; Path=/x; Secure; HttpOnly", "www.site.test", "/x", 0, true},
        {"sid=1; Domain=.site.test", ".site.test", "/a/b", 0, false},
        {"sid=1; domain=SITE.test; path=relative", ".site.test", "/a/b", 0, false},
        {"sid=1; Max-Age=60; Expires=Wed, 09 Jun 2021 10:18:14 GMT", "www.site.test", "/a/b", 1'700'000'060,
         false},
        {"sid=1; Expires=Wed, 09 Jun 2021 10:18:14 GMT", "www.site.test", "/a/b", 1623233894, false},
        {"sid=1; expires=Sunday, 06-Nov-94 08:49:37 GMT", "www.site.test", "/a/b", 784111777, false},
        {"sid=", "www.site.test", "/a/b", 0, false},
        {"no-pair", "", "", -1, false},
        {"=v", "", "", -1, false},
        {"sid=1; Domain=other.test", "", "", -1, false},
        {"sid=1; Domain=ww.site.test", "", "", -1, false},
        {"sid=1; Expires=someday", "", "", -1, false},
        {"sid=1; Max-Age=ten", "", "", -1, false},
        {"sid=a\x01z", "", "", -1, false},
        {"sid=" + std::string(4100, 'x'), "", "", -1, false},
    };
    for (const Case& c : cases) {
        // Only the first 60 characters go in the trace, because the last field is over 4100
        // characters long.
        SCOPED_TRACE(c.field.substr(0, 60));
        // A fresh capture per case makes the one-line count belong to that case alone.
        LogCapture log;
        Ref<Cookie> cookie = Cookie::fromSetCookie(c.field, *from);
        if (c.expires < 0) {
            EXPECT_FALSE(cookie);
            EXPECT_EQ(log.lines().size(), 1u);
            continue;
        }
        EXPECT_TRUE(log.lines().empty());
        ASSERT_TRUE(cookie);
        EXPECT_EQ(cookie->name(), "sid");
        EXPECT_EQ(cookie->domain(), c.domain);
        EXPECT_EQ(cookie->path(), c.path);
        EXPECT_EQ(cookie->isSessionOnly(), c.expires == 0);
        // expiresDate is read only when a date is expected, since session cookies have none.
        if (c.expires > 0) {
            EXPECT_EQ(*cookie->expiresDate(), c.expires);
        }
        EXPECT_EQ(cookie->isSecure(), c.secure);
    }
    // Spaces around the name and the value are trimmed, and everything after the first '=' up to
    // the ';' is kept, so the value is "a=b".
    EXPECT_EQ(Cookie::fromSetCookie(" sid = a=b ; Path=/x", *from)->value(), "a=b");
}

TEST_F(CookieStorageTest, CookiesMatchDomainPathSchemeAndExpiry) {
    CookieStorage* store = CookieStorage::sharedCookieStorage();
    // A leading dot lets this cookie match site.test and any host under it. The cookies without a
    // dot match only their exact host.
    store->setCookie(Cookie::make("test_cookie", "1", ".site.test", "/").get());
    store->setCookie(Cookie::make("host", "h", "www.site.test", "/").get());
    store->setCookie(Cookie::make("deep", "d", "www.site.test", "/app/").get());
    // The trailing argument marks the cookie secure, so only the https case expects it.
    store->setCookie(Cookie::make("secure", "s", "www.site.test", "/", std::nullopt, true).get());
    store->setCookie(Cookie::make("soon", "x", "www.site.test", "/", 1'700'000'010.0).get());

    struct Case {
        const char *url, *names;
    } cases[] = {
        {"http://www.site.test/app/page", "deep test_cookie host soon"},
        {"https://www.site.test/", "test_cookie host secure soon"},
        {"http://site.test/", "test_cookie"},
        {"http://m.www.site.test/", "test_cookie"},
        {"http://othersite.test/", ""},
        {"http://www.site.test/application", "test_cookie host soon"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(names(store->cookiesForURL(*url(c.url))), c.names);
    }
    EXPECT_EQ(store->cookieHeaderForURL(*url("http://www.site.test/app/")),
              "deep=d; test_cookie=1; host=h; soon=x");

    // At exactly its expiry time "soon" no longer matches, so an expiry equal to now counts as
    // expired.
    clock.setWallTime(1'700'000'010);
    EXPECT_EQ(names(store->cookiesForURL(*url("http://www.site.test/"))), "test_cookie host");

    // Replacing keeps one cookie per name, domain and path; an expired one only removes.
    store->setCookie(Cookie::make("host", "h2", "www.site.test", "/").get());
    EXPECT_EQ(store->cookieHeaderForURL(*url("http://www.site.test/")), "test_cookie=1; host=h2");
    // An expiry of 1.0 is long past, so this set removes "host" and stores nothing new.
    store->setCookie(Cookie::make("host", "", "www.site.test", "/", 1.0).get());
    // Only the dotted test_cookie matches x.site.test, so deleting what it lists leaves "deep".
    for (const Ref<Cookie>& c : store->cookiesForURL(*url("http://x.site.test/")))
        store->deleteCookie(c.get());
    EXPECT_EQ(store->cookieHeaderForURL(*url("http://www.site.test/app/")), "deep=d");
}

TEST_F(CookieStorageTest, AnswersSetTheirCookies) {
    CookieStorage* store = CookieStorage::sharedCookieStorage();
    LogCapture log;
    // "set-cookie" in lowercase is still taken, so header names match case-insensitively. "b" is
    // refused for its foreign domain, and "c" with Max-Age=0 expires at once.
    store->setCookiesFromHeaders({{"Content-Type", "text/html"},
                                  {"set-cookie", "a=1"},
                                  {"Set-Cookie", "b=2; Domain=evil.test"},
                                  {"Set-Cookie", "c=3; Max-Age=0"}},
                                 *url("http://h.test/"));
    EXPECT_EQ(store->cookieHeaderForURL(*url("http://h.test/")), "a=1");
    EXPECT_TRUE(log.contains("domain does not match"));
    CookieStorage::purgeSharedCookieStorage();
    EXPECT_TRUE(CookieStorage::sharedCookieStorage()->cookies().empty());
}

} // namespace cookie_storage_test
