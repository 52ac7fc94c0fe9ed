// Shows a page's fan page ("Become a fan"), on the default session. Main thread only.
#pragma once

#include "social/FBDialog.h"

class FBFanDialog : public FBDialog {
public:
    static constexpr const char* kFanPath = "/connect/connect.php";

    bool initWithFanId(const std::string& fanId);
    const std::string& fanId() const { return fanId_; }
    void setFanId(const std::string& fanId) { fanId_ = fanId; }
    void load() override;

private:
    std::string fanId_;
};
