/*
 * Keeps the one shown view controller in a function-local static, created on first use and shared
 * by show, hide, the accessor and reset. Showing checks the slot, stores the controller, lays its
 * view over the GL view, pauses the director and flips the GL view. Hiding takes the controller
 * out, flips the other way, removes the view and resumes the director.
 */
#include "QuibExtensions/ClassesFreeSourceCode/CocoaHelper.h"

#include "engine/CCDirector.h"
#include "engine/EAGLView.h"
#include "platform/foundation/Exception.h"

using namespace platform;

namespace {

Ref<ViewController>& shown() {
    static Ref<ViewController> controller;
    return controller;
}

void flip(View* glView, View::AnimationTransition transition) {
    View::beginAnimations();
    View::setAnimationDuration(CocoaHelper::kFlipDuration);
    View::setAnimationTransition(transition, glView, true);
    View::commitAnimations();
}

} // namespace

void CocoaHelper::showUIViewController(ViewController* controller) {
    PLATFORM_ASSERT(!shown(), "CocoaHelper - a viewController is already in use!");
    PLATFORM_ASSERT(controller, "showUIViewController: the controller must be non-null");
    CCDirector* director = CCDirector::sharedDirector();
    EAGLView* glView = director->openGLView();
    PLATFORM_ASSERT(glView, "showUIViewController: the director has no GL view");
    // The slot is filled before the view is added, so viewController() already returns the
    // controller while its view is being attached.
    shown().reset(controller);
    glView->addSubview(controller->view());
    director->pause();
    flip(glView, View::AnimationTransition::FlipFromLeft);
}

void CocoaHelper::hideUIViewController() {
    PLATFORM_ASSERT(shown(), "CocoaHelper - no viewController is in use!");
    CCDirector* director = CCDirector::sharedDirector();
    // The controller is taken out first, so viewController() reports null while its view is
    // removed. The local Ref keeps the controller alive until the method returns.
    Ref<ViewController> controller = std::move(shown());
    // Assigning null leaves the slot empty whatever a move leaves behind.
    shown() = nullptr;
    if (EAGLView* glView = director->openGLView()) flip(glView, View::AnimationTransition::FlipFromRight);
    // Only a loaded view is removed, so hiding never asks an unloaded controller for its view.
    if (controller->isViewLoaded()) controller->view()->removeFromSuperview();
    director->resume();
}

ViewController* CocoaHelper::viewController() {
    return shown().get();
}

void CocoaHelper::reset() {
    shown() = nullptr;
}
