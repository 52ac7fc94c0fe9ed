// The launcher's pages. While content touches are delayed (editing), a touch an icon already has stays
// the icon's: a drag on it moves the icon, not the pages. Main thread only.
#pragma once

#include "platform/ui/ScrollView.h"

class TTLauncherScrollView : public platform::ScrollView {
public:
    bool touchesShouldCancelInContentView(platform::View* view) override;
};
