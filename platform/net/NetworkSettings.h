// Process-wide network settings: the host map and the test certificate authority. Any thread may read or
// change them; a transfer takes a snapshot when it starts.
#pragma once

#include <optional>
#include <string>

namespace platform {

// Sends a host name to a loopback server: "name" (any port) or "name:port" (that port only) is connected
// at 127.0.0.1:loopbackPort, while the request keeps its own host name (Host header, TLS name). Settings
// and tests reach loopback servers by name this way; mapped hosts never go through a proxy.
class HostMap {
public:
    static void set(const std::string& nameAndPort, int loopbackPort);
    static void remove(const std::string& nameAndPort);
    // Removes every entry (tests).
    static void clear();
    // The loopback port for this host and port: "name:port" first, then "name". Names ignore letter case.
    static std::optional<int> lookup(const std::string& host, int port);
    // Whether some entry sends this name (on any port) to a loopback server.
    static bool mapsName(const std::string& host);
};

// Extra certificate authorities (PEM) trusted for HTTPS, replacing the system's store; empty restores the
// system's store. For tests only: production code never calls it, and verification itself cannot be
// switched off.
void setTestTrustedCertificates(const std::string& pem);

} // namespace platform
