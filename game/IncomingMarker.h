// The layer of entry arrows: where the next person will walk in, an arrow at the screen edge points along
// its way, for 3.9 s (2 s at fast-forward). An arrow's tag is its remaining life in ticks of 0.1 s.
// Positions are pixels of the GL surface; directions degrees counter-clockwise from +x. Main thread only.
#pragma once

#include "engine/CCNode.h"

class IncomingMarker : public CCNode {
public:
    static platform::Ref<IncomingMarker> incomingMarker();
    bool init() override;

    // An arrow for a person at `position` walking in `direction`; none when its way never crosses the area.
    void addMarkerForPosition(CGPoint position, float direction);
    // Every 0.1 s: arrows age, and go at a life of 1 or 0.
    void checkMarkerRemove(ccTime dt);

    CGRect markerPositionRect() const { return markerPositionRect_; }

private:
    CGRect markerPositionRect_{};
};
