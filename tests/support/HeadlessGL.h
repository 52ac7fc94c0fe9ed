// A headless GL ES 1.1 context for tests: made once per process and current on the main test thread.
#pragma once

#include <gtest/gtest.h>

#include "platform/gl/GLContext.h"

namespace test {

// Makes the shared headless context current on the calling thread; null when the platform has no GL (the
// caller should fail the test).
platform::GLContext* headlessGL();

// Fixture: the shared context is current for each test, and the GL error flag starts clear.
class HeadlessGLTest : public ::testing::Test {
protected:
    void SetUp() override;
    platform::GLContext* context() const { return context_; }

private:
    platform::GLContext* context_ = nullptr;
};

} // namespace test
