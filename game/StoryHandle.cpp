/*
 * Acts on the reader's typed line or contents-page choice before the base class gets it.
 * ParseInput looks the line up with FindMetaCommand, runs the matching action and clears
 * ContinueWithInput; TocSelect adds the map halves or sets the jump flags. Both then call the base
 * method, whether or not they did anything themselves. The added-pages flag is static, so all
 * instances share it until ResetMapPages clears it.
 */
#include "StoryHandle.h"

#include "Controls/MapLeft.h"
#include "Controls/MapRight.h"
#include "Helpers/Text.h"

#include <array>
#include <memory>
#include <utility>

namespace Vellamore {

using Morvanel::UI::TableOfContentAction;
using Morvanel::UI::Helpers::Text;

std::optional<StoryHandle::MetaCommand> StoryHandle::FindMetaCommand(std::string_view input) {
    static constexpr std::array<std::pair<std::string_view, MetaCommand>, 6> words{{
        {"restart", MetaCommand::Restart},
        {"quit", MetaCommand::Quit},
        {"help", MetaCommand::Help},
        {"map", MetaCommand::Map},
        {"hint", MetaCommand::Hints},
        {"hints", MetaCommand::Hints},
    }};
    const std::string_view command = Text::Trim(input);
    // The whole trimmed line must equal a word: " Hints " gives Hints, while an empty line matches
    // nothing and yields nullopt.
    for (const auto& [word, meta] : words)
        if (Text::EqualsIgnoreCase(command, word)) return meta;
    return std::nullopt;
}

StoryHandle::ParseInputArgs StoryHandle::ParseInput(ParseInputArgs args) {
    if (const auto meta = FindMetaCommand(args.Input)) {
        args.ContinueWithInput = false;
        switch (*meta) {
        case MetaCommand::Restart:
            RestartGame();
            break;
        case MetaCommand::Quit:
            QuitGame();
            break;
        case MetaCommand::Help:
            ShowManual();
            break;
        case MetaCommand::Map:
            GoToMiscPages();
            break;
        case MetaCommand::Hints:
            ShowHints();
            break;
        }
    }
    // The base runs for meta-commands too, after their action, and learns from ContinueWithInput
    // that the line was taken.
    return Morvanel::UI::StoryHandle::ParseInput(std::move(args));
}

bool StoryHandle::TocSelect(TocArgs& args) {
    if (args.TocItem == TableOfContentAction::StartNewGame ||
        args.TocItem == TableOfContentAction::RestoreGame) {
        // Every start and load would otherwise stack another identical pair on the same spot.
        if (!s_mapPagesAdded) {
            args.LeftPageControlsAdd(std::make_shared<Controls::MapLeft>());
            args.RightPageControlsAdd(std::make_shared<Controls::MapRight>());
            s_mapPagesAdded = true;
        }
    }
    if (args.TocItem == TableOfContentAction::Map) {
        // Set before the base call, which receives these same arguments by reference.
        args.GoDirectly = true;
        args.GoToItem = true;
        args.IsItemHandled = true;
    }
    return Morvanel::UI::StoryHandle::TocSelect(args);
}

void StoryHandle::ResetMapPages() {
    s_mapPagesAdded = false;
}

} // namespace Vellamore
