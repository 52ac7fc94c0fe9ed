/*
 * Shows HTML pages without a script engine. Pages arrive through a URLConnection or as a string;
 * libxml2's HTML parser reads them, and PageReader turns the result into a Document of text
 * blocks, links and forms. layoutSubviews turns the blocks into placed words and native TextField
 * and Button subviews, which drawRect and touchesEnded read. navigate (for network loads) and
 * loadHTML (for strings) both ask the delegate first, then interrupt any load in progress. A
 * finished load goes through showDocument and then commit, which writes the history entry. Form
 * submission and link clicks come back through navigate, and
 * stringByEvaluatingJavaScriptFromString answers only a fixed set of expressions.
 */
#include "platform/ui/WebView.h"

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "platform/foundation/Log.h"
#include "platform/foundation/Strings.h"
#include "platform/foundation/URL.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Touch.h"

namespace platform {

namespace {

// Lengths in points: the page margin, the heights of a text field and a button, and the vertical
// gap after each block.
constexpr float kMargin = 8, kFieldHeight = 31, kButtonHeight = 34, kBlockGap = 8;
// The bullet is three bytes long; fieldChanged steps over the shown bullets three bytes at a time,
// so the two must agree.
const char* const kBullet = "\xE2\x80\xA2";

bool isSpace(char c) {
    // Only ASCII white space counts; a byte of a multibyte UTF-8 character never matches.
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// White space runs become one space (at the ends too: the pieces of a block are joined after).
std::string collapse(std::string_view text) {
    // Example: "  a \n b " becomes " a b ". Leading and trailing spaces are left for flush to trim
    // across a whole block.
    std::string out;
    for (char c : text) {
        if (!isSpace(c))
            out += c;
        else if (out.empty() || out.back() != ' ')
            out += ' ';
    }
    return out;
}

std::string trim(std::string s) {
    while (!s.empty() && isSpace(s.back()))
        s.pop_back();
    std::size_t b = 0;
    while (b < s.size() && isSpace(s[b]))
        ++b;
    return s.substr(b);
}

std::string attribute(xmlNode* node, const char* name) {
    // An absent attribute and an empty one both give ""; hasAttribute tells them apart where that
    // matters.
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    if (!value) return {};
    std::string out(reinterpret_cast<const char*>(value));
    xmlFree(value);
    return out;
}

bool hasAttribute(xmlNode* node, const char* name) {
    return xmlHasProp(node, reinterpret_cast<const xmlChar*>(name)) != nullptr;
}

std::string content(xmlNode* node) {
    // xmlNodeGetContent joins the text of all descendants, so this gives all the words inside an
    // element.
    xmlChar* value = xmlNodeGetContent(node);
    if (!value) return {};
    std::string out(reinterpret_cast<const char*>(value));
    xmlFree(value);
    return out;
}

std::string lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool isBlock(const std::string& name) {
    static const char* blocks[] = {
        "p",       "div",     "h1",         "h2",   "h3",    "h4",      "h5",      "h6",       "li",
        "ul",      "ol",      "table",      "tr",   "form",  "hr",      "section", "header",   "footer",
        "article", "body",    "blockquote", "dl",   "dt",    "dd",      "center",  "fieldset", "legend",
        "pre",     "address", "nav",        "main", "aside", "caption", "tbody",   "thead"};
    // Names are compared after lower(). Entering or leaving any of these elements flushes pending
    // text, so each one starts its own block.
    return std::find_if(std::begin(blocks), std::end(blocks), [&](const char* b) { return name == b; }) !=
           std::end(blocks);
}

// Form data as "application/x-www-form-urlencoded".
std::string formEncode(std::string_view text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        // The unreserved set is letters, digits and * - . _. Spaces become '+', and every other
        // byte becomes %XX. Example: "a b&" becomes "a+b%26".
        if (std::isalnum(c) || c == '*' || c == '-' || c == '.' || c == '_') {
            out += ch;
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::size_t characterCount(const std::string& utf8) {
    std::size_t n = 0;
    for (unsigned char c : utf8)
        n += (c & 0xC0) != 0x80;
    return n;
}

std::string bullets(std::size_t n) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i)
        out += kBullet;
    return out;
}

} // namespace

// Everything read from one page. Blocks refer to controls by form and control index rather than by
// pointer, because a form's control vector grows while the page is read.
struct WebView::Document {
    struct Piece {
        std::string text;
        // Index into links, or -1 for plain text.
        int link = -1;
    };
    struct Control {
        std::string type, name, value;
        // A field's placeholder, the words of a <button>.
        std::string extra;
        bool checked = false;
        Ref<TextField> field;
        Ref<Button> button;
        // The control's top in document coordinates, written by layoutSubviews.
        float y = 0;
    };
    struct Form {
        std::string action, method;
        std::vector<Control> controls;
    };
    struct Block {
        // A Text block uses pieces and heading. A Field or Button block uses form and control to
        // name its control.
        enum Kind { Text, Field, Button } kind = Text;
        std::vector<Piece> pieces;
        int heading = 0, form = -1, control = -1;
    };
    struct Link {
        std::string href, text;
    };
    struct Word {
        std::string text;
        Rect rect;
        // rect is in document coordinates, before the header height and the scroll offset are
        // applied.
        int link = -1, heading = 0;
    };

    std::vector<Block> blocks;
    std::vector<Link> links;
    std::vector<Form> forms;
    std::vector<Word> words;
    float laidOutWidth = -1;

    Control* control(int form, int index) {
        // Text blocks carry form -1, so they always get null here; callers use that to skip them.
        if (form < 0 || form >= static_cast<int>(forms.size())) return nullptr;
        auto& controls = forms[static_cast<std::size_t>(form)].controls;
        return index >= 0 && index < static_cast<int>(controls.size())
                   ? &controls[static_cast<std::size_t>(index)]
                   : nullptr;
    }
    static Ref<Font> fontFor(int heading) {
        static const float sizes[] = {14, 24, 20, 17, 15, 14, 13};
        // Heading 0 is regular body text at 14; headings 1 to 6 are bold at falling sizes.
        // Out-of-range values are clamped.
        int h = std::clamp(heading, 0, 6);
        return h ? Font::boldSystemFontOfSize(sizes[h]) : Font::systemFontOfSize(sizes[0]);
    }
};

namespace {

// Reads a parsed page into blocks of text, links and form controls, in document order.
class PageReader {
public:
    // title is a reference: the reader writes the page title straight into the view's title.
    PageReader(WebView::Document& doc, const URL* base, std::string& title)
        : doc_(doc), base_(base), title_(title) {}

    void read(xmlNode* root) {
        // Depth-first without recursion: pages may nest as deep as they like.
        xmlNode* n = root;
        while (n) {
            // enter decides whether to descend. Every node, whether or not it was descended into,
            // is then left once in turn, and the walk moves to its next sibling or climbs to the
            // parent.
            if (enter(n) && n->children) {
                n = n->children;
                continue;
            }
            while (n) {
                leave(n);
                // Leaving the root ends the walk, so the root's siblings are never visited.
                if (n == root) {
                    n = nullptr;
                } else if (n->next) {
                    n = n->next;
                    break;
                } else {
                    n = n->parent;
                }
            }
        }
        // Text after the last block boundary would otherwise be lost.
        flush();
    }

private:
    using Doc = WebView::Document;

    std::string resolve(const std::string& href) const {
        // Relative hrefs resolve against the page's URL; when no URL can be made, the trimmed href
        // is kept as written.
        Ref<URL> u = URL::make(trim(href), base_);
        return u ? u->absoluteString() : trim(href);
    }

    void flush() {
        // Collapse white space across the pieces of one block and drop the empty ones.
        std::vector<Doc::Piece> pieces;
        // Starting true drops the block's leading space. A piece that starts with a space right
        // after a piece ending in one also loses that space. Example: "a " then " b" gives "a "
        // and "b".
        bool lastSpace = true;
        for (Doc::Piece& p : pending_) {
            std::string text = collapse(p.text);
            if (lastSpace && !text.empty() && text[0] == ' ') text.erase(0, 1);
            if (text.empty()) continue;
            lastSpace = text.back() == ' ';
            pieces.push_back({std::move(text), p.link});
        }
        pending_.clear();
        // The block's trailing space is trimmed, and pieces that become empty are dropped until a
        // non-empty last piece remains.
        while (!pieces.empty()) {
            std::string& last = pieces.back().text;
            if (!last.empty() && last.back() == ' ') last.pop_back();
            if (!last.empty()) break;
            pieces.pop_back();
        }
        if (pieces.empty()) return;
        Doc::Block block;
        block.pieces = std::move(pieces);
        // The heading in force when the block closes decides the font of the whole block.
        block.heading = heading_;
        doc_.blocks.push_back(std::move(block));
    }

    static Doc::Control control(std::string type, std::string name, std::string value) {
        Doc::Control c;
        c.type = std::move(type);
        c.name = std::move(name);
        c.value = std::move(value);
        return c;
    }

    void addControl(Doc::Control control, Doc::Block::Kind kind) {
        // Controls outside a form are dropped entirely.
        if (form_ < 0) return; // a control outside a form submits nothing and is not shown
        auto& controls = doc_.forms[static_cast<std::size_t>(form_)].controls;
        controls.push_back(std::move(control));
        // Hidden inputs, checkboxes, radios and selects are kept only for submission; they get no
        // block and are not shown.
        if (kind == Doc::Block::Text) return;
        // Pending text is flushed first, so it becomes a block of its own ahead of the control's
        // block and document order is kept.
        flush();
        Doc::Block block;
        block.kind = kind;
        block.form = form_;
        block.control = static_cast<int>(controls.size()) - 1;
        doc_.blocks.push_back(std::move(block));
    }

    bool enter(xmlNode* n) {
        if (n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE) {
            // Text inside head is ignored; the title is read separately.
            if (hidden_ > 0) return false;
            std::string text = n->content ? reinterpret_cast<const char*>(n->content) : "";
            pending_.push_back({text, link_});
            // Link text gathers every text node inside the anchor; clickLink matches against it.
            if (link_ >= 0) doc_.links[static_cast<std::size_t>(link_)].text += text;
            return false;
        }
        if (n->type != XML_ELEMENT_NODE)
            return n->type == XML_DOCUMENT_NODE || n->type == XML_HTML_DOCUMENT_NODE;
        std::string name = lower(reinterpret_cast<const char*>(n->name));
        if (name == "title") {
            // Only the first title counts. Its children are not walked, so its words never reach
            // the page text.
            if (!titleSeen_) title_ = trim(collapse(content(n)));
            titleSeen_ = true;
            return false;
        }
        // These elements are skipped whole, and none of their text is read.
        if (name == "script" || name == "style" || name == "noscript" || name == "template" ||
            name == "iframe" || name == "object")
            return false;
        if (name == "head") {
            // hidden_ counts open head elements. Inside head, elements are still walked, but only
            // title produces anything.
            ++hidden_;
            return true;
        }
        if (hidden_ > 0) return true;
        if (isBlock(name)) flush();
        // The heading is set after the flush, so it applies to the heading's own text and not to
        // the text before it; leave resets it after its own flush.
        if (name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6') heading_ = name[1] - '0';
        if (name == "br") {
            flush();
        } else if (name == "a" && hasAttribute(n, "href")) {
            link_ = static_cast<int>(doc_.links.size());
            doc_.links.push_back({resolve(attribute(n, "href")), ""});
        } else if (name == "form") {
            std::string action = attribute(n, "action");
            std::string method = lower(trim(attribute(n, "method")));
            // An empty action submits to the page's own URL. Any method other than post becomes
            // GET.
            doc_.forms.push_back({action.empty() && base_ ? base_->absoluteString() : resolve(action),
                                  method == "post" ? "POST" : "GET",
                                  {}});
            form_ = static_cast<int>(doc_.forms.size()) - 1;
        } else if (name == "input") {
            std::string type = lower(trim(attribute(n, "type")));
            // An input with no type is a text field.
            if (type.empty()) type = "text";
            Doc::Control c = control(type, attribute(n, "name"), attribute(n, "value"));
            c.checked = hasAttribute(n, "checked");
            if (type == "submit") {
                // Only a missing value defaults to "Submit"; an explicit empty value stays empty
                // for submission, though its button still shows "Submit".
                if (c.value.empty() && !hasAttribute(n, "value")) c.value = "Submit";
                addControl(std::move(c), Doc::Block::Button);
            } else if (type == "hidden" || type == "checkbox" || type == "radio") {
                // Checkboxes and radios without a value submit "on".
                if ((type == "checkbox" || type == "radio") && !hasAttribute(n, "value")) c.value = "on";
                addControl(std::move(c), Doc::Block::Text);
            } else if (type == "text" || type == "password" || type == "email" || type == "search" ||
                       type == "tel" || type == "url" || type == "number") {
                c.extra = attribute(n, "placeholder");
                addControl(std::move(c), Doc::Block::Field);
            }
            // Input types not listed above add nothing. An input's children are never walked.
            return false;
        } else if (name == "button") {
            std::string type = lower(trim(attribute(n, "type")));
            Doc::Control c =
                control(type.empty() ? "submit" : type, attribute(n, "name"), attribute(n, "value"));
            c.extra = trim(collapse(content(n)));
            addControl(std::move(c), Doc::Block::Button);
            return false;
        } else if (name == "textarea") {
            // A textarea's initial text becomes its value.
            Doc::Control c = control("textarea", attribute(n, "name"), content(n));
            addControl(std::move(c), Doc::Block::Field);
            return false;
        } else if (name == "select") {
            std::string value;
            bool chosen = false;
            // Only direct option children are read. The first option with the selected attribute
            // gives the value; without one, the first option does. Example: options a, b
            // (selected), c (selected) give b.
            for (xmlNode* o = n->children; o; o = o->next) {
                if (o->type != XML_ELEMENT_NODE || lower(reinterpret_cast<const char*>(o->name)) != "option")
                    continue;
                std::string v = hasAttribute(o, "value") ? attribute(o, "value") : trim(collapse(content(o)));
                if (!chosen && (value.empty() || hasAttribute(o, "selected"))) value = v;
                chosen = chosen || hasAttribute(o, "selected");
            }
            addControl(control("select", attribute(n, "name"), value), Doc::Block::Text);
            return false;
        }
        return true;
    }

    // Every node the walk enters is left exactly once, so the counters and indexes set in enter
    // are undone here in reverse.
    void leave(xmlNode* n) {
        if (n->type != XML_ELEMENT_NODE) return;
        std::string name = lower(reinterpret_cast<const char*>(n->name));
        if (name == "head") {
            // head is handled before the hidden_ test, so leaving the last head lets the body's
            // elements count again.
            --hidden_;
            return;
        }
        if (hidden_ > 0) return;
        if (name == "a") link_ = -1;
        if (isBlock(name)) flush();
        if (name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6') heading_ = 0;
        // Forms do not nest here: leaving any form ends form_, and a form opened inside another
        // one replaces it.
        if (name == "form") form_ = -1;
    }

    WebView::Document& doc_;
    const URL* base_;
    std::string& title_;
    std::vector<Doc::Piece> pending_;
    // -1 means no open link or form, and heading 0 means body text.
    int link_ = -1, form_ = -1, heading_ = 0, hidden_ = 0;
    bool titleSeen_ = false;
};

} // namespace

WebView::WebView() = default;

WebView::~WebView() {
    // A load still in progress is cancelled along with the view.
    if (connection_) connection_->cancel();
}

bool WebView::initWithFrame(Rect frame) {
    if (!View::initWithFrame(frame)) return false;
    setBackgroundColor(Color::whiteColor().get());
    // Clipping keeps scrolled words and controls from drawing outside the view.
    setClipsToBounds(true);
    return true;
}

int WebView::formCount() const {
    return document_ ? static_cast<int>(document_->forms.size()) : 0;
}

void WebView::loadRequest(const URLRequest* request) {
    if (!request) return;
    // An empty URL stops any load and blanks the page, without delegate calls and without a
    // history entry.
    if (request->url().empty()) {
        if (connection_) connection_->cancel();
        connection_ = nullptr;
        request_ = nullptr;
        clearPage();
        return;
    }
    // A copy is navigated, so the caller's request is not the one stored in history.
    navigate(adopt(new URLRequest(*request)), WebViewNavigationTypeOther, -1);
}

void WebView::showPage(const Bytes& html, const std::string& url) {
    // The page replaces the current one directly: the delegate is not asked, no history entry is
    // made, and request_ stays as it was.
    stopLoading();
    showDocument(html, url, "");
}

void WebView::stopLoading() {
    // Cancels silently. Unlike interrupt, it tells the delegate nothing and leaves pendingIndex_
    // alone.
    if (!connection_) return;
    connection_->cancel();
    connection_ = nullptr;
}

void WebView::interrupt() {
    // With no load in progress there is nothing to interrupt and the delegate hears nothing.
    if (!connection_) return;
    connection_->cancel();
    connection_ = nullptr;
    pendingIndex_ = -1;
    Ref<Error> error =
        Error::make(kWebKitErrorDomain, kWebKitErrorFrameLoadInterrupted, "Frame load interrupted");
    if (Ref<WebViewDelegate> d = delegate_.lock()) d->webViewDidFailLoadWithError(this, error.get());
}

void WebView::navigate(Ref<URLRequest> request, int navigationType, int historyIndex) {
    // The Ref keeps the view alive while delegate callbacks run.
    Ref<WebView> keep(this);
    if (Ref<WebViewDelegate> d = delegate_.lock()) {
        // A refusal comes before anything changes, so a load already in progress keeps running.
        if (!d->webViewShouldStartLoadWithRequest(this, request.get(), navigationType)) return;
    }
    // The old load's failure is reported before the new load's start. historyIndex -1 means the
    // page will get a new history entry.
    interrupt();
    pendingIndex_ = historyIndex;
    request_ = request;
    response_ = nullptr;
    received_.clear();
    // The view is the connection's delegate; the callbacks below are how the load continues.
    connection_ = URLConnection::make(request.get(), this);
    if (Ref<WebViewDelegate> d = delegate_.lock()) d->webViewDidStartLoad(this);
}

Ref<URLRequest> WebView::connectionWillSendRequest(URLConnection* connection, URLRequest* request,
                                                   URLResponse*) {
    Ref<WebView> keep(this);
    Ref<WebViewDelegate> d = delegate_.lock();
    // With no delegate every redirect is followed. request_ takes the redirected request, so
    // reload and history use the new address.
    if (!d || d->webViewShouldStartLoadWithRequest(this, request, WebViewNavigationTypeOther)) {
        request_ = adopt(new URLRequest(*request));
        return Ref<URLRequest>(request);
    }
    // Refused: this load ends here, as one interrupted by a new navigation.
    if (connection == connection_.get()) interrupt();
    return nullptr;
}

void WebView::connectionDidReceiveResponse(URLConnection*, URLResponse* response) {
    response_.reset(response);
    // A new response starts the body over, so data from before a redirect is not shown.
    received_.clear();
}

void WebView::connectionDidReceiveData(URLConnection*, const Bytes& data) {
    received_.insert(received_.end(), data.begin(), data.end());
}

void WebView::connectionDidFinishLoading(URLConnection*) {
    Ref<WebView> keep(this);
    // Clearing the connection first makes isLoading false for the delegate callbacks below.
    connection_ = nullptr;
    std::string charset;
    std::string type = response_ ? lower(response_->valueForHeaderField("Content-Type")) : "";
    // The charset is cut at the next ';', space or quote. Example: "text/html; charset=iso-8859-1;
    // x" gives "iso-8859-1".
    if (auto at = type.find("charset="); at != std::string::npos) {
        charset = trim(type.substr(at + 8));
        charset = charset.substr(0, charset.find_first_of("; \""));
    }
    // The response's URL is preferred, so relative links resolve against the page's final address.
    std::string url = response_ && !response_->url().empty() ? response_->url() : request_->url();
    Bytes html;
    // Swapping hands the bytes over and leaves received_ empty for the next load.
    html.swap(received_);
    showDocument(html, url, charset);
    // The history entry is written only after the page is shown, and before the delegate hears
    // that the load finished.
    commit({request_, false, {}});
    if (Ref<WebViewDelegate> d = delegate_.lock()) d->webViewDidFinishLoad(this);
}

void WebView::commit(HistoryItem item) {
    // Example: history A, B, C at index 2. Going back loads index 1 and replaces B's entry in
    // place. A new page D then cuts the history to A, B, appends D and sets the index to 2.
    if (pendingIndex_ >= 0 && pendingIndex_ < static_cast<int>(history_.size())) {
        historyIndex_ = pendingIndex_;
        history_[static_cast<std::size_t>(historyIndex_)] = std::move(item);
    } else {
        // A new page drops the pages one had gone back from.
        history_.resize(static_cast<std::size_t>(historyIndex_ + 1));
        history_.push_back(std::move(item));
        // Beyond kMaxHistory entries, the oldest one is dropped.
        if (history_.size() > static_cast<std::size_t>(kMaxHistory)) history_.erase(history_.begin());
        historyIndex_ = static_cast<int>(history_.size()) - 1;
    }
    pendingIndex_ = -1;
}

void WebView::loadHTMLString(const std::string& html, const std::string& baseURL) {
    loadHTML(html, baseURL, WebViewNavigationTypeOther, -1);
}

void WebView::loadHTML(const std::string& html, const std::string& baseURL, int navigationType,
                       int historyIndex) {
    Ref<WebView> keep(this);
    // A string page with no base URL is recorded as "about:blank".
    Ref<URLRequest> request = URLRequest::make(baseURL.empty() ? "about:blank" : baseURL);
    if (Ref<WebViewDelegate> d = delegate_.lock()) {
        if (!d->webViewShouldStartLoadWithRequest(this, request.get(), navigationType)) return;
    }
    // A string page loads synchronously: start, show, commit and finish all happen within this
    // call.
    interrupt();
    request_ = request;
    response_ = nullptr;
    received_.clear();
    if (Ref<WebViewDelegate> d = delegate_.lock()) d->webViewDidStartLoad(this);
    showDocument(Bytes(html.begin(), html.end()), request->url(), "");
    // pendingIndex_ is set after interrupt, which resets it when it cancels a connection.
    pendingIndex_ = historyIndex;
    commit({request, true, html});
    if (Ref<WebViewDelegate> d = delegate_.lock()) d->webViewDidFinishLoad(this);
}

void WebView::goBack() {
    if (canGoBack()) goTo(historyIndex_ - 1);
}

void WebView::goForward() {
    if (canGoForward()) goTo(historyIndex_ + 1);
}

void WebView::goTo(int index) {
    // index is checked by canGoBack or canGoForward. String pages are shown again from their
    // stored HTML; other pages are fetched again. Either way commit replaces the entry at index.
    const HistoryItem& item = history_[static_cast<std::size_t>(index)];
    if (item.isHTML)
        loadHTML(std::string(item.html), item.request->url(), WebViewNavigationTypeBackForward, index);
    else
        navigate(adopt(new URLRequest(*item.request)), WebViewNavigationTypeBackForward, index);
}

void WebView::reload() {
    if (!request_) return;
    // A page still loading is loaded again into the place it was going to.
    int index = isLoading() ? pendingIndex_ : historyIndex_;
    // A stored string page is reloaded from its HTML only when nothing is loading; otherwise the
    // current request is fetched again.
    if (!isLoading() && index >= 0 && history_[static_cast<std::size_t>(index)].isHTML) {
        const HistoryItem& item = history_[static_cast<std::size_t>(index)];
        loadHTML(std::string(item.html), item.request->url(), WebViewNavigationTypeReload, index);
        return;
    }
    navigate(adopt(new URLRequest(*request_)), WebViewNavigationTypeReload, index);
}

float WebView::headerHeight() const {
    return header_ ? header_->frame().size.height : 0;
}

void WebView::setHeaderView(View* header) {
    // Setting the same header does nothing.
    if (header == header_.get()) return;
    if (header_ && header_->superview() == this) header_->removeFromSuperview();
    header_.reset(header);
    if (header_) addSubview(header_.get());
    // The scroll is clamped so a header change cannot leave it past the end. Example: content 800,
    // header 50 and bounds 600 allow at most 250.
    float most = std::max(0.0f, contentHeight_ + headerHeight() - bounds().size.height);
    scrollY_ = std::min(scrollY_, most);
    layoutSubviews();
    setNeedsDisplay();
}

Rect WebView::documentFrame() const {
    // The document starts below the header and moves up by the scroll offset.
    return makeRect(0, headerHeight() - scrollY_, bounds().size.width, contentHeight_);
}

void WebView::connectionDidFailWithError(URLConnection*, Error* error) {
    Ref<WebView> keep(this);
    // The Ref keeps the error alive through the delegate callback.
    Ref<Error> failure(error);
    connection_ = nullptr;
    pendingIndex_ = -1;
    // A failed load discards what arrived and leaves the shown page and the history as they were.
    received_.clear();
    if (Ref<WebViewDelegate> d = delegate_.lock()) d->webViewDidFailLoadWithError(this, failure.get());
}

void WebView::clearPage() {
    // The old page's native controls are removed before its document is replaced; nothing else
    // would take them out of the view.
    if (document_) {
        for (auto& form : document_->forms)
            for (auto& c : form.controls) {
                if (c.field) c.field->removeFromSuperview();
                if (c.button) c.button->removeFromSuperview();
            }
    }
    document_ = std::make_unique<Document>();
    title_.clear();
    bodyAttributes_.clear();
    scrollY_ = 0;
    contentHeight_ = 0;
    setNeedsLayout();
    setNeedsDisplay();
}

void WebView::showDocument(const Bytes& html, const std::string& url, const std::string& charset) {
    // The page is cleared first, so empty or unreadable HTML leaves a blank page.
    clearPage();
    Ref<URL> base = URL::make(url);
    // htmlReadMemory takes an int length, so larger inputs are not parsed.
    if (!html.empty() && html.size() < static_cast<std::size_t>(INT32_MAX)) {
        // No network, no error output; pages in any state are read as far as they go.
        int options = HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_RECOVER;
        htmlDocPtr doc =
            htmlReadMemory(reinterpret_cast<const char*>(html.data()), static_cast<int>(html.size()),
                           url.c_str(), charset.empty() ? "UTF-8" : charset.c_str(), options);
        // When the declared charset fails, the bytes are read again as UTF-8.
        if (!doc && !charset.empty())
            doc = htmlReadMemory(reinterpret_cast<const char*>(html.data()), static_cast<int>(html.size()),
                                 url.c_str(), "UTF-8", options);
        if (doc) {
            // The reader starts at the document node, which enter descends into.
            PageReader(*document_, base.get(), title_).read(reinterpret_cast<xmlNode*>(doc));
            xmlFreeDoc(doc);
        } else {
            // The query can carry a sign-in token: it stays out of the log.
            platform::log("WebView: the page at %s could not be read",
                          url.substr(0, url.find_first_of("?#")).c_str());
        }
    }

    // Form controls become the platform's own fields and buttons.
    for (auto& block : document_->blocks) {
        Document::Control* c = document_->control(block.form, block.control);
        // Text blocks carry no control and are skipped.
        if (!c) continue;
        const std::string& extra = c->extra;
        if (block.kind == Document::Block::Field) {
            Ref<TextField> field = make<TextField>();
            // Only the size matters here; layoutSubviews decides where the control goes.
            field->initWithFrame(makeRect(kMargin, 0, 280, kFieldHeight));
            field->setBorderStyle(TextBorderStyle::RoundedRect);
            field->setFont(Font::systemFontOfSize(15).get());
            field->setPlaceholder(extra);
            // A password field shows one bullet per character; the real value stays in the
            // control's value.
            field->setText(c->type == "password" ? bullets(characterCount(c->value)) : c->value);
            field->addTarget(this, SEL(WebView, fieldChanged), ControlEventEditingChanged);
            field->addTarget(this, SEL(WebView, fieldReturned), ControlEventEditingDidEndOnExit);
            addSubview(field.get());
            c->field = field;
        } else {
            Ref<Button> button = Button::buttonWithType(ButtonType::RoundedRect);
            // The label is the button's words, then its value, then "Submit".
            std::string label = !extra.empty() ? extra : (c->value.empty() ? "Submit" : c->value);
            button->setTitle(label, ControlStateNormal);
            Size size = sizeWithFont(label, Font::boldSystemFontOfSize(15).get());
            // The width is the label's width plus 32 points of padding.
            button->setFrame(makeRect(kMargin, 0, std::ceil(size.width) + 32, kButtonHeight));
            button->addTarget(this, SEL(WebView, buttonPressed), ControlEventTouchUpInside);
            addSubview(button.get());
            c->button = button;
        }
    }
    // Laying out now builds the word list before the first draw or touch reads it.
    layoutSubviews();
}

void WebView::fieldChanged(Object* sender) {
    if (!document_) return;
    for (auto& form : document_->forms)
        for (auto& c : form.controls) {
            // Only password fields need this. Other fields keep their text in the field and are
            // read when the form is submitted.
            if (c.field.get() != sender || c.type != "password") continue;
            // The field shows bullets; what was typed after them joins the kept value.
            std::string shown = c.field->text();
            std::size_t kept = 0, at = 0;
            // Example: value "abc" shows three bullets. Typing "d" gives three bullets then "d",
            // so the value becomes "abcd". Deleting one bullet leaves two, so the value becomes
            // "ab".
            while (shown.compare(at, 3, kBullet) == 0) {
                ++kept;
                at += 3;
            }
            std::string value;
            std::size_t chars = 0;
            // The first kept characters of the old value are copied byte by byte, counting a
            // character each time the next byte starts a new one.
            for (std::size_t i = 0; i < c.value.size() && chars < kept; ++i) {
                value += c.value[i];
                if (i + 1 == c.value.size() || (static_cast<unsigned char>(c.value[i + 1]) & 0xC0) != 0x80)
                    ++chars;
            }
            c.value = value + shown.substr(at);
            // The field is rewritten as bullets, so typed characters never stay visible.
            c.field->setText(bullets(characterCount(c.value)));
        }
}

void WebView::fieldReturned(Object* sender) {
    if (!document_) return;
    for (std::size_t f = 0; f < document_->forms.size(); ++f)
        for (auto& c : document_->forms[f].controls)
            if (c.field.get() == sender) {
                // Pressing return in a field submits its form with no button.
                submit(static_cast<int>(f), -1);
                return;
            }
}

void WebView::buttonPressed(Object* sender) {
    if (!document_) return;
    for (std::size_t f = 0; f < document_->forms.size(); ++f) {
        auto& controls = document_->forms[f].controls;
        for (std::size_t i = 0; i < controls.size(); ++i)
            if (controls[i].button.get() == sender) {
                // Only submit buttons submit; other buttons are matched and ignored.
                if (controls[i].type == "submit") submit(static_cast<int>(f), static_cast<int>(i));
                return;
            }
    }
}

bool WebView::submit(int formIndex, int button) {
    // button is the index of the pressed control, or -1 for none.
    if (!document_ || formIndex < 0 || formIndex >= static_cast<int>(document_->forms.size())) return false;
    Document::Form& form = document_->forms[static_cast<std::size_t>(formIndex)];
    std::string data;
    for (std::size_t i = 0; i < form.controls.size(); ++i) {
        const Document::Control& c = form.controls[i];
        // Unnamed controls, buttons other than the pressed one, and unchecked checkboxes and
        // radios are left out. Example: field q holding "a b" and button go="Search" give
        // "q=a+b&go=Search".
        if (c.name.empty()) continue;
        if (c.button && static_cast<int>(i) != button) continue;
        if ((c.type == "checkbox" || c.type == "radio") && !c.checked) continue;
        // Plain fields submit their current text; passwords and controls without a field submit
        // their stored value.
        std::string value = c.field && c.type != "password" ? c.field->text() : c.value;
        data += (data.empty() ? "" : "&") + formEncode(c.name) + "=" + formEncode(value);
    }
    Ref<URLRequest> request;
    if (form.method == "POST") {
        request = URLRequest::make(form.action);
        request->setHTTPMethod("POST");
        request->setValue("application/x-www-form-urlencoded", "Content-Type");
        request->setHTTPBody(Bytes(data.begin(), data.end()));
    } else {
        // For GET, the action's own query and fragment are dropped and replaced by the form data,
        // even when the data is empty.
        std::string action = form.action.substr(0, form.action.find_first_of("?#"));
        request = URLRequest::make(action + "?" + data);
    }
    navigate(request, WebViewNavigationTypeFormSubmitted);
    return true;
}

bool WebView::submitForm(int form, const std::string& buttonName) {
    if (!document_ || form < 0 || form >= formCount()) return false;
    int button = -1;
    if (!buttonName.empty()) {
        auto& controls = document_->forms[static_cast<std::size_t>(form)].controls;
        for (std::size_t i = 0; i < controls.size() && button < 0; ++i)
            if (controls[i].button && controls[i].type == "submit" && controls[i].name == buttonName)
                button = static_cast<int>(i);
        // A name that matches no submit button in the form submits nothing and answers false.
        if (button < 0) return false;
    }
    return submit(form, button);
}

bool WebView::setValueForField(const std::string& name, const std::string& value, int form) {
    if (!document_ || form < 0 || form >= formCount()) return false;
    for (auto& c : document_->forms[static_cast<std::size_t>(form)].controls) {
        // The first named control that is not a button is set; hidden inputs and selects can be
        // set this way too.
        if (c.name != name || c.button) continue;
        c.value = value;
        if (c.field) c.field->setText(c.type == "password" ? bullets(characterCount(value)) : value);
        return true;
    }
    return false;
}

std::string WebView::valueForField(const std::string& name, int form) const {
    if (!document_ || form < 0 || form >= formCount()) return {};
    for (auto& c : document_->forms[static_cast<std::size_t>(form)].controls)
        if (c.name == name && !c.button) return c.field && c.type != "password" ? c.field->text() : c.value;
    return {};
}

bool WebView::clickLink(const std::string& textOrHref) {
    if (!document_) return false;
    for (const auto& link : document_->links) {
        // Matches the link's collapsed, trimmed text or its resolved href; the first link in
        // document order wins.
        if (trim(collapse(link.text)) != textOrHref && link.href != textOrHref) continue;
        navigate(URLRequest::make(link.href), WebViewNavigationTypeLinkClicked);
        return true;
    }
    return false;
}

std::string WebView::text() const {
    std::string out;
    if (!document_) return out;
    for (const auto& block : document_->blocks) {
        std::string line;
        // Each block gives one line. Field blocks add nothing, and blocks with no words are
        // skipped.
        if (block.kind == Document::Block::Text) {
            for (const auto& p : block.pieces)
                line += p.text;
        } else if (block.kind == Document::Block::Button) {
            const Document::Control* c = document_->control(block.form, block.control);
            // A <button>'s words are page text; an input's value is not.
            if (c) line = c->extra;
        }
        if (line.empty()) continue;
        out += (out.empty() ? "" : "\n") + line;
    }
    return out;
}

std::vector<std::string> WebView::links() const {
    std::vector<std::string> out;
    if (document_)
        for (const auto& l : document_->links)
            out.push_back(l.href);
    return out;
}

std::string WebView::bodyAttribute(const std::string& name) const {
    // With repeated names, the first one stored wins.
    for (const auto& [key, value] : bodyAttributes_)
        if (key == name) return value;
    return {};
}

std::string WebView::stringByEvaluatingJavaScriptFromString(const std::string& script) {
    std::string s = trim(script);
    // Only these exact forms are recognized, after trimming and dropping trailing semicolons.
    // Anything else is logged and answers "".
    while (!s.empty() && s.back() == ';')
        s.pop_back();
    if (s == "document.title") return title_;
    if (s == "document.body.innerText") return text();
    if (s == "document.forms.length") return std::to_string(formCount());
    int dx = 0, dy = 0;
    // Two spacing variants are accepted; dx is read but ignored. Example: content 900 in bounds
    // 500 allows a scroll of 400, so 350 plus 100 stops at 400.
    if (std::sscanf(s.c_str(), "window.scrollBy(%d,%d)", &dx, &dy) == 2 ||
        std::sscanf(s.c_str(), "window.scrollBy(%d, %d)", &dx, &dy) == 2) {
        float most = std::max(0.0f, contentHeight_ + headerHeight() - bounds().size.height);
        scrollY_ = std::clamp(scrollY_ + static_cast<float>(dy), 0.0f, most);
        setNeedsLayout();
        setNeedsDisplay();
        return "";
    }
    // The video page's sizing: nothing plays here, so there is nothing to size.
    float w = 0, h = 0;
    if (std::sscanf(s.c_str(), "yt.width = %f; yt.height = %f", &w, &h) == 2) return "";
    if (s == "email.blur()") {
        if (document_)
            for (auto& form : document_->forms)
                for (auto& c : form.controls)
                    if (c.field && c.field->isFirstResponder()) c.field->resignFirstResponder();
        return "";
    }
    char value[64] = {};
    // The value is taken as written up to ')', quotes included, at most 63 bytes, and replaces any
    // earlier orientation.
    if (std::sscanf(s.c_str(), "document.body.setAttribute('orientation', %63[^)])", value) == 1) {
        std::erase_if(bodyAttributes_, [](const auto& a) { return a.first == "orientation"; });
        bodyAttributes_.emplace_back("orientation", trim(value));
        return "";
    }
    if (s == "document.body.removeAttribute('orientation')") {
        std::erase_if(bodyAttributes_, [](const auto& a) { return a.first == "orientation"; });
        return "";
    }
    // Only the first 80 bytes of the script go to the log.
    platform::log("WebView: no script engine; \"%s\" answers \"\"", s.substr(0, 80).c_str());
    return "";
}

void WebView::layoutSubviews() {
    View::layoutSubviews();
    if (header_) {
        Rect frame = header_->frame();
        // The header scrolls with the page, from the top of the view.
        frame.origin = makePoint(0, -scrollY_);
        header_->setFrame(frame);
    }
    if (!document_) return;
    // Words and c->y are in document coordinates, while control frames are in view coordinates,
    // which is why top is added to them.
    const float top = headerHeight() - scrollY_;
    float width = bounds().size.width;
    Document& doc = *document_;
    doc.words.clear();
    float y = kMargin, rowTop = 0, rowEnd = 0;
    for (auto& block : doc.blocks) {
        if (block.kind == Document::Block::Text) {
            Ref<Font> font = Document::fontFor(block.heading);
            // Each line is as tall as "Ag" measures in the block's font.
            float lineHeight = std::ceil(sizeWithFont("Ag", font.get()).height);
            // Measured between two letters: a lone space measures nothing.
            float space = sizeWithFont("a a", font.get()).width - sizeWithFont("aa", font.get()).width;
            float x = kMargin;
            for (const auto& piece : block.pieces) {
                std::size_t at = 0;
                while (at < piece.text.size()) {
                    std::size_t end = piece.text.find(' ', at);
                    std::string word =
                        piece.text.substr(at, end == std::string::npos ? std::string::npos : end - at);
                    at = end == std::string::npos ? piece.text.size() : end + 1;
                    // An empty word comes from a piece that starts with a space, such as link text
                    // following plain text. It moves x on by one space.
                    if (word.empty()) {
                        x += space;
                        continue;
                    }
                    float w = sizeWithFont(word, font.get()).width;
                    // A word that would pass the right margin starts a new line, unless it already
                    // starts one; a word wider than the view stays on its own line.
                    if (x + w > width - kMargin && x > kMargin) {
                        x = kMargin;
                        y += lineHeight;
                    }
                    doc.words.push_back({word, makeRect(x, y, w, lineHeight), piece.link, block.heading});
                    // Space is added only when a space followed the word within the same piece.
                    x += w + (end == std::string::npos ? 0 : space);
                }
            }
            y += lineHeight + kBlockGap;
        } else if (Document::Control* c = doc.control(block.form, block.control)) {
            View* view = c->field ? static_cast<View*>(c->field.get()) : static_cast<View*>(c->button.get());
            Rect frame = view->frame();
            // Field width stays within the margins and between 40 and 300 points.
            if (c->field) frame.size.width = std::max(40.0f, std::min(width - 2 * kMargin, 300.0f));
            // Buttons in a row share a line while they fit.
            bool besideLast =
                c->button && rowEnd > 0 && rowEnd + kBlockGap + frame.size.width <= width - kMargin;
            float x = besideLast ? rowEnd + kBlockGap : kMargin;
            if (besideLast) y = rowTop;
            c->y = y;
            frame.origin = makePoint(x, y + top);
            view->setFrame(frame);
            rowTop = y;
            rowEnd = c->button ? x + frame.size.width : 0;
            y += frame.size.height + kBlockGap;
            continue;
        }
        // A text block ends any row of buttons.
        rowEnd = 0;
    }
    // The content height includes the gap after the last block.
    contentHeight_ = y;
}

void WebView::drawRect(Rect) {
    GraphicsContext* g = GraphicsContext::current();
    if (!g || !document_) return;
    const float top = headerHeight() - scrollY_;
    float height = bounds().size.height;
    const Document::Word* previous = nullptr;
    for (const auto& word : document_->words) {
        // One underline under the words of one link, spaces included.
        if (previous && word.link >= 0 && previous->link == word.link &&
            previous->rect.origin.y == word.rect.origin.y) {
            float from = previous->rect.origin.x + previous->rect.size.width;
            g->setFillColor(0.1f, 0.3f, 0.75f, 1);
            g->fillRect(makeRect(from, word.rect.origin.y + top + word.rect.size.height - 2,
                                 word.rect.origin.x - from, 1));
        }
        previous = &word;
        Rect r = word.rect;
        r.origin.y += top;
        // Words wholly above or below the view are not drawn.
        if (r.origin.y + r.size.height < 0 || r.origin.y > height) continue;
        Ref<Font> font = Document::fontFor(word.heading);
        if (word.link >= 0) {
            g->setFillColor(0.1f, 0.3f, 0.75f, 1);
            // Each link word gets a one-point line two points above its bottom, drawn in the link
            // colour.
            g->fillRect(makeRect(r.origin.x, r.origin.y + r.size.height - 2, r.size.width, 1));
        } else {
            g->setFillColor(0.12f, 0.12f, 0.12f, 1);
        }
        g->drawTextAtPoint(word.text, r.origin, font.get());
    }
}

void WebView::touchesEnded(const TouchSet& touches, Event* event) {
    Touch* touch = touches.anyObject();
    // Without a touch or a document, the touch goes to View's handling.
    if (!touch || !document_) {
        View::touchesEnded(touches, event);
        return;
    }
    Point p = touch->locationInView(this);
    // The point is turned into document coordinates, the same space as the word rects.
    p.y -= headerHeight() - scrollY_;
    for (const auto& word : document_->words) {
        // The first link word under the point is followed. A touch that hits no link is not passed
        // on.
        if (word.link < 0 || !rectContainsPoint(word.rect, p)) continue;
        navigate(URLRequest::make(document_->links[static_cast<std::size_t>(word.link)].href),
                 WebViewNavigationTypeLinkClicked);
        return;
    }
}

} // namespace platform
