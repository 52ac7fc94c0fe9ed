/*
 * Keeps both hosts in one function-local static, so the defaults hold until a setter changes them
 * and resetHosts restores both together. Each address is built from the current host on every
 * call.
 */
#include "QuibExtensions/ClassesFreeSourceCode/AppStoreHelper.h"

#include "platform/foundation/PercentEncoding.h"

namespace {

struct Hosts {
    std::string search = AppStoreHelper::kDefaultSearchHost;
    std::string web = AppStoreHelper::kDefaultWebHost;
};

Hosts& hosts() {
    static Hosts h;
    return h;
}

} // namespace

std::string AppStoreHelper::getAppStoreURLforSearchTerm(const std::string& term) {
    // Only the term is escaped; the host and the fixed query are used as given.
    std::string base = hosts().search + "/WebObjects/MZSearch.woa/wa/search?";
    return base + "WOURLEncoding=ISO8859_1&lang=1&output=lm&country=US" +
           "&term=" + platform::percentEncode(term, platform::kURLUnreservedCharacters) + "&media=software";
}

std::string AppStoreHelper::getAppDeveloperiTunesURL(const std::string& artistIdentifier) {
    // The artist identifier is appended without escaping.
    return hosts().web + "/us/artist/" + artistIdentifier;
}

const std::string& AppStoreHelper::searchHost() {
    return hosts().search;
}

void AppStoreHelper::setSearchHost(std::string host) {
    hosts().search = std::move(host);
}

const std::string& AppStoreHelper::webHost() {
    return hosts().web;
}

void AppStoreHelper::setWebHost(std::string host) {
    hosts().web = std::move(host);
}

void AppStoreHelper::resetHosts() {
    hosts() = Hosts{};
}
