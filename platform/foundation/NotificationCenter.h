// Named notifications, delivered synchronously to the observers registered for them.
//
// Threads: any thread may add or remove observers and post. A post calls the observers on the posting
// thread before it returns, one after another in registration order (the system posts on the main thread).
//
// Ownership: observers and sender filters are held weakly. An observer that died is never called; its
// registrations are dropped. A block registration is kept, with its block, until its token is removed.
// A notification keeps its sender (`object`) alive.
//
// Errors: a missing observer, selector or block is a programming error (assertion). An exception thrown by
// an observer leaves the post at once and reaches the poster; the observers after it are not called.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/foundation/Selector.h"
#include "platform/foundation/Value.h"

namespace platform {

class Notification : public Object {
public:
    static Ref<Notification> make(std::string name, Object* object = nullptr, Value userInfo = {});

    const std::string& name() const { return name_; }
    // The sender, or null.
    Object* object() const { return object_.get(); }
    // Usually a dictionary; null when the poster gave none.
    const Value& userInfo() const { return userInfo_; }

private:
    Notification() = default;
    std::string name_;
    Ref<Object> object_;
    Value userInfo_;
};

class NotificationCenter final : public Object {
public:
    // Made on first use; valid until `purgeDefaultCenter`.
    static NotificationCenter& defaultCenter();
    // Drops the default centre and its registrations; the next `defaultCenter` makes a new one (tests).
    static void purgeDefaultCenter();

    NotificationCenter();
    ~NotificationCenter() override;
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    // Calls `selector` on `observer` for every notification named `name` (empty: any name) whose sender is
    // `sender` (null: any sender). Registering twice means being called twice.
    void addObserver(Object* observer, Selector<Notification*> selector, std::string_view name,
                     Object* sender);
    // Calls `block` for the matching notifications. Answers the token that stands for the registration:
    // pass it to `removeObserver` to end it. The centre holds the token until then.
    Ref<Object> addObserverForName(std::string_view name, Object* sender,
                                   std::function<void(Notification*)> block);

    // Ends every registration of `observer` (or of a block token). Safe from an observer's destructor.
    void removeObserver(Object* observer);
    // Ends the registrations of `observer` for `name` (empty: every name) and `sender` (null: every sender).
    void removeObserver(Object* observer, std::string_view name, Object* sender);

    // Observers registered or removed by an observer during a post take effect at once: a removed one is
    // not called any more, an added one is first called by the next post.
    void postNotification(Notification* notification);
    void postNotificationName(std::string_view name, Object* sender);
    void postNotificationName(std::string_view name, Object* sender, Value userInfo);

    // Drops every registration (tests).
    void reset();

private:
    struct Entry;
    using Entries = std::vector<std::shared_ptr<Entry>>;
    void add(std::shared_ptr<Entry> entry);
    // Moves the entries matching `match` out of the list; the caller destroys them after unlocking.
    template <class Match> Entries extract(Match match);

    std::mutex mutex_;
    Entries entries_;
};

} // namespace platform
