// A view whose content may overflow it: once in a superview, it and every view above it stop clipping
// to their bounds. Main thread only.
#pragma once

#include "platform/ui/View.h"

class TTUnclippedView : public platform::View {
public:
    void didMoveToSuperview() override;
};
