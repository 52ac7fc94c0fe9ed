#include "game/AppDelegate.h"

AppDelegate* AppDelegate::current() {
    return dynamic_cast<AppDelegate*>(platform::Application::sharedApplication()->delegate());
}
