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
// last 20 lines; while placed it keeps the keyboard focus, checking every 250 ms.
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
    bool EnableInput() const override { return _enableInput; }
    void SetEnableInput(bool enable) override { _enableInput = enable; }
    void SetFocus() override;
    void ClearText() override { _tbInput->SetText(""); }
    void SetForeground(toolkit::BrushPtr brush) override {
        toolkit::UserControl::SetForeground(std::move(brush));
    }
    bool IsInputVisible() const { return true; }
    bool IsSingleCharMode() const { return _isSingleCharMode; }

    const std::shared_ptr<toolkit::TextBox>& TBInput() const { return _tbInput; }
    const std::shared_ptr<toolkit::TextBlock>& TBLeadText() const { return _tbLeadText; }
    const std::vector<std::string>& History() const { return _history; }

    // The one-character answer of a key in single-key mode: "A" to "Z" for the letters, else " ".
    static std::string KeyText(int key);

private:
    void SetMode(bool singleChar, const char* leadText);
    void OnKeyDown(toolkit::KeyEventArgs& e);
    void AddHistory(const std::string& line);
    void ShowHistoryEntry();
    void FocusCheck();

    std::vector<std::string> _history;
    std::size_t _historyPos = 0;
    bool _enableInput = true;
    bool _isSingleCharMode = false;
    toolkit::Panel* _storyPage = nullptr;
    toolkit::Owned<toolkit::Storyboard> _inputFocusStoryboard;
    bool _isInitInputDone = false;

    std::shared_ptr<toolkit::Grid> _layoutRoot;
    std::shared_ptr<toolkit::TextBlock> _tbLeadText;
    std::shared_ptr<toolkit::TextBox> _tbInput;
};

} // namespace Morvanel::UI::Controls
