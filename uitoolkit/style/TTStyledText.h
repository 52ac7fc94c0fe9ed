// A styled text document: the node tree (built by TTStyledTextParser from XHTML or plain text), its
// layout for a width and a base font (made lazily, kept until the width, the font or a call to
// setNeedsLayout discards it), drawing, hit testing, and the images its image nodes name.
//
// Images: each layout lists the image nodes still without an image; with a delegate set, those the URL
// cache holds are set at once (one styledTextNeedsDisplay for all of them) and the rest are requested
// through the main request queue (one styledTextNeedsDisplay per arrival). A failed or cancelled load
// leaves the node's default image showing. An arrived image is drawn in the frame its node already has.
//
// Editing the tree keeps the held layout: call setNeedsLayout afterwards. Lengths are points. The delegate
// is a zeroing reference. Main thread only.
//
// Keyed archiving keeps the node tree (each node's own fields, TTStyledNode.h) and nothing of the layout,
// the font, the width, the delegate or the images. The document and node classes register themselves for
// decoding when the first document is made; an archive read before that calls registerCodingClasses().
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/foundation/Geometry.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/ui/Font.h"
#include "uitoolkit/network/TTURLRequest.h"
#include "uitoolkit/network/TTURLRequestDelegate.h"
#include "uitoolkit/style/TTStyledBoxFrame.h"
#include "uitoolkit/style/TTStyledLayout.h"
#include "uitoolkit/style/TTStyledTextDelegate.h"

class TTStyledText : public platform::Object, public TTURLRequestDelegate, public platform::Coding {
public:
    // Null when the markup gave no node.
    static platform::Ref<TTStyledText> textFromXHTML(std::string_view source, bool lineBreaks = false,
                                                     bool URLs = true);
    // Plain text with its "http://" addresses as links; null when it gave no node.
    static platform::Ref<TTStyledText> textWithURLs(std::string_view source, bool lineBreaks = false);

    TTStyledText();
    ~TTStyledText() override;
    bool init() { return initWithNode(nullptr); }
    bool initWithNode(TTStyledNode* rootNode);

    TTStyledNode* rootNode() const { return rootNode_.get(); }
    void setRootNode(TTStyledNode* node) { rootNode_.reset(node); }
    // Appends to the top-level list.
    void addChild(TTStyledNode* child);
    void addText(std::string_view text);
    // So that `index` top-level nodes precede it; appended when the list is shorter.
    void insertChild(TTStyledNode* child, size_t index);
    TTStyledElement* getElementByClassName(const std::string& className) const;
    // For diagnostics: the top-level list's text.
    std::string description() const;

    bool needsLayout() const { return !rootFrame_; }
    void setNeedsLayout();
    void layoutIfNeeded();
    void layoutFrames();
    TTStyledFrame* rootFrame();
    // Rounded up to a whole point.
    float height();
    float width() const { return width_; }
    void setWidth(float width);
    // None: the layout takes the global style sheet's font.
    platform::Font* font() const { return font_.get(); }
    void setFont(platform::Font* font);

    // Draws into the current graphics context with the text's top left at `point`. Highlighting is done
    // by viewers through the styles of frames, so `highlighted` changes nothing here.
    void drawAtPoint(platform::Point point, bool highlighted = false);
    // Lays out first; the innermost styled element's box under the point, or null.
    TTStyledBoxFrame* hitTest(platform::Point point);
    // Searches the held frames without laying out.
    TTStyledFrame* getFrameForNode(TTStyledNode* node) const;
    static TTStyledFrame* getFrameForNode(TTStyledNode* node, TTStyledFrame* frame);

    TTStyledTextDelegate* delegate() const { return delegate_.get(); }
    // A different delegate starts the image loads.
    void setDelegate(TTStyledTextDelegate* delegate);
    const std::shared_ptr<TTStyledImageList>& invalidImages() const { return invalidImages_; }
    void loadImages();
    // Cancels the loads in flight and puts their nodes back on the waiting list.
    void stopLoadingImages();

    // The document's own image requests.
    void requestDidStartLoad(TTURLRequest* request) override;
    void requestDidFinishLoad(TTURLRequest* request) override;
    void request(TTURLRequest* request, platform::Error* error) override;
    void requestDidCancelLoad(TTURLRequest* request) override;

    // The top-level nodes are archived under "nodes".
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    bool initWithCoder(platform::KeyedUnarchiver& coder) override;
    // Registers the document and every node class with the keyed archives (once; safe to call again).
    static void registerCodingClasses();

private:
    platform::Ref<TTStyledNode> rootNode_;
    platform::Ref<TTStyledFrame> rootFrame_;
    platform::Ref<platform::Font> font_;
    float width_ = 0, height_ = 0;
    std::shared_ptr<TTStyledImageList> invalidImages_;
    // Image requests in flight; made on the first that starts.
    std::unique_ptr<std::vector<platform::Ref<TTURLRequest>>> imageRequests_;
    void forgetRequest(TTURLRequest* request);
    platform::Weak<TTStyledTextDelegate> delegate_;
};
