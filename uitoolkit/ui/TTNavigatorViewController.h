// A toolkit screen the navigator knows: it forgets the navigator's record of it (its URL) as it goes.
// Main thread only.
#pragma once

#include "uitoolkit/ui/TTBaseViewController.h"

class TTNavigatorViewController : public TTBaseViewController {
public:
    ~TTNavigatorViewController() override;
};
