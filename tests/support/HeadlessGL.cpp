/*
 * Creates one GL context per process on its first use and makes it current on every call; the
 * fixture fails a test without one and drains stale GL errors first.
 */
#include "tests/support/HeadlessGL.h"

namespace test {

platform::GLContext* headlessGL() {
    static platform::Ref<platform::GLContext> context = platform::GLContext::make();
    if (!context || !platform::GLContext::setCurrentContext(context.get())) return nullptr;
    return context.get();
}

void HeadlessGLTest::SetUp() {
    context_ = headlessGL();
    ASSERT_NE(context_, nullptr) << "no headless OpenGL ES 1.1 context";
    while (glGetError() != GL_NO_ERROR) {
    }
}

} // namespace test
