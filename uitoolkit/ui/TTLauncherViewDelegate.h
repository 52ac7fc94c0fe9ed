// What a launcher tells its embedder. Every operation is optional (empty by default). The implementer
// derives from platform::Object; the launcher holds it weakly.
#pragma once

class TTLauncherView;
class TTLauncherItem;

class TTLauncherViewDelegate {
public:
    virtual ~TTLauncherViewDelegate() = default;
    virtual void launcherViewDidAddItem(TTLauncherView*, TTLauncherItem*) {}
    virtual void launcherViewDidRemoveItem(TTLauncherView*, TTLauncherItem*) {}
    virtual void launcherViewDidMoveItem(TTLauncherView*, TTLauncherItem*) {}
    // A tap on an item that has a URL.
    virtual void launcherViewDidSelectItem(TTLauncherView*, TTLauncherItem*) {}
    virtual void launcherViewDidBeginEditing(TTLauncherView*) {}
    virtual void launcherViewDidEndEditing(TTLauncherView*) {}
};
