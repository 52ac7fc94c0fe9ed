/*
 * Keeps the registrations as shared Entry records in one list guarded by one mutex. An entry is
 * either a selector registration that holds its observer weakly or a block registration that owns
 * a token and a block. A post copies the matching entries under the lock and calls them after
 * unlocking, so observers may add or remove registrations meanwhile; removal sets an entry's
 * removed flag, and a post already running skips it. Entries leave the list only through extract,
 * and each caller declares the entries it gets back before its lock guard, so they are destroyed
 * after the mutex is released.
 */
#include "platform/foundation/NotificationCenter.h"

#include <atomic>

#include "platform/foundation/Exception.h"
#include "platform/foundation/SharedInstance.h"

namespace platform {

namespace {
// Stands for a block registration; holds nothing itself.
class ObserverToken : public Object {};
} // namespace

Ref<Notification> Notification::make(std::string name, Object* object, Value userInfo) {
    Ref<Notification> n = Ref<Notification>::adopt(new Notification());
    n->name_ = std::move(name);
    n->object_.reset(object);
    n->userInfo_ = std::move(userInfo);
    return n;
}

// Immutable once added, except `removed`.
struct NotificationCenter::Entry {
    // Set only for selector registrations; token and block are set only for block registrations.
    Weak<Object> observer; // selector registrations
    Selector<Notification*> selector;
    Ref<Object> token; // block registrations
    std::function<void(Notification*)> block;
    std::string name; // empty: any
    Weak<Object> sender;
    bool anySender = true;
    // Set under the centre's lock when the entry leaves the list; a post in progress skips it.
    std::atomic<bool> removed{false};

    const void* observerIdentity() const {
        // Block entries are known by their token's address, so removeObserver(token) finds them
        // the way it finds an observer.
        return token ? static_cast<const void*>(token.get()) : observer.identity();
    }
    // A block entry never counts as dead, because the entry itself holds the token.
    bool observerIsDead() const { return !token && !observer; }
    bool matches(const Notification* n) const {
        if (!name.empty() && name != n->name()) return false;
        // A dead sender matches nothing, not even a newer object at its address.
        return anySender || (n->object() && sender.get() == n->object());
    }
    // An empty name matches every name, and a null sender matches every sender; a given sender
    // matches only entries registered for that sender, never anySender entries.
    bool filterMatches(std::string_view otherName, Object* otherSender) const {
        if (!otherName.empty() && otherName != name) return false;
        return !otherSender || (!anySender && sender.identity() == otherSender);
    }
};

NotificationCenter& NotificationCenter::defaultCenter() {
    // A lasting slot: registrations must not outlive the objects they reach at exit.
    return *SharedInstance<NotificationCenter>::lasting().get();
}

void NotificationCenter::purgeDefaultCenter() {
    SharedInstance<NotificationCenter>::lasting().purge();
}

NotificationCenter::NotificationCenter() = default;
NotificationCenter::~NotificationCenter() = default;

template <class Match> NotificationCenter::Entries NotificationCenter::extract(Match match) {
    Entries out;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (match(**it)) {
            (*it)->removed = true;
            out.push_back(std::move(*it));
            // erase keeps the remaining entries in order, so delivery stays in registration order.
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
    return out;
}

void NotificationCenter::add(std::shared_ptr<Entry> entry) {
    Entries dead; // destroyed after the lock is released: a token's block may own anything
    std::lock_guard<std::mutex> lock(mutex_);
    // Keeps the list from growing with observers that died without removing themselves.
    dead = extract([](const Entry& e) { return e.observerIsDead(); });
    entries_.push_back(std::move(entry));
}

void NotificationCenter::addObserver(Object* observer, Selector<Notification*> selector,
                                     std::string_view name, Object* sender) {
    PLATFORM_ASSERT(observer != nullptr && selector,
                    "NotificationCenter::addObserver needs an observer and a selector");
    auto entry = std::make_shared<Entry>();
    entry->observer = observer;
    entry->selector = selector;
    entry->name = name;
    entry->sender = sender;
    // A null sender at registration means the entry accepts notifications from any sender.
    entry->anySender = sender == nullptr;
    add(std::move(entry));
}

Ref<Object> NotificationCenter::addObserverForName(std::string_view name, Object* sender,
                                                   std::function<void(Notification*)> block) {
    PLATFORM_ASSERT(block != nullptr, "NotificationCenter::addObserverForName needs a block");
    auto entry = std::make_shared<Entry>();
    entry->token = Ref<Object>::adopt(new ObserverToken());
    entry->block = std::move(block);
    entry->name = name;
    entry->sender = sender;
    entry->anySender = sender == nullptr;
    // Copied before the entry is moved into add, which leaves entry empty.
    Ref<Object> token = entry->token;
    add(std::move(entry));
    return token;
}

void NotificationCenter::removeObserver(Object* observer) {
    removeObserver(observer, {}, nullptr);
}

void NotificationCenter::removeObserver(Object* observer, std::string_view name, Object* sender) {
    if (!observer) return;
    Entries removed;
    std::lock_guard<std::mutex> lock(mutex_);
    removed = extract([&](const Entry& e) {
        // removeObserver(o, "", nullptr) passes every filter, so it removes every entry of o.
        return e.observerIdentity() == static_cast<const void*>(observer) && e.filterMatches(name, sender);
    });
}

void NotificationCenter::postNotification(Notification* notification) {
    PLATFORM_ASSERT(notification != nullptr, "NotificationCenter::postNotification needs a notification");
    // Holds the notification for the length of the post, even if an observer drops the poster's
    // reference.
    Ref<Notification> keep(notification);
    // Shared pointers keep each copied entry, and its block, alive even if the entry is removed
    // mid-post.
    Entries matching;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const auto& e : entries_)
            if (e->matches(notification)) matching.push_back(e);
    }
    bool sawDead = false;
    for (const auto& e : matching) {
        if (e->removed) continue;
        if (e->block) {
            // The entry (and so its block) stays alive through `matching` even if the block removes it.
            e->block(notification);
            continue;
        }
        // Locking the weak reference keeps the observer alive through its own call.
        Ref<Object> observer = e->observer.lock();
        if (!observer) {
            sawDead = true;
            continue;
        }
        e->selector(observer.get(), notification);
    }
    // The list is swept only after a dead observer was met, so most posts take the lock only once.
    if (sawDead) {
        Entries dead;
        std::lock_guard<std::mutex> lock(mutex_);
        dead = extract([](const Entry& e) { return e.observerIsDead(); });
    }
}

void NotificationCenter::postNotificationName(std::string_view name, Object* sender) {
    // The temporary made here lives until the end of the full expression, so the raw pointer stays
    // valid while postNotification runs.
    postNotification(Notification::make(std::string(name), sender).get());
}

void NotificationCenter::postNotificationName(std::string_view name, Object* sender, Value userInfo) {
    postNotification(Notification::make(std::string(name), sender, std::move(userInfo)).get());
}

void NotificationCenter::reset() {
    Entries dropped;
    std::lock_guard<std::mutex> lock(mutex_);
    dropped = extract([](const Entry&) { return true; });
}

} // namespace platform
