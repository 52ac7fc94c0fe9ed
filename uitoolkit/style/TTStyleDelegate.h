// The view a chain is drawn or measured for, as its styles reach it. Every callback is optional and a
// style asks whether the view answers it before calling it: each is an interface of its own, which the
// view implements (besides deriving from platform::Object), and a style finds it with
// `TTStyleContext::delegateAnswering<TTStyleDelegate::TextForLayer>()` and its sisters.
#pragma once

#include <string>

#include "platform/foundation/Object.h"
#include "platform/ui/Image.h"

class TTStyle;
class TTStyleContext;

struct TTStyleDelegate {
    // Draws the view's content into the context (the content style calls it).
    class DrawLayer {
    public:
        virtual ~DrawLayer() = default;
        virtual void drawLayer(TTStyleContext* context, TTStyle* style) = 0;
    };
    // The image an image style draws when it has none of its own; null for none.
    class ImageForLayer {
    public:
        virtual ~ImageForLayer() = default;
        virtual platform::Ref<platform::Image> imageForLayerWithStyle(TTStyle* style) = 0;
    };
    // The text a text style draws and measures.
    class TextForLayer {
    public:
        virtual ~TextForLayer() = default;
        virtual std::string textForLayerWithStyle(TTStyle* style) = 0;
    };
};
