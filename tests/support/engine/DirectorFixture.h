// Engine tests with a director: the display-link director on a headless GL view of 480 × 320 points
// (RGBA8, 24-bit depth), laid out, under the manual clock. The main run loop belongs to the test's thread;
// the application, screen, device, the director's services and the engine's shared scheduler, action
// manager, touch dispatcher and texture cache are fresh before each test and dropped after it.
#pragma once

#include <gtest/gtest.h>

#include "engine/CCDirector.h"
#include "platform/foundation/Clock.h"
#include "platform/gl/GLDrawable.h"

namespace test {

class DirectorFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Replaces the director and its view: a view of `size` points at `scale` pixels per point with the
    // given depth format (0: none). SetUp makes the default one.
    void makeDirector(CGSize size = CGSize{480, 320}, float scale = 1,
                      GLenum depthFormat = GL_DEPTH_COMPONENT24_OES);
    // `n` refreshes of the display: the clock moves one 60 Hz period and the main loop runs one pass, so the
    // director's display link draws.
    void refreshes(int n);
    // The view's pixels as last drawn (top row first).
    platform::PixelBuffer pixels() const;
    // Frames presented by the view so far.
    uint64_t presentedFrames() const;

    platform::ScopedManualClock clock;
    CCDirector* director = nullptr;
    platform::Ref<EAGLView> view;

private:
    void reset();
};

} // namespace test
