#pragma once

#include "Button.h"

namespace toolkit {

// A button that opens an absolute address when clicked (target "_blank" unless set).
class HyperlinkButton : public Button {
public:
    HyperlinkButton();
    const std::string& NavigateUri() const { return uri_; }
    void SetNavigateUri(std::string uri) { uri_ = std::move(uri); }
    const std::string& TargetName() const { return target_; }
    void SetTargetName(std::string t) { target_ = std::move(t); }

protected:
    void OnClick() override;

private:
    std::string uri_;
    std::string target_ = "_blank";
};

} // namespace toolkit
