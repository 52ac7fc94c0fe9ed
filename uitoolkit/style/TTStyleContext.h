// What one drawing or measuring pass of a style chain hands from style to style: the frame that borders
// and fills paint in, the content frame that text and images go into, the outline they follow, the font
// text styles fall back on, whether the view's content was drawn, and the view itself.
//
// Made by the view that draws, for one pass; main thread only.
#pragma once

#include "platform/foundation/Geometry.h"
#include "platform/foundation/Object.h"
#include "platform/ui/Font.h"
#include "uitoolkit/style/TTShape.h"
#include "uitoolkit/style/TTStyleDelegate.h"

class TTStyleContext : public platform::Object {
public:
    platform::Rect frame() const { return frame_; }
    void setFrame(platform::Rect frame) { frame_ = frame; }
    platform::Rect contentFrame() const { return contentFrame_; }
    void setContentFrame(platform::Rect frame) { contentFrame_ = frame; }

    // Never null: with none set, the shared rectangle shape becomes the context's and is answered.
    TTShape* shape();
    // Keeps `shape`.
    void setShape(TTShape* shape) { shape_.reset(shape); }

    // Kept; may be null.
    platform::Font* font() const { return font_.get(); }
    void setFont(platform::Font* font) { font_.reset(font); }

    bool didDrawContent() const { return didDrawContent_; }
    void setDidDrawContent(bool drawn) { didDrawContent_ = drawn; }

    // Not kept: a view gone reads as null.
    platform::Object* delegate() const { return delegate_.get(); }
    void setDelegate(platform::Object* delegate) { delegate_ = delegate; }
    // The delegate when it answers the callback interface I (one of TTStyleDelegate's), else null.
    template <class I> I* delegateAnswering() const { return dynamic_cast<I*>(delegate()); }

private:
    platform::Rect frame_, contentFrame_;
    platform::Ref<TTShape> shape_;
    platform::Ref<platform::Font> font_;
    bool didDrawContent_ = false;
    platform::Weak<platform::Object> delegate_;
};
