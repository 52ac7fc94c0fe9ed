// Addresses in the application store: a search for applications and a developer's page. The helpers
// only build addresses; the hosts are settings whose defaults lead nowhere (".invalid"), so a program
// that wants working links sets them. Main thread only.
#pragma once

#include <string>

class AppStoreHelper {
public:
    AppStoreHelper() = delete;

    // The search address: the search host's search path, the fixed query, then the term and the media.
    // The term is percent-escaped as UTF-8 (everything but letters, digits and "-._~"), so no character
    // of it can end the term or start another parameter.
    static std::string getAppStoreURLforSearchTerm(const std::string& term);
    // The web host's page of the artist with that identifier.
    static std::string getAppDeveloperiTunesURL(const std::string& artistIdentifier);

    // Settings: scheme and host, no trailing slash.
    static const std::string& searchHost();
    static void setSearchHost(std::string host);
    static const std::string& webHost();
    static void setWebHost(std::string host);
    // The defaults again (tests).
    static void resetHosts();

    static constexpr const char* kDefaultSearchHost = "https://search.store.invalid";
    static constexpr const char* kDefaultWebHost = "https://store.invalid";
};
