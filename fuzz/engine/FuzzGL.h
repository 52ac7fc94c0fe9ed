// A headless GL context made current once per fuzz process, for the readers that upload textures.
#pragma once

#include "platform/gl/GLContext.h"

namespace fuzzing {

inline bool haveGL() {
    static platform::Ref<platform::GLContext> context = [] {
        auto made = platform::GLContext::make();
        if (made) platform::GLContext::setCurrentContext(made.get());
        return made;
    }();
    return bool(context);
}

} // namespace fuzzing
