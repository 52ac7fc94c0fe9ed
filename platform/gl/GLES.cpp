/*
 * Builds one table of extension function pointers through eglGetProcAddress, putting in place of
 * each name the driver lacks a function that fails an assertion naming it; the header's inline
 * wrappers call through this table.
 */
#include "platform/gl/GLES.h"

#include <EGL/egl.h>

#include "platform/foundation/Exception.h"

namespace platform::gles {

namespace {

// The stand-ins for missing functions only report the name.
#pragma GCC diagnostic ignored "-Wunused-parameter"
#define PLATFORM_GLES_MISSING(ret, name, params, args)                                                       \
    ret GL_APIENTRY missing_##name params {                                                                  \
        ::platform::detail::assertionFailed(__FILE__, __LINE__, __func__, "GL function %s is not available", \
                                            #name);                                                          \
    }
PLATFORM_GLES_EXTENSION_FUNCTIONS(PLATFORM_GLES_MISSING)
#undef PLATFORM_GLES_MISSING

ExtensionFunctions load() {
    ExtensionFunctions f{};
#define PLATFORM_GLES_LOAD(ret, name, params, args)                                                          \
    f.name = reinterpret_cast<decltype(f.name)>(eglGetProcAddress(#name));                                   \
    if (!f.name) f.name = missing_##name;
    PLATFORM_GLES_EXTENSION_FUNCTIONS(PLATFORM_GLES_LOAD)
#undef PLATFORM_GLES_LOAD
    return f;
}

} // namespace

const ExtensionFunctions& extensionFunctions() {
    // A function-local static is initialised once even under concurrent first calls.
    static const ExtensionFunctions functions = load();
    return functions;
}

} // namespace platform::gles
