// Whether a host or an address can be reached, and how: the platform's reachability flags read into a
// status, and "kNetworkReachabilityChangedNotification" posted (with this object as sender) each time the
// flags of a watched target change.
//
// Threads: the status queries may be called from any thread; the notifier belongs to the main thread and
// posts on it. Errors: a target that cannot be made answers null; flags that cannot be read count as not
// reachable.
#pragma once

#include <netinet/in.h>

#include <cstdint>

#include "platform/foundation/Object.h"
#include "platform/net/Reachability.h"

enum NetworkStatus { NotReachable = 0, ReachableViaWiFi = 1, ReachableViaWWAN = 2 };

inline constexpr const char* kReachabilityChangedNotification = "kNetworkReachabilityChangedNotification";

class Reachability : public platform::Object {
public:
    // "name" or "name:port" (the port plays no part); null for a name that names no host.
    static platform::Ref<Reachability> reachabilityWithHostName(const std::string& hostName);
    // Null unless the address is IPv4.
    static platform::Ref<Reachability> reachabilityWithAddress(const sockaddr_in& hostAddress);
    // 0.0.0.0: any route to the internet.
    static platform::Ref<Reachability> reachabilityForInternetConnection();
    // The link-local network 169.254.0.0, read with the Wi-Fi rule.
    static platform::Ref<Reachability> reachabilityForLocalWiFi();
    ~Reachability() override;

    // Main thread. Answers whether the notifier runs.
    bool startNotifer();
    void stopNotifer();

    NetworkStatus currentReachabilityStatus() const;
    NetworkStatus networkStatusForFlags(std::uint32_t flags) const;
    NetworkStatus localWiFiStatusForFlags(std::uint32_t flags) const;
    // NO when the flags cannot be read.
    bool connectionRequired() const;

private:
    static platform::Ref<Reachability> withTarget(platform::Ref<platform::ReachabilityTarget> target,
                                                  bool localWiFi);

    bool localWiFiRef_ = false;
    bool notifying_ = false;
    platform::Ref<platform::ReachabilityTarget> reachabilityRef_;
};
