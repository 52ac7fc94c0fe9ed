// Where the Twitter client talks to and how it names itself, in one place: the program sets the endpoints
// from its configuration, tests point them at a loopback fake. Until set the endpoints name hosts under the
// reserved "invalid" domain, which the network layer refuses at once as host not found without asking a
// resolver: nothing leaves the machine. An engine reads them when it is made. Main thread.
#pragma once

#include <string>

struct TwitterSettings {
    std::string APIDomain = "api.twitter.invalid/1";
    std::string searchDomain = "search.twitter.invalid";
    std::string clientURL = "http://parkdash.example/";
    // Sign-in endpoints; https, since the token answers carry secrets.
    std::string requestTokenURL = "https://api.twitter.invalid/oauth/request_token";
    std::string accessTokenURL = "https://api.twitter.invalid/oauth/access_token";
    std::string authorizeURL = "https://api.twitter.invalid/oauth/authorize";

    // The settings in force; `reset` restores the defaults (tests).
    static TwitterSettings& current();
    static void reset();
};
