// The Twitter REST client: each API operation becomes one HTTP request on its own connection, answered by
// an identifier string (empty when the request could not be made: a missing argument or a URL that does
// not parse). JSON answers go to the parser of the operation's response type; everything reaches the one
// delegate, not owned. HTTP Basic credentials are sent when a user name and password are set; the OAuth
// engine derives from this one and replaces `_sendRequestWithMethod`.
//
// Errors: a status of 400 or more fails with domain "HTTP" and the status as code, the body unread;
// transfer failures pass the platform's error on; a parse failure passes the parser's. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/net/URLConnection.h"
#include "social/QJTwitterEngineDelegate.h"
#include "social/QJTwitterParserDelegate.h"
#include "social/Quib_QJTwitterHTTPURLConnection.h"

// Serves as its own connection delegate and parser delegate, so every connection and parser it
// creates reports back into this object, which then calls the engine delegate.
class Quib_QJTwitterEngine : public platform::Object,
                             public platform::URLConnectionDelegate,
                             public QJTwitterParserDelegate {
public:
    // Ordered name/value pairs: the order is the order sent.
    using Parameters = std::vector<std::pair<std::string, std::string>>;
    // Status and message identifiers (64-bit: they passed 32 bits long ago).
    using ID = std::uint64_t;

    // Leaves both hosts empty; initWithDelegate or twitterEngineWithDelegate must run before any
    // request.
    Quib_QJTwitterEngine() = default;
    bool initWithDelegate(QJTwitterEngineDelegate* delegate);
    static platform::Ref<Quib_QJTwitterEngine> twitterEngineWithDelegate(QJTwitterEngineDelegate* delegate);
    ~Quib_QJTwitterEngine() override;
    // Fixed library version text, separate from clientVersion_, which is what the request headers
    // carry.
    static std::string version() { return "1.0.8"; }

    QJTwitterEngineDelegate* delegate() const { return delegate_.get(); }
    // The delegate is held weakly; each callback locks it first and skips the call when it is
    // gone.
    void setDelegate(QJTwitterEngineDelegate* delegate) { delegate_ = delegate; }
    bool usesSecureConnection() const { return secureConnection_; }
    // Affects only the API host; search and trends requests stay on plain http.
    void setUsesSecureConnection(bool secure) { secureConnection_ = secure; }
    bool clearsCookies() const { return clearsCookies_; }
    // When set, setUsername also deletes the cookies stored for the API host.
    void setClearsCookies(bool clears) { clearsCookies_ = clears; }
    int deliveryOptions() const { return deliveryOptions_; }
    // Passed unchanged to every parser the engine creates.
    void setDeliveryOptions(int options) { deliveryOptions_ = options; }
    // Replaces the client URL read from the settings. When the token is not empty, it is appended
    // as source= to each POST body.
    void setClientName(std::string name, std::string version, std::string URL, std::string token);
    const std::string& clientName() const { return clientName_; }
    const std::string& clientVersion() const { return clientVersion_; }
    const std::string& clientURL() const { return clientURL_; }
    const std::string& clientSourceToken() const { return clientSourceToken_; }
    // Empty restores the default host.
    void setAPIDomain(const std::string& domain);
    const std::string& APIDomain() const { return APIDomain_; }
    // Empty restores the default search host, as for the API host.
    void setSearchDomain(const std::string& domain);
    const std::string& searchDomain() const { return searchDomain_; }
    // Basic authorization and challenge answers are used only while both values are present.
    void setUsername(std::optional<std::string> username, std::optional<std::string> password);
    const std::optional<std::string>& username() const { return username_; }
    const std::optional<std::string>& password() const { return password_; }

    // Counts requests still in flight: an entry leaves the map on completion, transfer failure,
    // error status, or close.
    std::size_t numberOfConnections() const { return connections_.size(); }
    std::vector<std::string> connectionIdentifiers() const;
    // Cancels and forgets one request, then sends connectionFinished for it; an unknown identifier
    // does nothing.
    void closeConnection(const std::string& identifier);
    // Cancels every request without any delegate call.
    void closeAllConnections();

    std::string getPublicTimeline();
    std::string getFollowedTimelineSinceID(ID sinceID, ID maxID, int page, int count);
    // Convenience forms pass 0 for the omitted identifiers or count, and 0 means that parameter is
    // not sent.
    std::string getFollowedTimelineSinceID(ID sinceID, int page, int count) {
        return getFollowedTimelineSinceID(sinceID, 0, page, count);
    }
    std::string getUserTimelineFor(const std::optional<std::string>& user, ID sinceID, ID maxID, int page,
                                   int count);
    std::string getUserTimelineFor(const std::optional<std::string>& user, ID sinceID, int page, int count) {
        return getUserTimelineFor(user, sinceID, 0, page, count);
    }
    std::string getUpdate(ID updateID);
    std::string sendUpdate(const std::optional<std::string>& status, ID inReplyTo = 0);
    std::string deleteUpdate(ID updateID);
    std::string getRepliesSinceID(ID sinceID, ID maxID, int page, int count);
    std::string getRepliesSinceID(ID sinceID, int page, int count) {
        return getRepliesSinceID(sinceID, 0, page, count);
    }
    // Page only: no identifiers and no count.
    std::string getRepliesStartingAtPage(int page) { return getRepliesSinceID(0, 0, page, 0); }
    std::string getFeaturedUsers();
    std::string getRecentlyUpdatedFriendsFor(const std::optional<std::string>& user, int page);
    std::string getFollowersIncludingCurrentStatus(bool includeStatus);
    std::string getUserInformationFor(const std::optional<std::string>& user);
    std::string getUserInformationForEmail(const std::optional<std::string>& email);
    std::string getDirectMessagesSinceID(ID sinceID, ID maxID, int page, int count);
    // Sends no count; maxID is 0, so no max_id either.
    std::string getDirectMessagesSinceID(ID sinceID, int page) {
        return getDirectMessagesSinceID(sinceID, 0, page, 0);
    }
    std::string getSentDirectMessagesSinceID(ID sinceID, ID maxID, int page, int count);
    std::string getSentDirectMessagesSinceID(ID sinceID, int page) {
        return getSentDirectMessagesSinceID(sinceID, 0, page, 0);
    }
    std::string sendDirectMessage(const std::optional<std::string>& message,
                                  const std::optional<std::string>& user);
    std::string deleteDirectMessage(ID messageID);
    std::string enableUpdatesFor(const std::optional<std::string>& user);
    std::string disableUpdatesFor(const std::optional<std::string>& user);
    std::string isUser(const std::optional<std::string>& user1, const std::optional<std::string>& user2);
    std::string checkUserCredentials();
    std::string endUserSession();
    std::string testService();
    std::string getDowntimeSchedule();
    std::string setLocation(const std::optional<std::string>& location);
    std::string setNotificationsDeliveryMethod(const std::optional<std::string>& method);
    std::string getRateLimitStatus();
    std::string getFavoriteUpdatesFor(const std::optional<std::string>& user, int page);
    std::string markUpdate(ID updateID, bool favorite);
    std::string enableNotificationsFor(const std::optional<std::string>& user);
    std::string disableNotificationsFor(const std::optional<std::string>& user);
    std::string block(const std::optional<std::string>& user);
    std::string unblock(const std::optional<std::string>& user);
    std::string getImageAtURL(const std::string& url);
    std::string getSearchResultsForQuery(const std::optional<std::string>& query, ID sinceID, int page,
                                         int count, const std::optional<std::string>& geocode);
    std::string getSearchResultsForQuery(const std::optional<std::string>& query, ID sinceID, int page,
                                         int count) {
        return getSearchResultsForQuery(query, sinceID, page, count, std::nullopt);
    }
    // Query alone; with no query this sends "search.json" with no parameters at all.
    std::string getSearchResultsForQuery(const std::optional<std::string>& query) {
        return getSearchResultsForQuery(query, 0, 0, 0, std::nullopt);
    }
    std::string getCurrentTrends();

    // Builds, sends and records one request. `method` empty means GET; null parameters or body mean none.
    virtual std::string _sendRequestWithMethod(const std::string& method, const std::string& path,
                                               const Parameters* parameters,
                                               const std::optional<std::string>& body, int requestType,
                                               int responseType);
    // Static, so subclasses can build query or body text the same way.
    static std::string _queryStringWithBase(const std::string& base, const Parameters* parameters,
                                            bool prefixed);
    static std::string _encodeString(const std::string& text);

    // Connection events.
    std::optional<platform::URLCredential> connectionCredentialForChallenge(platform::URLConnection*,
                                                                            platform::URLResponse*) override;
    void connectionDidReceiveResponse(platform::URLConnection* connection,
                                      platform::URLResponse* response) override;
    void connectionDidReceiveData(platform::URLConnection* connection, const platform::Bytes& data) override;
    void connectionDidFinishLoading(platform::URLConnection* connection) override;
    void connectionDidFailWithError(platform::URLConnection* connection, platform::Error* error) override;

    // Parser events.
    void parsedObject(const platform::Value& object, const std::string& identifier,
                      int responseType) override;
    void parsingSucceededForRequest(const std::string& identifier, int responseType,
                                    const platform::Value& parsedObjects) override;
    void parsingFailedForRequest(const std::string& identifier, int responseType,
                                 platform::Error* error) override;

protected:
    // Records a started connection and answers its identifier.
    std::string _storeConnection(platform::Ref<Quib_QJTwitterHTTPURLConnection> connection);
    std::string _baseURLForRequestType(int requestType) const;
    // Chooses a parser from the connection's response type; types without one are ignored.
    void _parseDataForConnection(Quib_QJTwitterHTTPURLConnection* connection);
    // Cancels first only when asked, then erases the entry by identifier.
    void _removeConnection(Quib_QJTwitterHTTPURLConnection* connection, bool cancel);

    // Weak, so the engine never keeps its delegate alive.
    platform::Weak<QJTwitterEngineDelegate> delegate_;
    std::optional<std::string> username_, password_;
    // Keyed by connection identifier; the map's references keep each connection alive until its
    // request ends or is closed.
    std::map<std::string, platform::Ref<Quib_QJTwitterHTTPURLConnection>> connections_;
    // Defaults for the client headers and source token. clientURL_, APIDomain_ and searchDomain_
    // start empty and are filled from the settings by initWithDelegate.
    std::string clientName_ = "QJTwitterEngine", clientVersion_ = "1.0", clientURL_,
                clientSourceToken_ = "qjtwitterengine", APIDomain_, searchDomain_;
    // API requests use https by default, and cookies are kept unless clearing is asked for.
    bool secureConnection_ = true, clearsCookies_ = false;
    // Every parser gets 1 unless setDeliveryOptions changes it.
    int deliveryOptions_ = 1;

private:
    // Helpers shared by the public calls: paged GETs, user-in-path requests, and POSTs whose pairs
    // go in both the query and the body.
    std::string _timelineRequest(const std::string& path, ID sinceID, ID maxID, int page, int count,
                                 int requestType, int responseType);
    std::string _userRequest(const char* pattern, const std::optional<std::string>& user,
                             const std::string& method, int requestType, int responseType);
    std::string _postTextRequest(const std::string& path, const Parameters& parameters, int requestType,
                                 int responseType);
};
