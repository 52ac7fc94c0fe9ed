#include "QuibExtensions/ClassesFreeSourceCode/AppStoreHelper.h"

namespace {

struct Hosts {
    std::string search = AppStoreHelper::kDefaultSearchHost;
    std::string web = AppStoreHelper::kDefaultWebHost;
};

Hosts& hosts() {
    static Hosts h;
    return h;
}

std::string percentEscaped(const std::string& text) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                          c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

} // namespace

std::string AppStoreHelper::getAppStoreURLforSearchTerm(const std::string& term) {
    std::string base = hosts().search + "/WebObjects/MZSearch.woa/wa/search?";
    return base + "WOURLEncoding=ISO8859_1&lang=1&output=lm&country=US" + "&term=" + percentEscaped(term) +
           "&media=software";
}

std::string AppStoreHelper::getAppDeveloperiTunesURL(const std::string& artistIdentifier) {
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
