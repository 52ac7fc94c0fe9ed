/*
 * Sets up the engine's display-link director for each test. reset tears down the director, the
 * view, the main run loop's state, the engine's shared singletons, the director services and the
 * UI singletons. SetUp runs reset and then makeDirector, and TearDown runs reset alone. refreshes
 * drives drawing by moving the manual clock and running the loop once for each refresh.
 */
#include "tests/support/engine/DirectorFixture.h"

#include "engine/CCActionManager.h"
#include "engine/CCDirectorServices.h"
#include "engine/CCScheduler.h"
#include "engine/CCTextureCache.h"
#include "engine/CCTouchDispatcher.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/gl/DisplayLink.h"
#include "platform/ui/Application.h"
#include "platform/ui/Device.h"
#include "platform/ui/Screen.h"

namespace test {

void DirectorFixture::reset() {
    // The director is purged before the fixture's pointers are cleared, so `director` never points
    // at a purged object while the view is still held.
    CCDirector::purgeSharedDirector();
    director = nullptr;
    view = nullptr;
    platform::RunLoop& loop = platform::RunLoop::main();
    loop.adoptCurrentThread();
    loop.reset();
    CCActionManager::purgeSharedManager();
    CCScheduler::purgeSharedScheduler();
    CCTouchDispatcher::purgeSharedDispatcher();
    CCTextureCache::purgeSharedTextureCache();
    // The director services go back to their defaults, so any replacement a test installed does
    // not leak into the next test.
    ccDirectorServices() = ccDefaultDirectorServices();
    platform::NotificationCenter::defaultCenter().reset();
    platform::Application::resetSharedApplication();
    platform::Screen::resetMainScreen();
    platform::Device::resetCurrentDevice();
}

void DirectorFixture::SetUp() {
    reset();
    makeDirector();
}

void DirectorFixture::TearDown() {
    reset();
}

void DirectorFixture::makeDirector(CGSize size, float scale, GLenum depthFormat) {
    CCDirector::purgeSharedDirector();
    view = nullptr;
    // A failed ASSERT returns from makeDirector alone, leaving `view` null. pixels and
    // presentedFrames both dereference the view, so they need makeDirector to have succeeded.
    ASSERT_TRUE(CCDirector::setDirectorType(kCCDirectorTypeDisplayLink));
    director = CCDirector::sharedDirector();
    view = EAGLView::viewWithFrame(CGRect{{0, 0}, size}, kEAGLColorFormatRGBA8, depthFormat, false);
    ASSERT_TRUE(view) << "no headless OpenGL ES 1.1 view";
    director->setOpenGLView(view.get());
    director->setContentScaleFactor(scale);
    // Laying out the view before the first refresh gives the director's first frame a view that is
    // already laid out.
    view->layoutIfNeeded();
}

void DirectorFixture::refreshes(int n) {
    for (int i = 0; i < n; ++i) {
        // One display period per pass, so each runOnce finds the display link due. A count of 0
        // does nothing.
        clock.advance(platform::DisplayLink::kRefreshPeriod);
        platform::RunLoop::main().runOnce();
    }
}

platform::PixelBuffer DirectorFixture::pixels() const {
    return view->layer()->readPixels();
}

uint64_t DirectorFixture::presentedFrames() const {
    return view->layer()->presentCount();
}

} // namespace test
