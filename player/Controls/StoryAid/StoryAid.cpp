#include "StoryAid.h"

#include "Current/Game.h"
#include "Current/Settings.h"

namespace Morvanel::UI::Controls {

StoryAid::StoryAid()
    : _layoutRoot(std::make_shared<toolkit::Grid>()), _pageArt(std::make_shared<Art>()),
      _topicControl(std::make_shared<Topic>()), _hintControl(std::make_shared<Hints::HintPage>()) {
    _layoutRoot->SetName("LayoutRoot");
    _pageArt->SetName("PageArt");
    _topicControl->SetName("TopicControl");
    _hintControl->SetName("HintControl");
    for (const toolkit::ElementPtr& child : Children())
        _layoutRoot->Children().Add(child);
    Show(_pageArt);
    SetContent(_layoutRoot);
    SetWidth(Settings::BookPageInnerInnerContentWidth);

    _topicControl->TopicChosen += [this](Topic&, const Topic::TopicEventArgs& args) {
        // The page stays empty until the next list, HideTopics or HideHints.
        _topicControl->SetVisibility(toolkit::Visibility::Collapsed);
        TopicChosen.Raise(*this, args);
    };
    _hintControl->CloseClick += [this](Hints::HintPage&) { HideHints(); };
    _hintControl->InputFocus = [this] {
        if (InputFocus) InputFocus();
    };
}

void StoryAid::Show(const toolkit::ElementPtr& shown) {
    for (const toolkit::ElementPtr& child : Children())
        child->SetVisibility(child == shown ? toolkit::Visibility::Visible : toolkit::Visibility::Collapsed);
}

void StoryAid::ShowTopics(const DocSystem::LumoXmlElementTopicList& topicList) {
    if (topicList.Topics.empty()) {
        HideTopics();
        return;
    }
    _topicControl->Load(topicList);
    Show(_topicControl);
}

void StoryAid::HideTopics() {
    Show(_pageArt);
}

void StoryAid::ShowHints() {
    Show(_hintControl);
    FocusInput();
}

void StoryAid::HideHints() {
    Show(_pageArt);
    FocusInput();
}

void StoryAid::FocusInput() {
    Current::Game::IsInputFocusActive = true;
    if (InputFocus) InputFocus();
}

} // namespace Morvanel::UI::Controls
