// A web view without a script engine: it fetches pages over the net module (cookies on), reads them with
// libxml2's HTML parser and shows their text, links and forms. Every navigation — a load asked for, each
// redirect (followed by hand), a clicked link, a submitted form — is first offered to the delegate, which
// may refuse it; only http and https are fetched (another scheme allowed anyway fails with
// kURLErrorUnsupportedURL). Scripts are not run: `stringByEvaluatingJavaScriptFromString` answers the few
// expressions the system's pages are read with and "" (with a log line) for any other. Script and meta
// redirects are not followed.
//
// The pages that finished loading make a back-forward history of at most kMaxHistory pages (the oldest go).
//
// Errors: a failed load reaches the delegate as `webViewDidFailLoadWithError`; a navigation started while
// a load runs fails that load with kWebKitErrorDomain, code kWebKitErrorFrameLoadInterrupted. Page bytes
// never assert. Ownership: the delegate is not owned. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/net/URLConnection.h"
#include "platform/ui/View.h"

namespace platform {

class Button;
class TextField;
class WebView;

inline constexpr const char* kWebKitErrorDomain = "WebKitErrorDomain";
inline constexpr int kWebKitErrorFrameLoadInterrupted = 102;

enum WebViewNavigationType : int {
    WebViewNavigationTypeLinkClicked = 0,
    WebViewNavigationTypeFormSubmitted = 1,
    WebViewNavigationTypeBackForward = 2,
    WebViewNavigationTypeReload = 3,
    WebViewNavigationTypeFormResubmitted = 4,
    WebViewNavigationTypeOther = 5,
};

// Every operation is optional. The implementer derives from platform::Object.
class WebViewDelegate {
public:
    virtual ~WebViewDelegate() = default;
    // Answer false to refuse the navigation: nothing is fetched.
    virtual bool webViewShouldStartLoadWithRequest(WebView*, URLRequest*, int /*navigationType*/) {
        return true;
    }
    virtual void webViewDidStartLoad(WebView*) {}
    virtual void webViewDidFinishLoad(WebView*) {}
    virtual void webViewDidFailLoadWithError(WebView*, Error*) {}
};

class WebView : public View, public URLConnectionDelegate {
public:
    static constexpr int kMaxHistory = 100;

    WebView();
    ~WebView() override;
    bool initWithFrame(Rect frame) override;

    WebViewDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(WebViewDelegate* delegate) { delegate_ = delegate; }

    // Offers the request to the delegate ("other") and loads it: GET, or the request's method and body. A
    // null request does nothing; one with an empty URL stops any load (no callback) and shows a blank page.
    void loadRequest(const URLRequest* request);
    void stopLoading();
    // Shows page bytes already at hand as if fetched from `url` (no delegate call): the fuzz target's way in.
    void showPage(const Bytes& html, const std::string& url);
    // Shows the text as a page read from `baseURL` (links resolve against it; empty: "about:blank"). The
    // delegate is offered it ("other") and sees its start and finish at once; the page joins the history.
    void loadHTMLString(const std::string& html, const std::string& baseURL);
    bool isLoading() const { return connection_ != nullptr; }
    // The request of the page shown or loading (after redirects); null before the first load.
    URLRequest* request() const { return request_.get(); }

    // ---- history: each page that finished loading, in order; reloads and going back or forward add none
    bool canGoBack() const { return historyIndex_ > 0; }
    bool canGoForward() const { return historyIndex_ + 1 < static_cast<int>(history_.size()); }
    // Loads the page before (after) the current one ("back/forward"); nothing when there is none.
    void goBack();
    void goForward();
    // Loads the current page again ("reload"); nothing before the first page.
    void reload();

    // Pages are always laid out to the view's width; the flag is kept for those who set it.
    bool scalesPageToFit() const { return scalesPageToFit_; }
    void setScalesPageToFit(bool scales) { scalesPageToFit_ = scales; }

    // A view shown above the page, scrolling with it (retained; null removes it). The page moves down by
    // its height while it is there.
    View* headerView() const { return header_.get(); }
    void setHeaderView(View* header);
    // Where the page lies in the view's coordinates: below the header, less the scroll offset; as wide as
    // the view and as high as its content.
    Rect documentFrame() const;

    std::string stringByEvaluatingJavaScriptFromString(const std::string& script);

    // ---- the page read (empty before a page has loaded)
    const std::string& title() const { return title_; }
    // The visible text: blocks one a line, white space collapsed, no script or style.
    std::string text() const;
    // Link targets, resolved against the page's URL, in document order.
    std::vector<std::string> links() const;
    int formCount() const;
    float scrollOffset() const { return scrollY_; }
    // An attribute set on the page's body by a script above ("" when absent).
    std::string bodyAttribute(const std::string& name) const;

    // ---- what a finger does (tests and the window)
    // Clicks the first link whose text or target is `textOrHref`; false when there is none.
    bool clickLink(const std::string& textOrHref);
    // Sets a text, password or hidden field of form `form` by name; false when there is none.
    bool setValueForField(const std::string& name, const std::string& value, int form = 0);
    std::string valueForField(const std::string& name, int form = 0) const;
    // Submits form `form` as if its submit button named `buttonName` was pressed (empty: no button, as
    // the return key does); false when there is no such form or button.
    bool submitForm(int form, const std::string& buttonName = "");

    void layoutSubviews() override;
    void drawRect(Rect rect) override;
    bool drawsContent() const override { return true; }
    void touchesEnded(const TouchSet& touches, Event* event) override;

    // ---- URLConnectionDelegate
    Ref<URLRequest> connectionWillSendRequest(URLConnection*, URLRequest* request, URLResponse*) override;
    void connectionDidReceiveResponse(URLConnection*, URLResponse* response) override;
    void connectionDidReceiveData(URLConnection*, const Bytes& data) override;
    void connectionDidFinishLoading(URLConnection*) override;
    void connectionDidFailWithError(URLConnection*, Error* error) override;

    struct Document;

private:
    struct HistoryItem {
        Ref<URLRequest> request;
        bool isHTML = false; // shown from loadHTMLString: `html` read from the request's URL
        std::string html;
    };

    // `historyIndex`: the history entry the page replaces once loaded (-1: a new one).
    void navigate(Ref<URLRequest> request, int navigationType, int historyIndex = -1);
    void loadHTML(const std::string& html, const std::string& baseURL, int navigationType, int historyIndex);
    void goTo(int index);
    void commit(HistoryItem item);
    float headerHeight() const;
    void interrupt();
    void showDocument(const Bytes& html, const std::string& url, const std::string& charset);
    void clearPage();
    void buttonPressed(Object* sender);
    void fieldChanged(Object* sender);
    void fieldReturned(Object* sender);
    bool submit(int form, int button);

    Weak<WebViewDelegate> delegate_;
    Ref<URLConnection> connection_;
    Ref<URLRequest> request_;
    Ref<URLResponse> response_;
    Bytes received_;
    std::string title_;
    float scrollY_ = 0, contentHeight_ = 0;
    std::vector<std::pair<std::string, std::string>> bodyAttributes_;
    std::vector<HistoryItem> history_;
    int historyIndex_ = -1;
    int pendingIndex_ = -1; // the history entry the running load goes to (back, forward, reload)
    bool scalesPageToFit_ = false;
    Ref<View> header_;

    std::unique_ptr<Document> document_;
};

} // namespace platform
