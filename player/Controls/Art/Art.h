#pragma once

#include "ArtTable.h"

#include "toolkit/core/ContentControl.h"
#include "toolkit/core/Grid.h"
#include "toolkit/core/Lifetime.h"
#include "toolkit/core/Owned.h"
#include "toolkit/core/Storyboard.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Morvanel::UI::Controls {

enum class ArtTypes : std::int32_t { PNG = 0, XAML = 1 };

// A picture of the game's art table, shown by art identifier: a bitmap, a drawing (fetched and read
// as XAML), or a text link. A change of picture cross-fades over 1 s unless the entry says not to.
// Faults of a load go to the application's unhandled-error handling; the control keeps what it had.
class Art : public toolkit::UserControl {
public:
    static constexpr double FadeMs = 1000;

    Art();

    const std::string& ID() const { return id_; }
    // Shows the first identifier of a comma-separated list that has an entry (empty: shows nothing).
    void SetID(std::string id);

    bool FadeArt() const { return fadeArt_; }
    void SetFadeArt(bool fade) { fadeArt_ = fade; }

    // The room an entry takes: its size plus its margin; 0 x 0 unless exactly one entry has the
    // identifier. A table that cannot be read or a bad number throws.
    static toolkit::Size WidthAndHeight(std::string_view artId);

    // From the entry; read right after setting ID.
    ArtAlign Align = ArtAlign::Center;
    ArtTypes ArtType = ArtTypes::PNG;

    const std::shared_ptr<toolkit::Grid>& LayoutRoot() const { return layoutRoot_; }

private:
    void Load();
    void ShowLink(const ArtEntry& entry);
    void ShowElement(toolkit::ElementPtr element);
    void StopFade();
    static void Report(std::exception_ptr error);

    std::string id_;
    bool fadeArt_ = true;
    std::shared_ptr<toolkit::Grid> layoutRoot_;
    toolkit::ElementPtr currentElement_;
    toolkit::ElementPtr pastElement_;
    toolkit::Owned<toolkit::Storyboard> fade_;
    // Drawings arrive later; they find the control only while it lives.
    toolkit::Lifetime lifetime_;
};

} // namespace Morvanel::UI::Controls
