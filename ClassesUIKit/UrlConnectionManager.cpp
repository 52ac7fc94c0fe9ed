/*
 * Runs the shared request queue. SendRequest inserts a record into Queue by priority, and
 * UpdateRequestQueue moves the head into ActiveRequests and opens a link (the injected connector
 * or a PlatformLink). Link callbacks find their record by link pointer, reset its bytes on each
 * response and append data. Finishing or failing removes the record, promotes the next waiting one
 * and then, outside the lock, hands the client either the bytes or an error. Each record holds a
 * reference to its owner, so the client lives until delivery or cancellation.
 */
#include "ClassesUIKit/UrlConnectionManager.h"

#include <algorithm>
#include <cstdint>

#include "platform/foundation/SharedInstance.h"
#include "platform/net/URLConnection.h"

using namespace platform;

namespace {

// Every static entry point goes through this one slot.
SharedInstance<UrlConnectionManager>& slot() {
    return SharedInstance<UrlConnectionManager>::lasting();
}

// The platform connection behind a record: forwards its events with itself as the connection.
class PlatformLink : public UrlConnectionManagerLink, public URLConnectionDelegate {
public:
    // The manager is held weakly, so a link never keeps a destroyed manager alive.
    bool start(const URLRequest* request, UrlConnectionManager* manager) {
        manager_ = manager;
        connection_ = URLConnection::make(request, this);
        return bool(connection_);
    }
    void cancel() override {
        if (connection_) connection_->cancel();
    }
    void connectionDidReceiveResponse(URLConnection*, URLResponse* response) override {
        // Keeps the link alive through the callback, even if the manager drops the record that
        // references it.
        Ref<PlatformLink> hold(this);
        // A manager that is already gone receives nothing.
        if (Ref<UrlConnectionManager> m = manager_.lock()) m->connectionDidReceiveResponse(this, response);
    }
    void connectionDidReceiveData(URLConnection*, const Bytes& data) override {
        Ref<PlatformLink> hold(this);
        if (Ref<UrlConnectionManager> m = manager_.lock()) m->connectionDidReceiveData(this, data);
    }
    void connectionDidFinishLoading(URLConnection*) override {
        Ref<PlatformLink> hold(this);
        if (Ref<UrlConnectionManager> m = manager_.lock()) m->connectionDidFinishLoading(this);
    }
    void connectionDidFailWithError(URLConnection*, Error* error) override {
        Ref<PlatformLink> hold(this);
        if (Ref<UrlConnectionManager> m = manager_.lock()) m->connectionDidFailWithError(this, error);
    }

private:
    Weak<UrlConnectionManager> manager_;
    Ref<URLConnection> connection_;
};

} // namespace

// The factory runs only when the slot is empty, so a second call keeps the existing manager and
// its maximum.
void UrlConnectionManager::CreateSingleton(int maximum) {
    slot().get([maximum] {
        Ref<UrlConnectionManager> m = make<UrlConnectionManager>();
        m->initWithMax(maximum);
        return m;
    });
}

void UrlConnectionManager::DestroySingleton() {
    slot().purge();
}

UrlConnectionManager* UrlConnectionManager::shared() {
    return slot().existing();
}

bool UrlConnectionManager::initWithMax(int maximum) {
    std::lock_guard<std::recursive_mutex> lock(Mutex);
    MaxConnections_ = maximum;
    Queue.clear();
    ActiveRequests.clear();
    return true;
}

// Copies the active records under the lock and cancels their links after releasing it.
UrlConnectionManager::~UrlConnectionManager() {
    std::list<Record> active;
    {
        std::lock_guard<std::recursive_mutex> lock(Mutex);
        active = ActiveRequests;
        Queue.clear();
    }
    for (Record& r : active)
        if (r->UrlConnection) r->UrlConnection->cancel();
}

UrlConnectionManagerConnection*
UrlConnectionManager::FindActiveConnection(UrlConnectionManagerLink* connection) {
    for (Record& r : ActiveRequests)
        if (r->UrlConnection.get() == connection) return r.get();
    return nullptr;
}

UrlConnectionManagerConnection* UrlConnectionManager::FindActiveRequest(UrlConnectionManagerClient* request) {
    for (Record& r : ActiveRequests)
        if (r->CacheRequest == request) return r.get();
    return nullptr;
}

UrlConnectionManagerConnection* UrlConnectionManager::FindQueueRequest(UrlConnectionManagerClient* request) {
    for (Record& r : Queue)
        if (r->CacheRequest == request) return r.get();
    return nullptr;
}

void UrlConnectionManager::SendRequest(Object* owner, UrlConnectionManagerClient* request,
                                       URLRequest* urlRequest) {
    std::lock_guard<std::recursive_mutex> lock(Mutex);
    // Null arguments and a client already queued or active are dropped silently, so sending twice
    // starts one transfer.
    if (!request || !urlRequest || FindActiveRequest(request) || FindQueueRequest(request)) return;
    Record record = make<UrlConnectionManagerConnection>();
    record->CacheRequestRef = Ref<Object>(owner);
    record->CacheRequest = request;
    record->UrlRequest = Ref<URLRequest>(urlRequest);
    // Unsigned order: a negative priority sorts after every other one.
    auto priority = [](const Record& r) { return std::uint32_t(r->CacheRequest->RequestPriority()); };
    const std::uint32_t mine = std::uint32_t(request->RequestPriority());
    // Scans from the tail for the last record whose priority is not above the new one and inserts
    // after it. Lower numbers therefore run first and equal ones keep send order: a queue 1,3,5
    // with a new 3 becomes 1,3,3,5, and a new 0 goes to the head.
    auto position = Queue.begin();
    for (auto it = Queue.end(); it != Queue.begin();) {
        --it;
        if (priority(*it) <= mine) {
            position = std::next(it);
            break;
        }
    }
    Queue.insert(position, record);
    UpdateRequestQueue();
}

void UrlConnectionManager::UpdateRequestQueue() {
    std::lock_guard<std::recursive_mutex> lock(Mutex);
    // Promotes at most one record per call, and it is called after every send, finish and cancel.
    // Cast to unsigned, a negative maximum becomes a huge limit, while zero starts nothing.
    if (ActiveRequests.size() >= std::uint32_t(MaxConnections_) || Queue.empty()) return;
    Record record = Queue.front();
    Queue.pop_front();
    // The record is active before its link opens, so callbacks arriving while the link opens
    // already find it.
    ActiveRequests.push_back(record);
    if (connector_) {
        record->UrlConnection = connector_(record->UrlRequest.get(), this);
    } else {
        Ref<PlatformLink> link = make<PlatformLink>();
        link->start(record->UrlRequest.get(), this);
        record->UrlConnection = link;
    }
}

void UrlConnectionManager::CancelRequest(UrlConnectionManagerClient* request) {
    Record gone;
    {
        std::lock_guard<std::recursive_mutex> lock(Mutex);
        // An active request is cancelled at its link and its place given to the next waiting one;
        // a queued one is only removed.
        if (UrlConnectionManagerConnection* r = FindActiveRequest(request)) {
            gone = Record(r);
            ActiveRequests.remove(gone);
            if (gone->UrlConnection) gone->UrlConnection->cancel();
            UpdateRequestQueue();
        } else if (UrlConnectionManagerConnection* q = FindQueueRequest(request)) {
            gone = Record(q);
            Queue.remove(gone);
        }
    }
    // The request's last reference may go here, outside the lock.
}

bool UrlConnectionManager::AreThereActiveRequests() {
    std::lock_guard<std::recursive_mutex> lock(Mutex);
    return !ActiveRequests.empty();
}

void UrlConnectionManager::connectionDidReceiveResponse(UrlConnectionManagerLink* connection,
                                                        URLResponse* response) {
    std::lock_guard<std::recursive_mutex> lock(Mutex);
    if (UrlConnectionManagerConnection* r = FindActiveConnection(connection)) {
        // Only the bytes after the last response (the final one after a redirect) are the answer.
        r->Data.clear();
        // A null response gives status 0, which end treats as success.
        r->Status = response ? response->statusCode() : 0;
    }
}

void UrlConnectionManager::connectionDidReceiveData(UrlConnectionManagerLink* connection, const Bytes& data) {
    std::lock_guard<std::recursive_mutex> lock(Mutex);
    if (UrlConnectionManagerConnection* r = FindActiveConnection(connection))
        r->Data.insert(r->Data.end(), data.begin(), data.end());
}

void UrlConnectionManager::connectionDidFinishLoading(UrlConnectionManagerLink* connection) {
    end(connection, nullptr);
}

void UrlConnectionManager::connectionDidFailWithError(UrlConnectionManagerLink* connection, Error* error) {
    // A failure without an error object still reaches the client as an error, so Response gets
    // exactly one of data and error.
    Ref<Error> e(error);
    if (!e) e = Error::make("HTTP", 0, "connection failed");
    end(connection, e.get());
}

// Removal and promotion happen under the lock, while judging and delivery happen after it is
// released. A status of 404 without a transport error becomes error code 404 with "HTTP status
// 404"; a 204 delivers the bytes.
void UrlConnectionManager::end(UrlConnectionManagerLink* connection, Error* error) {
    Record record;
    {
        std::lock_guard<std::recursive_mutex> lock(Mutex);
        if (UrlConnectionManagerConnection* r = FindActiveConnection(connection)) {
            record = Record(r);
            ActiveRequests.remove(record);
        }
        // Promotion runs even when no record matched the link.
        UpdateRequestQueue();
    }
    // Links no longer active, such as those of cancelled requests, deliver nothing.
    if (!record) return;
    Ref<Error> failure(error);
    // A status without a response (a fake transport) counts as success.
    if (!failure && record->Status != 0 && (record->Status < 200 || record->Status > 299))
        failure = Error::make("HTTP", record->Status, "HTTP status " + std::to_string(record->Status));
    if (failure)
        record->CacheRequest->Response(nullptr, failure.get());
    else
        record->CacheRequest->Response(&record->Data, nullptr);
}

// A copy of the client pointers in queue order, taken under the lock.
std::vector<UrlConnectionManagerClient*> UrlConnectionManager::queuedRequests() {
    std::lock_guard<std::recursive_mutex> lock(Mutex);
    std::vector<UrlConnectionManagerClient*> out;
    for (Record& r : Queue)
        out.push_back(r->CacheRequest);
    return out;
}

std::vector<UrlConnectionManagerClient*> UrlConnectionManager::activeRequests() {
    std::lock_guard<std::recursive_mutex> lock(Mutex);
    std::vector<UrlConnectionManagerClient*> out;
    for (Record& r : ActiveRequests)
        out.push_back(r->CacheRequest);
    return out;
}
