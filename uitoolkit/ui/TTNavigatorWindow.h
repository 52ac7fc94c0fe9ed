// The navigator's window: a shake reloads the visible model screen when the global navigator supports
// shake-to-reload. Main thread only.
#pragma once

#include "platform/ui/Window.h"

class TTNavigatorWindow : public platform::Window {
public:
    void motionBegan(platform::EventSubtype motion) override;
};
