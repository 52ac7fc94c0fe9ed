/*
 * Implements the landscape root controller and the application delegate. Launch starts the
 * services, the window and the display-link director on an RGBA8 GL view with a depth buffer, runs
 * the main menu, then subscribes to the About screen's button notification. Lifecycle callbacks
 * become director pause, resume, animation stop and start, end and cache purges. Becoming active
 * is routed through isPlaying_ and isPaused_, so a run in progress goes to the pause overlay
 * instead of resuming. The destructor undoes the launch steps only when launch set launched_.
 */
#include "game/AppDelegate.h"

#include "engine/CCDirector.h"
#include "engine/CCTexture2D.h"
#include "engine/CCTextureCache.h"
#include "engine/EAGLView.h"
#include "game/AboutTamblewickController.h"
#include "game/GameHUD.h"
#include "game/GameRandom.h"
#include "game/GameSounds.h"
#include "game/MainMenu.h"
#include "game/ServiceSeams.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Device.h"
#include "platform/ui/Screen.h"

using platform::Ref;

bool EngineViewController::shouldAutorotateToInterfaceOrientation(
    platform::InterfaceOrientation orientation) {
    // Only the two landscape orientations are accepted, matching the director's landscape-left
    // setup.
    return orientation == platform::InterfaceOrientation::LandscapeRight ||
           orientation == platform::InterfaceOrientation::LandscapeLeft;
}

void EngineViewController::pushEmailShareViewController(platform::ViewController* controller) {
    // A null composer is ignored.
    if (controller) presentModalViewController(controller, true);
}

void EngineViewController::popEmailShareViewController(platform::ViewController*) {
    dismissModalViewControllerAnimated(true);
}

AppDelegate* AppDelegate::current() {
    return dynamic_cast<AppDelegate*>(platform::Application::sharedApplication()->delegate());
}

AppDelegate::~AppDelegate() {
    // launched_ is set as the first step of launch, so even a launch that failed for want of a GL
    // view still unsubscribes and purges the director here.
    if (launched_) {
        platform::NotificationCenter::defaultCenter().removeObserver(this);
        CCDirector::purgeSharedDirector();
    }
    // The About screen is dropped before the root controller it was laid over.
    AboutTamblewickController::close();
    controller_ = nullptr;
    window_ = nullptr;
}

bool AppDelegate::applicationDidFinishLaunchingWithOptions(platform::Application*, const platform::Value&) {
    launched_ = true;
    GameRandom::seedAtLaunch();
    game::QuibConfig::defaultConfig()->start();
    game::TwitterManager::CreateSingleton("Qw7rTn2LpXa9KdVe4HsJ", "Zk4EjB8zAv5SrTo4Ah3VuPo1Dz0XpJg3Em5Bv2Qm");
    game::FacebookConnect::sharedInstance();
    game::QuibShareManager::sharedInstance()->setFacebookAllowEdit(true);

    platform::Screen* screen = platform::Screen::mainScreen();
    window_ = platform::makeView<platform::Window>(screen->bounds());
    window_->setUserInteractionEnabled(true);
    window_->setMultipleTouchEnabled(true);

    CCDirector::setDirectorType(kCCDirectorTypeDisplayLink);
    CCDirector* director = CCDirector::sharedDirector();
    director->setDeviceOrientation(kCCDeviceOrientationLandscapeLeft);
    director->setDisableInternalRotation(true);
    director->setAnimationInterval(1.0 / 60);
    director->setDisplayFPS(false);

    Ref<EAGLView> glView =
        EAGLView::viewWithFrame(window_->bounds(), kEAGLColorFormatRGBA8, GL_DEPTH_COMPONENT24_OES, false);
    // On failure launch returns false with the window made but not shown and no scene running.
    if (!glView) {
        platform::log("no OpenGL view: the game cannot start");
        return false;
    }
    director->setOpenGLView(glView.get());
    // Only an exact 2.0 is the double-density screen.
    if (screen->scale() == 2.0f) director->setContentScaleFactor(2);

    controller_ = platform::make<EngineViewController>();
    controller_->setView(glView.get());
    window_->addSubview(controller_->view());
    window_->makeKeyAndVisible();

    CCTexture2D::setDefaultAlphaPixelFormat(CCPixelFormatRGBA8888);
    // The scene runs only after the GL view is attached and the window is visible.
    director->runWithScene(MainMenu::scene().get());
    game::QuibMetrics::defaultMetrics()->start();
    // The observer is added late in launch; the destructor's removal is gated on launched_, which
    // is set before this point.
    platform::NotificationCenter::defaultCenter().addObserver(this, SEL(AppDelegate, orvoButtonPressed),
                                                              kOrvoButtonPressedNotification, nullptr);
    if (game::QuibGameCenterManager::isGameCenterAvailable())
        game::QuibGameCenterManager::sharedManager()->authenticateLocalUser();
    else
        platform::log("Game Center not available");
    return true;
}

void AppDelegate::applicationWillResignActive(platform::Application*) {
    CCDirector::sharedDirector()->pause();
}

void AppDelegate::applicationDidBecomeActive(platform::Application*) {
    // A run being played goes to the pause overlay; a run already paused stays paused; only
    // otherwise does the director resume.
    if (isPlaying_) {
        // A run in progress is not resumed: the player resumes it from the pause overlay.
        if (PauseDelegateProtocol* delegate = pauseDelegate()) delegate->onPauseGame();
    } else if (isPaused_) {
        platform::log("skipping CCDirector resume since isPaused==YES");
    } else {
        CCDirector::sharedDirector()->resume();
    }
}

void AppDelegate::applicationDidEnterBackground(platform::Application*) {
    CCDirector::sharedDirector()->stopAnimation();
}

void AppDelegate::applicationWillEnterForeground(platform::Application*) {
    CCDirector::sharedDirector()->startAnimation();
}

void AppDelegate::applicationWillTerminate(platform::Application*) {
    // A run cut by the program's end keeps what the level screen showed of it; nothing is written unless
    // the statistics changed since they were last saved.
    GameHUD::saveBestScore();
    CCDirector::sharedDirector()->end();
}

void AppDelegate::applicationDidReceiveMemoryWarning(platform::Application*) {
    platform::log("applicationDidReceiveMemoryWarning");
    // Unused textures go first, then the director's cached data.
    CCTextureCache::sharedTextureCache()->removeUnusedTextures();
    CCDirector::sharedDirector()->purgeCachedData();
}

void AppDelegate::applicationSignificantTimeChange(platform::Application*) {
    // The next frame's delta time is zero, so a large jump in the clock is not fed into the game
    // step.
    CCDirector::sharedDirector()->setNextDeltaTimeZero(true);
}

void AppDelegate::orvoButtonPressed(platform::Notification*) {
    GameSounds::buttonPressed();
}

void AppDelegate::orientationChanged(platform::Notification*) {
    int orientation = int(platform::Device::currentDevice()->orientation());
    // Orientations 3 and 4 are followed. The first notification with any other value forces
    // landscape-left, and later ones leave the orientation as it is; for example, an opening value
    // of 1 sets landscape-left, while a later 1 changes nothing.
    if (orientation == 3 || orientation == 4)
        CCDirector::sharedDirector()->setDeviceOrientation(orientation);
    else if (!hasOrientationChangedBefore_)
        CCDirector::sharedDirector()->setDeviceOrientation(kCCDeviceOrientationLandscapeLeft);
    hasOrientationChangedBefore_ = true;
}
