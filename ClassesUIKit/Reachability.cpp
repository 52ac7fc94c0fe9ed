/*
 * Wraps a platform reachability target and reads its flags into a NetworkStatus. The factories
 * build the target from a host name or an IPv4 address and mark whether the local Wi-Fi rule
 * applies. startNotifer registers a callback that posts the change notification, and stopNotifer,
 * which the destructor also runs, ends it. Status queries read the flags afresh on each call.
 */
#include "ClassesUIKit/Reachability.h"

#include <arpa/inet.h>

#include "platform/foundation/NotificationCenter.h"

using platform::Ref;

namespace {

sockaddr_in ipv4(const char* dotted) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // Both literals passed in this file are valid dotted IPv4 text, and the result of inet_pton is
    // not checked.
    inet_pton(AF_INET, dotted, &address.sin_addr);
    return address;
}

} // namespace

Ref<Reachability> Reachability::withTarget(Ref<platform::ReachabilityTarget> target, bool localWiFi) {
    // A target the platform could not make yields null here, rather than a Reachability with
    // nothing to query.
    if (!target) return nullptr;
    Ref<Reachability> reachability = platform::make<Reachability>();
    reachability->reachabilityRef_ = std::move(target);
    reachability->localWiFiRef_ = localWiFi;
    return reachability;
}

Ref<Reachability> Reachability::reachabilityWithHostName(const std::string& hostName) {
    return withTarget(platform::ReachabilityTarget::withHostName(hostName), false);
}

Ref<Reachability> Reachability::reachabilityWithAddress(const sockaddr_in& hostAddress) {
    return withTarget(platform::ReachabilityTarget::withAddress(hostAddress), false);
}

Ref<Reachability> Reachability::reachabilityForInternetConnection() {
    return reachabilityWithAddress(ipv4("0.0.0.0"));
}

Ref<Reachability> Reachability::reachabilityForLocalWiFi() {
    return withTarget(platform::ReachabilityTarget::withAddress(ipv4("169.254.0.0")), true);
}

Reachability::~Reachability() {
    stopNotifer();
}

bool Reachability::startNotifer() {
    // The target is owned by this object and its notifier stops when this object goes, so the callback's
    // pointer never outlives it.
    notifying_ = reachabilityRef_->startNotifier([this](platform::ReachabilityTarget*, std::uint32_t) {
        platform::NotificationCenter::defaultCenter().postNotificationName(kReachabilityChangedNotification,
                                                                           this);
    });
    // False when the platform would not start the notifier, so a later stopNotifer does nothing.
    return notifying_;
}

void Reachability::stopNotifer() {
    // Only a running notifier is tied to the main thread: an object that never started one may go anywhere.
    if (!notifying_) return;
    notifying_ = false;
    reachabilityRef_->stopNotifier();
}

NetworkStatus Reachability::currentReachabilityStatus() const {
    std::uint32_t flags = 0;
    if (!reachabilityRef_->getFlags(&flags)) return NotReachable;
    return localWiFiRef_ ? localWiFiStatusForFlags(flags) : networkStatusForFlags(flags);
}

NetworkStatus Reachability::networkStatusForFlags(std::uint32_t flags) const {
    using namespace platform;
    if (!(flags & kReachabilityFlagReachable)) return NotReachable;
    // Checked before ConnectionRequired, so a cellular route is reported as WWAN even when a
    // connection must first be made.
    if (flags & kReachabilityFlagIsWWAN) return ReachableViaWWAN;
    if (!(flags & kReachabilityFlagConnectionRequired)) return ReachableViaWiFi;
    // A connection made on demand or by traffic counts, unless the user has to step in first.
    if ((flags & (kReachabilityFlagConnectionOnDemand | kReachabilityFlagConnectionOnTraffic)) &&
        !(flags & kReachabilityFlagInterventionRequired))
        return ReachableViaWiFi;
    // For example, Reachable plus ConnectionRequired, with neither the on-demand nor the
    // on-traffic flag set, ends here.
    return NotReachable;
}

NetworkStatus Reachability::localWiFiStatusForFlags(std::uint32_t flags) const {
    using namespace platform;
    const std::uint32_t wanted = kReachabilityFlagReachable | kReachabilityFlagIsDirect;
    // Both bits must be set, so Reachable without IsDirect answers NotReachable.
    return (flags & wanted) == wanted ? ReachableViaWiFi : NotReachable;
}

bool Reachability::connectionRequired() const {
    std::uint32_t flags = 0;
    return reachabilityRef_->getFlags(&flags) && (flags & platform::kReachabilityFlagConnectionRequired);
}
