// A laid-out piece of a styled text: frames form lists linked by `nextFrame` (a frame owns the rest of its
// list), and a box frame owns the list of frames inside it. Bounds are points in the text's coordinates.
//
// Lists are freed, drawn and hit-tested by walking along `nextFrame`, so a long text needs no deep
// recursion. The element is a zeroing reference: a frame outliving an edit of the tree reads it as none.
// Main thread only.
#pragma once

#include <vector>

#include "platform/foundation/Geometry.h"
#include "platform/ui/Font.h"
#include "uitoolkit/style/TTStyledElement.h"

class TTStyledBoxFrame;

class TTStyledFrame : public platform::Object {
public:
    ~TTStyledFrame() override;

    bool initWithElement(TTStyledElement* element);

    // The element the frame belongs to; for text and image frames, the element holding their node.
    TTStyledElement* element() const { return element_.get(); }
    TTStyledFrame* nextFrame() const { return nextFrame_.get(); }
    void setNextFrame(TTStyledFrame* frame) { nextFrame_.reset(frame); }

    const platform::Rect& bounds() const { return bounds_; }
    void setBounds(const platform::Rect& bounds) { bounds_ = bounds; }
    float x() const { return bounds_.origin.x; }
    void setX(float x) { bounds_.origin.x = x; }
    float y() const { return bounds_.origin.y; }
    void setY(float y) { bounds_.origin.y = y; }
    float width() const { return bounds_.size.width; }
    void setWidth(float width) { bounds_.size.width = width; }
    float height() const { return bounds_.size.height; }
    void setHeight(float height) { bounds_.size.height = height; }

    // Draws this frame alone into the current graphics context.
    virtual void drawInRect(platform::Rect) {}
    // The innermost box frame under the point in this list (from this frame on), or null.
    TTStyledBoxFrame* hitTest(platform::Point point);
    // The font the frame draws in; none for a frame that draws no text.
    virtual platform::Font* font() const { return nullptr; }

protected:
    virtual TTStyledBoxFrame* hitTestSelf(platform::Point) { return nullptr; }
    // Hands over every frame this one owns, so that a list is freed by a loop and not by recursion.
    virtual void detachOwned(std::vector<platform::Ref<TTStyledFrame>>& into);
    static void releaseIteratively(std::vector<platform::Ref<TTStyledFrame>>& pending);

private:
    platform::Weak<TTStyledElement> element_;
    platform::Ref<TTStyledFrame> nextFrame_;
    platform::Rect bounds_{};
};
