#pragma once

#include "toolkit/core/ContentControl.h"
#include "toolkit/core/Event.h"
#include "toolkit/core/Grid.h"
#include "toolkit/core/Matrix.h"
#include "toolkit/core/Owned.h"
#include "toolkit/core/Storyboard.h"
#include "toolkit/core/TextBlock.h"

#include <array>
#include <functional>
#include <memory>
#include <string>

namespace Morvanel::UI::Controls::Hints {

// One hint: six copies of its text on one spot, slightly enlarged and offset in warm tints so that it
// cannot be read. Revealing it merges them over 0.5 s into one line in the main text colour.
class Hint : public toolkit::UserControl {
public:
    static constexpr std::size_t CopyCount = 6;
    static constexpr double HintWidth = 280;
    static constexpr double StoryboardMs = 500;
    static constexpr double TextSize = 11;
    static constexpr toolkit::Color DisabledColor = toolkit::Color::FromUInt(0xE5D0D0D0);
    static constexpr toolkit::Color Transparent = toolkit::Color::FromUInt(0x00000000);

    // A copy's look: its colour and the offset and scale of its transform about its centre.
    struct CopyLook {
        toolkit::Color Color;
        double X = 0;
        double Y = 0;
        double Scale = 1;
    };
    // The copies at rest (hidden text, enabled).
    static const std::array<CopyLook, CopyCount> RestLooks;

    Hint();

    std::string Text() const { return copies_[0].Block->Text(); }
    void SetText(const std::string& text);

    bool IsHintEnabled() const { return enabled_; }
    void SetIsHintEnabled(bool enabled);
    // Merges the copies into the readable text (unless that is under way) and enables the next hint.
    void RevealHint();

    // The hint below, enabled when this one is revealed.
    void SetNextHint(const std::shared_ptr<Hint>& next) { nextHint_ = next; }
    std::shared_ptr<Hint> NextHint() const { return nextHint_.lock(); }

    // Gives the command line the focus once a reveal has finished (the document's InputFocus).
    std::function<void()> InputFocus;

    // A release on the enabled hint (sender = the hint).
    toolkit::Event<Hint&> Click;

    toolkit::TextBlock& Copy(std::size_t index) const { return *copies_.at(index).Block; }
    const CopyLook& Look(std::size_t index) const { return copies_.at(index).Look; }
    const toolkit::Storyboard& RevealStoryboard() const { return *reveal_; }

private:
    struct TextCopy {
        std::shared_ptr<toolkit::TextBlock> Block;
        CopyLook Look;
    };
    void SetColor(TextCopy& copy, toolkit::Color color);
    void SetShape(TextCopy& copy);
    void SetCursor(toolkit::Cursor cursor);
    // Each copy's values move to the targets over StoryboardMs; a missing offset leaves it alone.
    enum class Moves { ColorsAndShape, ColorsOnly };
    toolkit::Owned<toolkit::Storyboard> MakeStoryboard(const std::array<CopyLook, CopyCount>& targets,
                                                       Moves moves);
    static void Start(const toolkit::Owned<toolkit::Storyboard>& storyboard);

    std::shared_ptr<toolkit::Grid> layoutRoot_;
    std::array<TextCopy, CopyCount> copies_;
    bool enabled_ = true;
    std::weak_ptr<Hint> nextHint_;
    // Their animations write into this hint's copies: they go with it, even while running.
    toolkit::Owned<toolkit::Storyboard> reveal_, enable_, disable_;
};

} // namespace Morvanel::UI::Controls::Hints
