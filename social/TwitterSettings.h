// Where the Twitter client talks to and how it names itself: defaults of the service, overridable in one
// place (tests point them at a loopback fake). Main thread.
#pragma once

#include <string>

struct TwitterSettings {
    std::string APIDomain = "api.twitter.com/1";
    std::string searchDomain = "search.twitter.com";
    std::string clientURL = "http://parkdash.example/";
    // Sign-in endpoints; https, since the token answers carry secrets.
    std::string requestTokenURL = "https://api.twitter.com/oauth/request_token";
    std::string accessTokenURL = "https://api.twitter.com/oauth/access_token";
    std::string authorizeURL = "https://api.twitter.com/oauth/authorize";

    // The settings in force; `reset` restores the defaults (tests).
    static TwitterSettings& current();
    static void reset();
};
