/*
 * Keeps the process-wide host map and the trusted certificate text behind one mutex. HostMap
 * stores and looks up keys lower-cased, so names match in any case. snapshotSettings copies
 * everything under that same lock into the form transfers use: curl connect-to entries plus the
 * mapped names. A transfer thus works from a consistent copy while the map goes on changing.
 */
#include "platform/net/NetworkSettings.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>

#include "platform/net/NetworkSettingsInternal.h"

namespace platform {

namespace {

// mutex guards both hosts and trustedPEM.
struct Settings {
    std::mutex mutex;
    std::map<std::string, int> hosts; // lower-cased "name" or "name:port"
    std::string trustedPEM;
};

Settings& settings() {
    static Settings* s = new Settings(); // leaked: transfers may read it during exit
    return *s;
}

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace

// Setting a key again replaces its port.
void HostMap::set(const std::string& nameAndPort, int loopbackPort) {
    std::lock_guard<std::mutex> lock(settings().mutex);
    settings().hosts[lower(nameAndPort)] = loopbackPort;
}

void HostMap::remove(const std::string& nameAndPort) {
    std::lock_guard<std::mutex> lock(settings().mutex);
    settings().hosts.erase(lower(nameAndPort));
}

void HostMap::clear() {
    std::lock_guard<std::mutex> lock(settings().mutex);
    settings().hosts.clear();
}

// A "name:port" entry wins over the bare "name": with "api.test:443" to 8443 and "api.test" to
// 9000, port 443 gives 8443, port 80 gives 9000, and other hosts give none.
std::optional<int> HostMap::lookup(const std::string& host, int port) {
    std::lock_guard<std::mutex> lock(settings().mutex);
    std::string name = lower(host);
    auto it = settings().hosts.find(name + ":" + std::to_string(port));
    if (it == settings().hosts.end()) it = settings().hosts.find(name);
    if (it == settings().hosts.end()) return std::nullopt;
    return it->second;
}

// "api.test" is true for the keys "api.test" and "api.test:443", but not for "api.testing", whose
// byte after the name is 'i'.
bool HostMap::mapsName(const std::string& host) {
    std::lock_guard<std::mutex> lock(settings().mutex);
    std::string name = lower(host);
    auto it = settings().hosts.lower_bound(name);
    // Entries for a name are "name" and "name:port", adjacent in the map's order.
    for (; it != settings().hosts.end() && it->first.compare(0, name.size(), name) == 0; ++it)
        if (it->first.size() == name.size() || it->first[name.size()] == ':') return true;
    return false;
}

// Replaces the earlier text; transfers see it from their next snapshot on.
void setTestTrustedCertificates(const std::string& pem) {
    std::lock_guard<std::mutex> lock(settings().mutex);
    settings().trustedPEM = pem;
}

namespace net_detail {

SettingsSnapshot snapshotSettings() {
    std::lock_guard<std::mutex> lock(settings().mutex);
    SettingsSnapshot snapshot;
    snapshot.trustedPEM = settings().trustedPEM;
    std::vector<std::string> withPort, anyPort;
    for (const auto& [key, port] : settings().hosts) {
        // A key counts as having a port only when the text after its last ':' is non-empty and all
        // digits, so "a:b" is treated as a bare name.
        auto colon = key.rfind(':');
        bool hasPort = colon != std::string::npos && colon + 1 < key.size() &&
                       std::all_of(key.begin() + static_cast<long>(colon) + 1, key.end(),
                                   [](unsigned char c) { return std::isdigit(c); });
        std::string name = hasPort ? key.substr(0, colon) : key;
        std::string fromPort = hasPort ? key.substr(colon + 1) : "";
        // curl takes the first matching entry: names with a port come before names without one.
        (hasPort ? withPort : anyPort)
            .push_back(name + ":" + fromPort + ":127.0.0.1:" + std::to_string(port));
        // One name per key, so a name mapped for several ports appears more than once.
        snapshot.mappedNames.push_back(name);
    }
    // The entries with ports go first, followed by the entries without ones.
    snapshot.connectTo = std::move(withPort);
    snapshot.connectTo.insert(snapshot.connectTo.end(), anyPort.begin(), anyPort.end());
    return snapshot;
}

} // namespace net_detail

} // namespace platform
