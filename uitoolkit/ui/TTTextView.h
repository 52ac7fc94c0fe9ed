// The editor's multi-line control: a platform text view whose scrolling follows the editor's sizing.
// While it resizes to its text it never scrolls unless the text overflowed the editor's maximum height,
// and then only to keep the end of the text in view. Main thread only.
#pragma once

#include "platform/ui/TextView.h"

class TTTextView : public platform::TextView {
public:
    using platform::TextView::setContentOffset;
    // Without autoresizesToText the offset is taken as asked. With it, an overflowed view keeps the asked
    // x and shows the end of its content (never above the top); otherwise the offset is (0, 0).
    void setContentOffset(platform::Point offset, bool animated) override;

    bool autoresizesToText() const { return autoresizesToText_; }
    void setAutoresizesToText(bool autoresizes) { autoresizesToText_ = autoresizes; }
    bool overflowed() const { return overflowed_; }
    void setOverflowed(bool overflowed) { overflowed_ = overflowed; }

private:
    bool autoresizesToText_ = false, overflowed_ = false;
};
