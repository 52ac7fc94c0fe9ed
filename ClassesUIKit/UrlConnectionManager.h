// The process-wide queue behind every cached HTTP request: at most `MaxConnections` transfers at once,
// waiting requests ordered by priority, duplicates refused, each answer's bytes collected and handed back to
// the request that asked.
//
// Threads: every entry point takes the manager's (recursive) lock, but sending and every connection
// callback belong to the main thread; results are delivered on the main thread after the lock is released.
// A final HTTP status outside 200-299 is delivered as a failure (error domain "HTTP", code = status) with no
// bytes, so an error page is never taken for content. Nothing is retried.
#pragma once

#include <functional>
#include <list>
#include <mutex>

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"
#include "platform/net/Error.h"
#include "platform/net/URLRequest.h"
#include "platform/net/URLResponse.h"

// What the queue needs of a request it holds: its priority and where its result goes.
class UrlConnectionManagerClient {
public:
    virtual ~UrlConnectionManagerClient() = default;
    virtual int RequestPriority() const = 0;
    // Exactly one of `data` and `error` is set. Called on the main thread, outside the queue's lock.
    virtual void Response(platform::Bytes* data, platform::Error* error) = 0;
};

class UrlConnectionManager;

// A running transfer as the queue sees it: the platform connection, or a fake in tests. It reports to the
// manager's `connection...` operations with itself as the connection.
class UrlConnectionManagerLink : public platform::Object {
public:
    // Stops the transfer; nothing more is reported.
    virtual void cancel() = 0;
};

class UrlConnectionManagerConnection : public platform::Object {
public:
    // The queue holds the request (a client may drop its own reference right after sending).
    platform::Ref<platform::Object> CacheRequestRef;
    UrlConnectionManagerClient* CacheRequest = nullptr;
    platform::Ref<platform::URLRequest> UrlRequest;
    platform::Ref<UrlConnectionManagerLink> UrlConnection;
    platform::Bytes Data;
    int Status = 0;
};

class UrlConnectionManager : public platform::Object {
public:
    // Opens a transfer for `request` reporting to `manager`; the default runs a platform::URLConnection.
    using Connector = std::function<platform::Ref<UrlConnectionManagerLink>(
        const platform::URLRequest* request, UrlConnectionManager* manager)>;

    // Makes the shared manager with `maximum` connections unless one exists.
    static void CreateSingleton(int maximum);
    static void DestroySingleton();
    // The shared manager or null; owned by its slot.
    static UrlConnectionManager* shared();

    UrlConnectionManager() = default;
    ~UrlConnectionManager() override;
    bool initWithMax(int maximum);
    // Tests put a fake transport here before sending.
    void setConnector(Connector connector) { connector_ = std::move(connector); }

    int MaxConnections() const { return MaxConnections_; }

    // `request` must derive from platform::Object; it is held until its result is delivered or it is
    // cancelled.
    template <class R> void SendRequest(R* request, platform::URLRequest* urlRequest) {
        SendRequest(static_cast<platform::Object*>(request),
                    static_cast<UrlConnectionManagerClient*>(request), urlRequest);
    }
    void SendRequest(platform::Object* owner, UrlConnectionManagerClient* request,
                     platform::URLRequest* urlRequest);
    // No callback follows. A request the manager does not hold is ignored.
    void CancelRequest(UrlConnectionManagerClient* request);
    bool AreThereActiveRequests();
    void UpdateRequestQueue();

    // Connection callbacks; a connection the manager does not hold is ignored.
    void connectionDidReceiveResponse(UrlConnectionManagerLink* connection, platform::URLResponse* response);
    void connectionDidReceiveData(UrlConnectionManagerLink* connection, const platform::Bytes& data);
    void connectionDidFinishLoading(UrlConnectionManagerLink* connection);
    void connectionDidFailWithError(UrlConnectionManagerLink* connection, platform::Error* error);

    // Waiting requests, head first (for tests and diagnostics).
    std::vector<UrlConnectionManagerClient*> queuedRequests();
    std::vector<UrlConnectionManagerClient*> activeRequests();

private:
    using Record = platform::Ref<UrlConnectionManagerConnection>;
    UrlConnectionManagerConnection* FindActiveConnection(UrlConnectionManagerLink* connection);
    UrlConnectionManagerConnection* FindActiveRequest(UrlConnectionManagerClient* request);
    UrlConnectionManagerConnection* FindQueueRequest(UrlConnectionManagerClient* request);
    void end(UrlConnectionManagerLink* connection, platform::Error* error);

    std::recursive_mutex Mutex;
    int MaxConnections_ = 0;
    std::list<Record> Queue;
    std::list<Record> ActiveRequests;
    Connector connector_;
};
