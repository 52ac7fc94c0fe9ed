// Where the Facebook client talks to: the REST endpoint, the video upload endpoint and the login site's
// root. Settings, https (the calls carry session keys and secrets); the program sets them from its
// configuration and tests point them at loopback servers. Until set they name hosts under the reserved
// "invalid" domain, which the network layer refuses at once as host not found without asking a resolver:
// nothing leaves the machine, and requests and pages fail as they do offline. The error domain of REST
// error answers is the REST endpoint's host. Any thread may read them; set them before any request starts.
#pragma once

#include <string>

struct FBEndpoints {
    std::string restURL = "https://rest.facebook.invalid/restserver.php";
    std::string secureRestURL = "https://rest.facebook.invalid/restserver.php";
    std::string videoURL = "https://video.facebook.invalid/restserver.php";
    std::string siteURL = "https://site.facebook.invalid/";

    static FBEndpoints current();
    static void set(FBEndpoints endpoints);
    // Back to the defaults (tests).
    static void reset();
    // The REST endpoint's host name.
    static std::string errorDomain();
};
