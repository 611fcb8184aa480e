#pragma once

#include "DocSystem/CommandLine.h"

#include "toolkit/core/ContentControl.h"
#include "toolkit/core/Grid.h"
#include "toolkit/core/Owned.h"
#include "toolkit/core/Storyboard.h"
#include "toolkit/core/TextBlock.h"
#include "toolkit/core/TextBox.h"

#include <memory>
#include <string>
#include <vector>

namespace Morvanel::UI::Controls {

// The command line: a lead text and a borderless text box placed behind the story text for every
// input request. Enter (or any key in single-key mode) raises InputEntered; Up and Down recall the
// last 20 lines; while placed it keeps the keyboard focus, checking every 250 ms. Taken off its
// panel, it stands aside where it is (no height, not drawn, taking no keys) instead of leaving it,
// and the next placing at the end of that panel shows it again in place: leaving and coming back
// would cost the page a node removed and one created, and a focus that lays the page out.
class Input final : public toolkit::UserControl, public DocSystem::CommandLine {
public:
    using InputEventArgs = DocSystem::InputEventArgs;

    static constexpr std::size_t HistoryLimit = 20;
    static constexpr double FocusCheckMs = 250;

    Input();

    toolkit::ElementPtr Element() override { return shared_from_this(); }
    void AddInputToStackPanel(toolkit::Panel& hostPanel) override;
    void RemoveInputFromStackPanel() override;
    void SetModeNormal() override;
    void SetModeKeyPress() override;
    bool EnableInput() const override { return enableInput_; }
    void SetEnableInput(bool enable) override { enableInput_ = enable; }
    void SetFocus() override;
    void ClearText() override { tbInput_->SetText(""); }
    void SetForeground(toolkit::BrushPtr brush) override {
        toolkit::UserControl::SetForeground(std::move(brush));
    }
    bool IsEmpty() const override { return tbInput_->Text().empty(); }
    const toolkit::Element* KeyTarget() const override { return tbInput_.get(); }
    void TypeKey(const DocSystem::TypedKey& key) override;
    bool IsInputVisible() const { return true; }
    bool IsSingleCharMode() const { return isSingleCharMode_; }
    // Taken off its panel, it still stands there (see above).
    bool IsStandingAside() const { return standingAside_; }

    const std::shared_ptr<toolkit::TextBox>& TBInput() const { return tbInput_; }
    const std::shared_ptr<toolkit::TextBlock>& TBLeadText() const { return tbLeadText_; }
    const std::vector<std::string>& History() const { return history_; }

    // The one-character answer of a key in single-key mode: "A" to "Z" for the letters, else " ".
    static std::string KeyText(int key);

private:
    void SetMode(bool singleChar, const char* leadText);
    void OnKeyDown(toolkit::KeyEventArgs& e);
    // A key as the line takes it, pressed in the box or typed ahead; what it leaves unhandled is
    // ordinary editing.
    void TakeKey(toolkit::KeyEventArgs& e);
    void AddHistory(const std::string& line);
    void ShowHistoryEntry();
    void FocusCheck();
    void StandAside(bool aside);

    std::vector<std::string> history_;
    std::size_t historyPos_ = 0;
    bool enableInput_ = true;
    bool isSingleCharMode_ = false;
    toolkit::Panel* storyPage_ = nullptr;
    toolkit::Owned<toolkit::Storyboard> inputFocusStoryboard_;
    bool isInitInputDone_ = false;
    bool standingAside_ = false;

    std::shared_ptr<toolkit::Grid> layoutRoot_;
    std::shared_ptr<toolkit::TextBlock> tbLeadText_;
    std::shared_ptr<toolkit::TextBox> tbInput_;
};

} // namespace Morvanel::UI::Controls
