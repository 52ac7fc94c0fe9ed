/*
 * Turns one URL request into a configured libcurl easy handle, runs all such handles on one
 * background thread through a libcurl multi handle, and reports to each transfer's sink as
 * Response, Data, Upload, Finish or Fail events. create() refuses bad, foreign-scheme and reserved
 * .invalid URLs before libcurl sees them. It also applies the settings snapshot taken at that
 * moment: trusted PEM, connect-to map and proxy bypass. libcurl then drives onHeader, onData and
 * onProgress on the transfer thread, and finish() turns the result into at most one closing event.
 * add() and remove() only queue under a mutex and wake the multi handle; run() applies the queues,
 * does the work and finishes completed handles.
 */
#include "platform/net/Transfer.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/foundation/Log.h"
#include "platform/foundation/URL.h"
#include "platform/net/NetworkSettings.h"
#include "platform/net/NetworkSettingsInternal.h"

namespace platform::net_detail {

namespace {

std::string lower(std::string text) {
    // Casting through unsigned char keeps tolower defined for bytes above 127.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool isLoopbackName(const std::string& host) {
    // Only text forms are matched. The "127." prefix covers the whole 127/8 block, and the IPv6
    // loopback is accepted both bare and in brackets.
    return host == "localhost" || host == "::1" || host == "[::1]" || host.rfind("127.", 0) == 0;
}

// Names under the reserved "invalid" domain never exist; asking a resolver about them would only leak
// the question to the outside.
bool isReservedInvalidName(const std::string& host) {
    // size() > 8 keeps a bare ".invalid" out. For example, "foo.invalid" (11 characters) ends with
    // the 8-character suffix and matches.
    return host == "invalid" || (host.size() > 8 && host.compare(host.size() - 8, 8, ".invalid") == 0);
}

// port is the explicit port or the scheme's default, as asked for with CURLU_DEFAULT_PORT, and
// stays 0 if it cannot be read.
struct URLParts {
    std::string scheme, host;
    long port = 0;
};

// Answers 0 and the parts, or the URL error code that refuses the URL before libcurl sees it.
int parseURL(const std::string& url, URLParts* parts) {
    // libcurl reads the URL as a C string: one holding a NUL would be fetched cut short, from somewhere else.
    if (url.find('\0') != std::string::npos) return kURLErrorBadURL;
    // A scheme libcurl has no rules for ("fbconnect:cancel") is still a URL, just not one we fetch.
    if (Ref<URL> parsed = URL::make(url);
        parsed && parsed->isAbsolute() && parsed->scheme() != "http" && parsed->scheme() != "https")
        return kURLErrorUnsupportedURL;
    CURLU* u = curl_url();
    if (!u) return kURLErrorUnknown;
    int code = 0;
    // Any scheme parses, so that a foreign one is "unsupported" rather than "bad".
    if (curl_url_set(u, CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) {
        code = kURLErrorBadURL;
    } else {
        char* scheme = nullptr;
        char* host = nullptr;
        char* port = nullptr;
        // A failed get leaves its pointer null, which the code below treats as empty.
        curl_url_get(u, CURLUPART_SCHEME, &scheme, 0);
        curl_url_get(u, CURLUPART_HOST, &host, 0);
        curl_url_get(u, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT);
        parts->scheme = scheme ? lower(scheme) : "";
        parts->host = host ? lower(host) : "";
        // from_chars leaves port at 0 when the text is not a number.
        if (port) std::from_chars(port, port + strlen(port), parts->port);
        // The scheme is checked before the host, so a foreign scheme without a host is reported as
        // unsupported.
        if (parts->scheme != "http" && parts->scheme != "https")
            code = kURLErrorUnsupportedURL;
        else if (parts->host.empty())
            code = kURLErrorBadURL;
        // curl_free accepts null, so parts that were never set need no check.
        curl_free(scheme);
        curl_free(host);
        curl_free(port);
    }
    curl_url_cleanup(u);
    return code;
}

} // namespace

void ensureCurlInitialised() {
    static std::once_flag once;
    // curl_global_init is not thread-safe, so call_once lets the first caller run it while any
    // concurrent callers wait.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::shared_ptr<Transfer> Transfer::create(const URLRequest& request, Sink sink, Ref<Error>* error,
                                           bool followRedirects) {
    ensureCurlInitialised();
    URLParts parts;
    int refused = parseURL(request.url(), &parts);
    bool mapped = !refused && HostMap::lookup(parts.host, static_cast<int>(parts.port)).has_value();
    if (!refused && !mapped && isReservedInvalidName(parts.host)) refused = kURLErrorCannotFindHost;
    if (refused) {
        if (error) *error = Error::urlError(refused);
        return nullptr;
    }

    // t owns everything from here on, so its destructor releases the handle and lists on any
    // return.
    std::shared_ptr<Transfer> t(new Transfer());
    t->easy_ = curl_easy_init();
    if (!t->easy_) {
        if (error) *error = Error::urlError(kURLErrorUnknown);
        return nullptr;
    }
    t->sink_ = std::move(sink);
    t->cap_ = request.maximumResponseLength();
    CURL* e = t->easy_;
    // Taken once, so settings changed during the transfer do not affect it.
    SettingsSnapshot settings = snapshotSettings();

    curl_easy_setopt(e, CURLOPT_URL, request.url().c_str());
    // Keeps libcurl from using signals, since it runs on a background thread.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // Endpoints come from server answers: nothing but http and https, for the request and its redirects.
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, followRedirects ? 1L : 0L);
    // At most 10 redirects; one more fails and maps to kURLErrorHTTPTooManyRedirects.
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 10L);
    // Peer and host-name checks stay on, whatever trusted PEM is set.
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!settings.trustedPEM.empty()) {
        // CURL_BLOB_COPY makes libcurl copy the PEM, so the snapshot may go away when create
        // returns.
        curl_blob blob{settings.trustedPEM.data(), settings.trustedPEM.size(), CURL_BLOB_COPY};
        curl_easy_setopt(e, CURLOPT_CAINFO_BLOB, &blob);
    }
    for (const std::string& entry : settings.connectTo)
        t->connectTo_ = curl_slist_append(t->connectTo_, entry.c_str());
    if (t->connectTo_) curl_easy_setopt(e, CURLOPT_CONNECT_TO, t->connectTo_);
    std::string noProxy = "localhost,127.0.0.1,::1";
    for (const std::string& name : settings.mappedNames)
        noProxy += "," + name;
    curl_easy_setopt(e, CURLOPT_NOPROXY, noProxy.c_str()); // copied by libcurl
    // An empty CURLOPT_PROXY turns proxies off entirely for mapped and loopback hosts, not only
    // for the names in noProxy.
    if (mapped || isLoopbackName(parts.host)) curl_easy_setopt(e, CURLOPT_PROXY, "");
    // This refuses answers whose announced length exceeds the cap, while onData counts the bytes
    // that actually arrive.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t->cap_));

    const std::string& method = request.httpMethod();
    // HEAD asks for no body, and a GET without a body sends none. Any other method, or a GET with
    // a body, posts the body, renaming the method unless it is POST. For example, PUT with 5 bytes
    // sets a size of 5, copies the bytes, sets CUSTOMREQUEST "PUT" and turns progress on.
    if (method == "HEAD") {
        curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
    } else if (method != "GET" || !request.httpBody().empty()) {
        const Bytes& body = request.httpBody();
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
        // The size is set first so that the copy takes exactly that many bytes, including any NUL
        // bytes; the request body need not outlive the call.
        curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS,
                         body.empty() ? "" : reinterpret_cast<const char*>(body.data()));
        if (method != "POST") curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, method.c_str());
        // uploadTotal_ also caps every upload report. It stays 0 for requests without a body,
        // which keeps onHeader from reporting uploads.
        t->uploadTotal_ = static_cast<std::int64_t>(body.size());
        if (!body.empty()) {
            curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &Transfer::onProgress);
            curl_easy_setopt(e, CURLOPT_XFERINFODATA, t.get());
            curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
        }
    }
    for (const auto& [name, value] : request.allHTTPHeaderFields())
        t->headers_ = curl_slist_append(t->headers_, (name + ": " + value).c_str());
    // No "Expect: 100-continue" round trip before a body.
    t->headers_ = curl_slist_append(t->headers_, "Expect:");
    // libcurl keeps this list pointer, so headers_ lives until the destructor frees it.
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers_);

    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Transfer::onHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::onData);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    // libcurl writes a failure message here; finish() logs it for errors with no mapped code.
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText_);
    return t;
}

Transfer::~Transfer() {
    if (easy_) curl_easy_cleanup(easy_);
    curl_slist_free_all(headers_);
    curl_slist_free_all(connectTo_);
}

// libcurl calls this once for each header line, including every status line and the blank line
// that ends a head. Returning less than n, as the 0 for a cancelled transfer does, makes libcurl
// abort the transfer.
std::size_t Transfer::onHeader(char* data, std::size_t size, std::size_t count, void* self) {
    auto* t = static_cast<Transfer*>(self);
    std::size_t n = size * count;
    if (t->cancelled_) return 0;
    std::string line(data, n);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    if (line.rfind("HTTP/", 0) == 0) {
        // The body went out before the answer (or as much of it as the server took).
        curl_off_t uploaded = 0;
        if (t->uploadTotal_ && curl_easy_getinfo(t->easy_, CURLINFO_SIZE_UPLOAD_T, &uploaded) == CURLE_OK)
            t->reportUpload(uploaded);
        // Each status line (a redirect, an interim 1xx) starts a new answer head.
        t->status_ = 0;
        t->responseHeaders_.clear();
        t->headOpen_ = true;
        // For example, "HTTP/1.1 301 Moved" resets the head and reads 301 after the first space;
        // from_chars stops at the next space.
        auto space = line.find(' ');
        if (space != std::string::npos)
            std::from_chars(line.data() + space + 1, line.data() + line.size(), t->status_);
    } else if (line.empty()) {
        // A blank line closes a head. Every head, a redirect's or a 1xx included, sends a Response
        // carrying the URL libcurl is on at that moment.
        t->headOpen_ = false;
        t->answered_ = true;
        char* url = nullptr;
        curl_easy_getinfo(t->easy_, CURLINFO_EFFECTIVE_URL, &url);
        TransferEvent event{TransferEvent::Response, {}, {}, {}};
        event.response = URLResponse::make(url ? url : "", t->status_, t->responseHeaders_);
        t->sink_(std::move(event));
    } else if ((line[0] == ' ' || line[0] == '\t') && !t->responseHeaders_.empty()) {
        // A folded line continues the header before it; a line of blanks adds nothing (and must not
        // throw inside the transfer's callback).
        auto start = line.find_first_not_of(" \t");
        if (start != std::string::npos) {
            std::string& value = t->responseHeaders_.back().second;
            value += ' ';
            value.append(line, start, std::string::npos);
        }
    } else if (auto colon = line.find(':'); colon != std::string::npos) {
        // For example, "Content-Type:  text/html" stores the name "Content-Type" and the value
        // "text/html". Names keep their case, duplicates stay separate, and lines without a colon
        // are dropped.
        std::string value = line.substr(colon + 1);
        value.erase(0, value.find_first_not_of(" \t"));
        t->responseHeaders_.emplace_back(line.substr(0, colon), value);
    }
    return n;
}

// Returning anything other than n aborts the transfer; tooLarge_ then makes finish report
// kURLErrorDataLengthExceedsMaximum, whatever libcurl's code.
std::size_t Transfer::onData(char* data, std::size_t size, std::size_t count, void* self) {
    auto* t = static_cast<Transfer*>(self);
    std::size_t n = size * count;
    if (t->cancelled_) return 0;
    // The cap counts what arrives, not what the server announced.
    if (n > t->cap_ - std::min(t->cap_, t->received_)) {
        t->tooLarge_ = true;
        return 0;
    }
    t->received_ += n;
    // Empty chunks are counted but send no event.
    if (n) t->sink_(TransferEvent{TransferEvent::Data, {}, Bytes(data, data + n), {}});
    return n;
}

// A nonzero return makes libcurl abort, which is how a cancel ends an upload in progress.
int Transfer::onProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t uploaded) {
    auto* t = static_cast<Transfer*>(self);
    if (t->cancelled_) return 1;
    t->reportUpload(uploaded);
    return 0;
}

// Reports only increases, capped at uploadTotal_, so the progress calls and the status-line report
// never repeat or lower a figure. For example, with a total of 100, calls with 40, 40 and 120 send
// the events 40 and 100.
void Transfer::reportUpload(std::int64_t uploaded) {
    uploaded = std::min(uploaded, uploadTotal_);
    if (uploaded <= uploadReported_) return;
    uploadReported_ = uploaded;
    TransferEvent event{TransferEvent::Upload, {}, {}, {}};
    event.sent = uploaded;
    event.expected = uploadTotal_;
    sink_(std::move(event));
}

int Transfer::errorCodeFor(CURLcode result) const {
    // Checked first because an aborted write reaches here as a write error, which the switch would
    // map to unknown.
    if (tooLarge_) return kURLErrorDataLengthExceedsMaximum;
    switch (result) {
    case CURLE_UNSUPPORTED_PROTOCOL:
        return kURLErrorUnsupportedURL;
    case CURLE_URL_MALFORMAT:
        return kURLErrorBadURL;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return kURLErrorCannotFindHost;
    case CURLE_COULDNT_CONNECT:
        return kURLErrorCannotConnectToHost;
    case CURLE_OPERATION_TIMEDOUT:
        return kURLErrorTimedOut;
    case CURLE_TOO_MANY_REDIRECTS:
        return kURLErrorHTTPTooManyRedirects;
    case CURLE_FILESIZE_EXCEEDED:
        return kURLErrorDataLengthExceedsMaximum;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        return kURLErrorServerCertificateUntrusted;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
        return kURLErrorSecureConnectionFailed;
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
    case CURLE_WEIRD_SERVER_REPLY:
        return kURLErrorNetworkConnectionLost;
    default:
        return kURLErrorUnknown;
    }
}

void Transfer::finish(CURLcode result) {
    // At most one closing event per transfer, and none for a cancelled transfer.
    if (finished_ || cancelled_) return;
    finished_ = true;
    // libcurl reports success when the server closes inside the head, which would leave the caller with
    // no response at all, or with a redirect's for the answer.
    if (result == CURLE_OK && (headOpen_ || !answered_)) {
        platform::log("URLConnection: the connection closed before the answer's head was whole");
        sink_(TransferEvent{TransferEvent::Fail, {}, {}, Error::urlError(kURLErrorNetworkConnectionLost)});
        return;
    }
    // A success with tooLarge_ set still fails, as DataLengthExceedsMaximum.
    if (result == CURLE_OK && !tooLarge_) {
        sink_(TransferEvent{TransferEvent::Finish, {}, {}, {}});
        return;
    }
    int code = errorCodeFor(result);
    if (code == kURLErrorUnknown)
        platform::log("URLConnection: transfer failed: %s (%s)", curl_easy_strerror(result), errorText_);
    sink_(TransferEvent{TransferEvent::Fail, {}, {}, Error::urlError(code)});
}

// Any thread fills toAdd and toRemove under mutex. Only the transfer thread touches running and
// multi, apart from the destructor after the join.
struct TransferThread::Impl {
    CURLM* multi = nullptr;
    std::thread thread;
    std::mutex mutex;
    bool stop = false;
    std::vector<std::shared_ptr<Transfer>> toAdd, toRemove;
    // Keeps each Transfer alive while its easy handle is in the multi handle, keyed by the easy
    // handle that curl_multi_info_read returns.
    std::map<CURL*, std::shared_ptr<Transfer>> running;
};

TransferThread& TransferThread::shared() {
    // Destroyed at exit after its thread has been stopped and joined.
    static TransferThread thread;
    return thread;
}

TransferThread::TransferThread() : impl_(std::make_unique<Impl>()) {
    ensureCurlInitialised();
    impl_->multi = curl_multi_init();
    // The thread starts last, after multi exists, since run() uses it at once.
    impl_->thread = std::thread([this] { run(); });
}

// stop is set under the lock and the multi handle is then woken, so run() leaves at its next check
// even while waiting in curl_multi_poll. Handles still running are detached without a finish
// before cleanup.
TransferThread::~TransferThread() {
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        impl_->stop = true;
    }
    curl_multi_wakeup(impl_->multi);
    impl_->thread.join();
    for (auto& [easy, transfer] : impl_->running)
        curl_multi_remove_handle(impl_->multi, easy);
    impl_->running.clear();
    curl_multi_cleanup(impl_->multi);
}

void TransferThread::add(std::shared_ptr<Transfer> transfer) {
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        impl_->toAdd.push_back(std::move(transfer));
    }
    curl_multi_wakeup(impl_->multi);
}

void TransferThread::remove(std::shared_ptr<Transfer> transfer) {
    transfer->cancel();
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        // Detaching happens later on the transfer thread.
        impl_->toRemove.push_back(std::move(transfer));
    }
    curl_multi_wakeup(impl_->multi);
}

void TransferThread::run() {
    // On each pass it takes the queues under the lock, then adds and removes handles, lets libcurl
    // do pending work and finishes completed transfers. It then waits for activity or a wakeup.
    Impl& s = *impl_;
    for (;;) {
        std::vector<std::shared_ptr<Transfer>> adds, removes;
        {
            std::lock_guard<std::mutex> lock(s.mutex);
            if (s.stop) return;
            adds.swap(s.toAdd);
            removes.swap(s.toRemove);
        }
        for (auto& t : adds)
            if (curl_multi_add_handle(s.multi, t->easy()) == CURLM_OK) s.running[t->easy()] = t;
        for (auto& t : removes) {
            auto it = s.running.find(t->easy());
            // Removal applies only when the running entry for that handle is this very transfer; a
            // transfer already finished or never added is ignored.
            if (it != s.running.end() && it->second == t) {
                curl_multi_remove_handle(s.multi, t->easy());
                s.running.erase(it);
            }
        }
        int active = 0;
        curl_multi_perform(s.multi, &active);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(s.multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            CURL* easy = msg->easy_handle;
            CURLcode result = msg->data.result;
            auto it = s.running.find(easy);
            if (it == s.running.end()) continue;
            // t is copied out before erase so the Transfer stays alive through finish().
            std::shared_ptr<Transfer> t = it->second;
            curl_multi_remove_handle(s.multi, easy);
            s.running.erase(it);
            t->finish(result);
        }
        // Waits at most 1000 ms; curl_multi_wakeup from add, remove or the destructor ends the
        // wait early.
        curl_multi_poll(s.multi, nullptr, 0, 1000, nullptr);
    }
}

} // namespace platform::net_detail
