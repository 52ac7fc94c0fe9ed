/*
 * Answers reachability flags for hosts and IPv4 addresses through one process-wide source that can
 * be swapped, and reports changes to watched targets on the main run loop. The Linux source
 * resolves a name and asks the kernel for a route by connecting a UDP socket. It then compares the
 * target with each interface's address and netmask. While any notifier runs, a background thread
 * listens on a netlink socket and calls changed() for each message it receives. changed() posts
 * recheckAll to the main loop, which reads each watched target's flags again and calls its
 * callback only when they differ from the last ones. The first target added to the watching list
 * starts the source's watcher, and removing the last one stops it.
 */
#include "platform/net/Reachability.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <thread>
#include <vector>

#include "platform/foundation/Exception.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SharedInstance.h"
#include "platform/net/NetworkSettings.h"

namespace platform {

namespace {

// Holds the installed source. current() fills it with a Linux source when it is empty, while
// unwatch uses existing() so that stopping the last notifier never creates one.
SharedInstance<ReachabilitySource> sourceSlot;

// Targets with a running notifier (main thread only).
std::vector<ReachabilityTarget*>& watching() {
    // A target is in this list exactly while its callback_ is set: startNotifier pushes it once,
    // and unwatch, reached from stopNotifier or the destructor, removes it.
    static std::vector<ReachabilityTarget*> targets;
    return targets;
}

std::string lower(std::string text) {
    // Casting through unsigned char keeps tolower defined for bytes above 127.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// "name:port" -> "name"; an IPv6 literal (more than one colon) is left alone.
std::string stripPort(const std::string& name) {
    auto colon = name.find(':');
    // For example "host:8080" becomes "host", while "::1" keeps its text because a second colon is
    // found.
    if (colon == std::string::npos || name.find(':', colon + 1) != std::string::npos) return name;
    return name.substr(0, colon);
}

in_addr loopbackAddress() {
    in_addr a{};
    // htonl turns the host-order constant into the network order that s_addr holds.
    a.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

} // namespace

ReachabilitySource* ReachabilitySource::current() {
    // The factory runs only when the slot is empty, either on first use or after install(null) has
    // emptied it.
    return sourceSlot.get([] { return Ref<ReachabilitySource>(make<LinuxReachabilitySource>()); });
}

// The old source stops watching before the new one starts, so two watchers never overlap. A null
// source leaves the slot empty, so current() builds a fresh Linux source. While notifiers run,
// changed() makes them compare against the new source's flags right away.
void ReachabilitySource::install(Ref<ReachabilitySource> source) {
    bool watched = !watching().empty();
    Ref<ReachabilitySource> old = sourceSlot.take();
    if (old && watched) old->stopWatching();
    if (source) sourceSlot.install(source);
    if (watched) {
        current()->startWatching();
        changed();
    }
}

void ReachabilitySource::changed() {
    // Any thread may call this. The work is posted, so recheckAll and every callback run on the
    // main thread, on a later pass of its loop.
    RunLoop::main().perform([] { ReachabilityTarget::recheckAll(); });
}

// Linux -----------------------------------------------------------------------------------------------

struct LinuxReachabilitySource::Watcher {
    // netlink is the route-change socket. wake is a pipe: once its read end turns readable, the
    // thread returns.
    int netlink = -1, wake[2] = {-1, -1};
    std::thread thread;
};

LinuxReachabilitySource::LinuxReachabilitySource() = default;

LinuxReachabilitySource::~LinuxReachabilitySource() {
    // Joins any running watcher, so its thread and descriptors never outlive the source.
    stopWatching();
}

bool LinuxReachabilitySource::flagsForHost(const std::string& host, std::uint32_t* flags) {
    std::string name = lower(host);
    if (HostMap::mapsName(name) || name == "localhost") return flagsForAddress(loopbackAddress(), flags);
    in_addr literal{};
    if (inet_pton(AF_INET, name.c_str(), &literal) == 1) return flagsForAddress(literal, flags);
    // size() > 8 requires at least one character before the 8 characters of ".invalid".
    if (name.empty() || name == "invalid" || (name.size() > 8 && name.ends_with(".invalid"))) {
        *flags = 0;
        return true;
    }
    addrinfo hints{};
    hints.ai_family = AF_INET;
    // SOCK_DGRAM gives one entry per address rather than one per socket type.
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(name.c_str(), nullptr, &hints, &found) != 0 || !found) {
        // A name that does not resolve cannot be reached.
        *flags = 0;
        return true;
    }
    // The address is copied out before freeaddrinfo releases the list it points into.
    in_addr address = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr;
    freeaddrinfo(found);
    return flagsForAddress(address, flags);
}

// Answers false only when no socket can be made. An address with no route answers true with flags
// 0.
bool LinuxReachabilitySource::flagsForAddress(const in_addr& address, std::uint32_t* flags) {
    // The all-zero address stands for "any internet route": ask for the route to a documentation address
    // (TEST-NET-1), which only a default route covers.
    in_addr probe = address;
    if (address.s_addr == INADDR_ANY) inet_pton(AF_INET, "192.0.2.1", &probe);

    int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(9);
    to.sin_addr = probe;
    // Connecting a UDP socket only looks up the route; nothing is sent.
    bool routed = connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0;
    close(fd);
    *flags = 0;
    // Having no route is a valid answer: the flags stay 0 and the call still succeeds.
    if (!routed) return true;
    *flags |= kReachabilityFlagReachable;
    // The any-address probe stops at Reachable, since the probe address says nothing about being
    // local or direct.
    if (address.s_addr == INADDR_ANY) return true;

    std::uint32_t target = ntohl(address.s_addr);
    if ((target >> 24) == 127) *flags |= kReachabilityFlagIsDirect | kReachabilityFlagIsLocalAddress;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) == 0) {
        for (ifaddrs* i = list; i; i = i->ifa_next) {
            if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET || !i->ifa_netmask) continue;
            std::uint32_t own = ntohl(reinterpret_cast<sockaddr_in*>(i->ifa_addr)->sin_addr.s_addr);
            std::uint32_t mask = ntohl(reinterpret_cast<sockaddr_in*>(i->ifa_netmask)->sin_addr.s_addr);
            if (own == target) *flags |= kReachabilityFlagIsLocalAddress | kReachabilityFlagIsDirect;
            if ((own & mask) == (target & mask)) *flags |= kReachabilityFlagIsDirect;
        }
        freeifaddrs(list);
    }
    return true;
}

void LinuxReachabilitySource::startWatching() {
    // A second call while a watcher exists does nothing. Any failure leaves watcher_ null: flags
    // are still read on demand, but no changes are reported.
    if (watcher_) return;
    int nl = socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE);
    if (nl < 0) return; // no change messages: the flags are still read on demand
    sockaddr_nl local{};
    local.nl_family = AF_NETLINK;
    // Subscribes to link, IPv4 address and IPv4 route changes, which are the inputs
    // flagsForAddress reads.
    local.nl_groups = RTMGRP_LINK | RTMGRP_IPV4_IFADDR | RTMGRP_IPV4_ROUTE;
    auto* w = new Watcher();
    if (bind(nl, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 || pipe2(w->wake, O_CLOEXEC) != 0) {
        close(nl);
        delete w;
        return;
    }
    w->netlink = nl;
    // The thread captures the descriptors by value rather than the Watcher. It never parses
    // messages: each readable netlink message triggers one call to the static changed(). The
    // thread leaves once the wake pipe turns readable, either from a written byte or from its
    // write end being closed.
    w->thread = std::thread([nl, wake = w->wake[0]] {
        pollfd fds[2] = {{nl, POLLIN, 0}, {wake, POLLIN, 0}};
        char buffer[8192];
        for (;;) {
            if (poll(fds, 2, -1) < 0) continue;
            if (fds[1].revents) return;
            if (fds[0].revents && recv(nl, buffer, sizeof buffer, 0) > 0) ReachabilitySource::changed();
        }
    });
    watcher_ = w;
}

// Wakes the thread, joins it, and only then closes the descriptors it polls.
void LinuxReachabilitySource::stopWatching() {
    if (!watcher_) return;
    char byte = 0;
    if (write(watcher_->wake[1], &byte, 1) < 0) {
        // The pipe is ours and empty; a failed write would leave the thread running, so close instead.
        close(watcher_->wake[1]);
        watcher_->wake[1] = -1;
    }
    watcher_->thread.join();
    close(watcher_->netlink);
    close(watcher_->wake[0]);
    if (watcher_->wake[1] >= 0) close(watcher_->wake[1]);
    delete watcher_;
    watcher_ = nullptr;
}

// Fake ------------------------------------------------------------------------------------------------

bool FakeReachabilitySource::flagsForHost(const std::string& host, std::uint32_t* flags) {
    // Names are lowered both when stored and when looked up, so case never matters. An unknown
    // host answers true with 0, while setReadable(false) makes every read answer false.
    std::lock_guard<std::mutex> lock(mutex_);
    if (!readable_) return false;
    auto it = hosts_.find(lower(host));
    *flags = it == hosts_.end() ? 0 : it->second;
    return true;
}

bool FakeReachabilitySource::flagsForAddress(const in_addr& address, std::uint32_t* flags) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!readable_) return false;
    auto it = addresses_.find(address.s_addr);
    *flags = it == addresses_.end() ? 0 : it->second;
    return true;
}

void FakeReachabilitySource::setHostFlags(const std::string& host, std::uint32_t flags) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The lock covers only the map write; changed() is called after it is released.
        hosts_[lower(host)] = flags;
    }
    changed();
}

void FakeReachabilitySource::setAddressFlags(const std::string& dottedAddress, std::uint32_t flags) {
    in_addr a{};
    PLATFORM_ASSERT(inet_pton(AF_INET, dottedAddress.c_str(), &a) == 1, "Not an IPv4 address: %s",
                    dottedAddress.c_str());
    {
        std::lock_guard<std::mutex> lock(mutex_);
        addresses_[a.s_addr] = flags;
    }
    changed();
}

void FakeReachabilitySource::setReadable(bool readable) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        readable_ = readable;
    }
    changed();
}

// Targets ---------------------------------------------------------------------------------------------

Ref<ReachabilityTarget> ReachabilityTarget::withHostName(const std::string& name) {
    // The port is dropped before the empty check, so ":80" also yields null.
    std::string host = stripPort(name);
    if (host.empty()) return nullptr;
    Ref<ReachabilityTarget> t = adopt(new ReachabilityTarget());
    t->host_ = host;
    return t;
}

Ref<ReachabilityTarget> ReachabilityTarget::withAddress(const sockaddr_in& address) {
    if (address.sin_family != AF_INET) return nullptr;
    Ref<ReachabilityTarget> t = adopt(new ReachabilityTarget());
    t->isAddress_ = true;
    t->address_ = address.sin_addr;
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &address.sin_addr, text, sizeof text);
    // host_ keeps the dotted text for hostName(); lookups use address_ because isAddress_ is set.
    t->host_ = text;
    return t;
}

ReachabilityTarget::~ReachabilityTarget() {
    // No assertion here: a destructor must not throw. The notifier's owner releases it on the main thread.
    if (callback_) unwatch();
}

bool ReachabilityTarget::getFlags(std::uint32_t* flags) const {
    std::uint32_t read = 0;
    // Reads through whichever source is current at call time, so install() takes effect on the
    // next read. On failure *flags is 0 and the answer is false; flags may be null.
    ReachabilitySource* source = ReachabilitySource::current();
    bool ok = isAddress_ ? source->flagsForAddress(address_, &read) : source->flagsForHost(host_, &read);
    if (flags) *flags = ok ? read : 0;
    return ok;
}

bool ReachabilityTarget::startNotifier(std::function<void(ReachabilityTarget*, std::uint32_t)> callback) {
    PLATFORM_ASSERT(RunLoop::main().isCurrentThread(), "Reachability notifiers run on the main thread.");
    if (!callback) return false;
    bool wasRunning = static_cast<bool>(callback_);
    callback_ = std::move(callback);
    // Calling this again while running only replaces the callback and takes a new baseline, and
    // the target is pushed once. Because of the baseline read, the first callback comes after a
    // change, not for the starting state.
    getFlags(&lastFlags_);
    if (!wasRunning) {
        // The watcher starts just before the first target joins the list.
        if (watching().empty()) ReachabilitySource::current()->startWatching();
        watching().push_back(this);
    }
    return true;
}

void ReachabilityTarget::stopNotifier() {
    PLATFORM_ASSERT(RunLoop::main().isCurrentThread(), "Reachability notifiers run on the main thread.");
    if (callback_) unwatch();
}

void ReachabilityTarget::unwatch() {
    // Clearing callback_ first keeps recheckAll from calling it, even if this target is still in
    // that function's copied list.
    callback_ = nullptr;
    auto& list = watching();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    if (list.empty())
        if (ReachabilitySource* source = sourceSlot.existing()) source->stopWatching();
}

void ReachabilityTarget::recheckAll() {
    // A callback may stop notifiers or drop targets: work on held references.
    std::vector<Ref<ReachabilityTarget>> targets(watching().begin(), watching().end());
    for (const Ref<ReachabilityTarget>& t : targets) {
        // A target stopped by an earlier callback in this same pass has no callback and is
        // skipped.
        if (!t->callback_) continue;
        std::uint32_t flags = 0;
        t->getFlags(&flags);
        // Flags that cannot be read count as 0, so losing readability is reported only if the last
        // flags were nonzero.
        if (flags == t->lastFlags_) continue;
        t->lastFlags_ = flags;
        // The callback is copied before the call so that it survives if the callback stops or
        // replaces its own notifier.
        auto callback = t->callback_;
        callback(t.get(), flags);
    }
}

} // namespace platform
