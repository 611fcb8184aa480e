#pragma once

#include "Current/StoryHandle.h"

#include <optional>
#include <string_view>

namespace Vellamore {

// The game's hooks: the meta-commands the reader can type and the map pages of the contents page.
class StoryHandle : public Morvanel::UI::StoryHandle {
public:
    enum class MetaCommand { Restart, Quit, Help, Map, Hints };

    // The meta-command an entered line names: trimmed, compared without regard to case, whole words
    // only ("map" is one, "map room" is not).
    static std::optional<MetaCommand> FindMetaCommand(std::string_view input);

    // A meta-command is echoed and kept from the story; anything else passes unchanged.
    ParseInputArgs ParseInput(ParseInputArgs args) override;
    // Start and load put the map halves on the miscellaneous pages (once per run); the map entry
    // jumps straight to them and needs nothing more from the book.
    bool TocSelect(TocArgs& args) override;

    // Forgets that the map halves were placed (a new run, for tests).
    static void ResetMapPages();

private:
    static inline bool s_mapPagesAdded = false;
};

} // namespace Vellamore
