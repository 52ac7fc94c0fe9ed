// The layer of a TTImageView: while it has an override view it shows that view's image bitmap as its
// contents and nothing is drawn; without one it displays as any layer (the view's drawRect draws).
#pragma once

#include "platform/ui/Layer.h"

class TTImageView;

class TTImageLayer : public platform::Layer {
public:
    // Not kept: the view owns its layer.
    TTImageView* override() const { return override_; }
    void setOverride(TTImageView* view) { override_ = view; }

    void display() override;

private:
    TTImageView* override_ = nullptr;
};
