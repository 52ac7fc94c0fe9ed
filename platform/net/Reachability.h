// Reachability of a host or an IPv4 address: the platform's flag bits, read on demand, and changes
// reported on the main run loop.
//
// The flags come from a source: on Linux, a connected UDP socket (a route lookup that sends nothing),
// the interfaces' addresses and netmasks, the resolver and netlink change messages; in tests, a fake whose
// flags are set by hand. Nothing here sends a packet.
//
// Threads: `getFlags` may be called from any thread; the notifier and its callbacks belong to the main
// thread. Errors: flags that cannot be read answer false (callers treat that as "not reachable").
#pragma once

#include <netinet/in.h>

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "platform/foundation/Object.h"

namespace platform {

enum ReachabilityFlag : std::uint32_t {
    kReachabilityFlagTransientConnection = 1u << 0,
    kReachabilityFlagReachable = 1u << 1,
    kReachabilityFlagConnectionRequired = 1u << 2,
    kReachabilityFlagConnectionOnTraffic = 1u << 3,
    kReachabilityFlagInterventionRequired = 1u << 4,
    kReachabilityFlagConnectionOnDemand = 1u << 5,
    kReachabilityFlagIsLocalAddress = 1u << 16,
    kReachabilityFlagIsDirect = 1u << 17,
    kReachabilityFlagIsWWAN = 1u << 18,
};

// Where flags come from. One source is installed per process (the Linux one unless a test installs
// another). Any thread may ask for flags.
class ReachabilitySource : public Object {
public:
    // `host` has no ":port". Answers false when the flags cannot be read.
    virtual bool flagsForHost(const std::string& host, std::uint32_t* flags) = 0;
    virtual bool flagsForAddress(const in_addr& address, std::uint32_t* flags) = 0;
    // The first notifier started and the last one stopped (main thread). While watching, the source calls
    // `changed()` whenever flags may have moved.
    virtual void startWatching() {}
    virtual void stopWatching() {}

    // The installed source, made on first use.
    static ReachabilitySource* current();
    // Installs `source` (null: the Linux source again, made on next use). Tests reset with null.
    static void install(Ref<ReachabilitySource> source);
    // Any thread: makes every running notifier read its flags again on the main loop.
    static void changed();
};

// The Linux source.
class LinuxReachabilitySource : public ReachabilitySource {
public:
    LinuxReachabilitySource();
    ~LinuxReachabilitySource() override;
    bool flagsForHost(const std::string& host, std::uint32_t* flags) override;
    bool flagsForAddress(const in_addr& address, std::uint32_t* flags) override;
    void startWatching() override;
    void stopWatching() override;

private:
    struct Watcher;
    Watcher* watcher_ = nullptr;
};

// A source for tests: every host and address answers the flags set for it (0 until set).
class FakeReachabilitySource : public ReachabilitySource {
public:
    bool flagsForHost(const std::string& host, std::uint32_t* flags) override;
    bool flagsForAddress(const in_addr& address, std::uint32_t* flags) override;
    // Each setter reports a change (notifiers see it on the next pass of the main loop).
    void setHostFlags(const std::string& host, std::uint32_t flags);
    void setAddressFlags(const std::string& dottedAddress, std::uint32_t flags);
    // While false, no flags can be read.
    void setReadable(bool readable);

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::uint32_t> hosts_;
    std::map<std::uint32_t, std::uint32_t> addresses_;
    bool readable_ = true;
};

// One watched host or address.
class ReachabilityTarget : public Object {
public:
    // "name" or "name:port" (the port is ignored); null for an empty name.
    static Ref<ReachabilityTarget> withHostName(const std::string& name);
    // Null unless the address is AF_INET.
    static Ref<ReachabilityTarget> withAddress(const sockaddr_in& address);
    ~ReachabilityTarget() override;

    bool getFlags(std::uint32_t* flags) const;
    // Main thread. Calls `callback` on the main loop each time the flags read differ from those last
    // seen (flags that cannot be read count as 0). Answers false for an empty callback. A target whose
    // notifier runs is released on the main thread.
    bool startNotifier(std::function<void(ReachabilityTarget*, std::uint32_t)> callback);
    void stopNotifier();

    const std::string& hostName() const { return host_; }

private:
    ReachabilityTarget() = default;
    friend class ReachabilitySource;
    static void recheckAll();
    void unwatch();

    std::string host_;
    bool isAddress_ = false;
    in_addr address_{};
    std::function<void(ReachabilityTarget*, std::uint32_t)> callback_;
    std::uint32_t lastFlags_ = 0;
};

} // namespace platform
