// Where the Facebook client talks to: the REST endpoint, the video upload endpoint and the login site's
// root. Settings with https defaults (the calls carry session keys and secrets); tests point them at
// loopback servers. The error domain of REST error answers is the REST endpoint's host. Any thread may read
// them; set them before any request starts.
#pragma once

#include <string>

struct FBEndpoints {
    std::string restURL = "https://api.facebook.com/restserver.php";
    std::string secureRestURL = "https://api.facebook.com/restserver.php";
    std::string videoURL = "https://api-video.facebook.com/restserver.php";
    std::string siteURL = "https://www.facebook.com/";

    static FBEndpoints current();
    static void set(FBEndpoints endpoints);
    // Back to the defaults (tests).
    static void reset();
    // The REST endpoint's host name.
    static std::string errorDomain();
};
