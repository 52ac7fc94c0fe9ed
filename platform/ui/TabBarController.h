// A view controller that holds several controllers side by side and shows one of them, the selected one,
// filling its view. Minimal: no bar is drawn; a program selects a child with setSelectedIndex or
// setSelectedViewController.
//
// Appearing: selecting another child while the tab bar controller is on screen tells the new child
// viewWillAppear and the old one viewWillDisappear, swaps the views, then tells them viewDidAppear and
// viewDidDisappear. The tab bar controller's own appearing is passed on to its selected child. It holds
// its children; a child knows it (`tabBarController`) while it is one of them.
//
// See Responder.h for the UI layer's error model; main thread only.
#pragma once

#include <vector>

#include "platform/ui/ViewController.h"

namespace platform {

class TabBarController : public ViewController {
public:
    static constexpr int kNotFound = -1;

    TabBarController();
    ~TabBarController() override;

    const std::vector<Ref<ViewController>>& viewControllers() const { return children_; }
    // Replaces the children; the first becomes the selected one (none when empty). A controller that is
    // a child of another tab bar controller, or given twice, is an assertion.
    void setViewControllers(std::vector<Ref<ViewController>> controllers, bool animated = false);

    // Null when there are no children.
    ViewController* selectedViewController() const;
    // Nothing when `controller` is not a child.
    void setSelectedViewController(ViewController* controller);
    // kNotFound when there are no children.
    int selectedIndex() const { return selected_; }
    // Nothing when `index` is out of range.
    void setSelectedIndex(int index);
    // The child's place, or kNotFound.
    int indexOfViewController(const ViewController* controller) const;

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    bool shouldAutorotateToInterfaceOrientation(InterfaceOrientation orientation) override;

private:
    void showSelected();
    void select(int index);

    std::vector<Ref<ViewController>> children_;
    int selected_ = kNotFound;
    Ref<View> shown_;
};

} // namespace platform
