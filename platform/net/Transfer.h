// One libcurl transfer and the thread that drives the asynchronous ones (net module internals).
//
// A Transfer owns its easy handle and turns libcurl's callbacks into events handed to a sink on the
// driving thread, in order: upload progress while a body goes out, a response per status line, data, then
// exactly one finish or failure. A transfer that ends before a whole answer head (the connection closed
// inside it) fails as a lost connection, never finishes.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <curl/curl.h>

#include "platform/net/Error.h"
#include "platform/net/URLRequest.h"
#include "platform/net/URLResponse.h"

namespace platform::net_detail {

struct TransferEvent {
    enum Kind { Response, Data, Finish, Fail, Upload } kind;
    Ref<URLResponse> response;
    Bytes data;
    Ref<Error> error;
    // Upload: body bytes sent so far, and of the whole body.
    std::int64_t sent = 0, expected = 0;
};

class Transfer {
public:
    using Sink = std::function<void(TransferEvent)>;

    // Null, with `*error` set, for a request that cannot start (bad URL, a scheme other than http and
    // https, a reserved name that no host-map entry covers). With `followRedirects` libcurl follows up to
    // 10 redirects itself; without, a redirect is an answer like any other.
    static std::shared_ptr<Transfer> create(const URLRequest& request, Sink sink, Ref<Error>* error,
                                            bool followRedirects = false);
    ~Transfer();
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    CURL* easy() const { return easy_; }
    // The driver reports libcurl's result once; the sink gets the finish or the failure.
    void finish(CURLcode result);
    // Makes libcurl's callbacks abort the transfer at their next call; the sink hears nothing more.
    void cancel() { cancelled_ = true; }

private:
    Transfer() = default;
    static std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* self);
    static std::size_t onData(char* data, std::size_t size, std::size_t count, void* self);
    static int onProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t uploaded);
    void reportUpload(std::int64_t uploaded);
    int errorCodeFor(CURLcode result) const;

    CURL* easy_ = nullptr;
    curl_slist* headers_ = nullptr;
    curl_slist* connectTo_ = nullptr;
    Sink sink_;
    std::size_t cap_ = 0, received_ = 0;
    std::int64_t uploadTotal_ = 0, uploadReported_ = 0;
    bool tooLarge_ = false, finished_ = false;
    std::atomic<bool> cancelled_{false};
    // The answer head being read: open from its status line to its blank line.
    int status_ = 0;
    bool headOpen_ = false, answered_ = false;
    HTTPHeaders responseHeaders_;
    char errorText_[CURL_ERROR_SIZE] = {};
};

// The one thread that runs every asynchronous transfer through a libcurl multi handle. Any thread may add
// or remove; sinks are called on the transfer thread.
class TransferThread {
public:
    static TransferThread& shared();
    void add(std::shared_ptr<Transfer> transfer);
    // Stops a transfer (idempotent); it is let go on the transfer thread.
    void remove(std::shared_ptr<Transfer> transfer);

private:
    TransferThread();
    ~TransferThread();
    void run();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

void ensureCurlInitialised();

} // namespace platform::net_detail
