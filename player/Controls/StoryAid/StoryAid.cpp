/*
 * Switches the story-aid page between page art, topics and hints by changing the visibility of
 * three children that stay in one grid. Requests to show one of them go through Show, which the
 * constructor also calls, so the page opens on the art. A chosen topic bypasses Show: the list is
 * collapsed first and the event is passed on afterwards.
 */
#include "StoryAid.h"

#include "Current/Game.h"
#include "Current/Settings.h"

namespace Morvanel::UI::Controls {

StoryAid::StoryAid()
    : layoutRoot_(std::make_shared<toolkit::Grid>()), pageArt_(std::make_shared<Art>()),
      topicControl_(std::make_shared<Topic>()), hintControl_(std::make_shared<Hints::HintPage>()) {
    layoutRoot_->SetName("LayoutRoot");
    pageArt_->SetName("PageArt");
    topicControl_->SetName("TopicControl");
    hintControl_->SetName("HintControl");
    for (const toolkit::ElementPtr& child : Children())
        layoutRoot_->Children().Add(child);
    Show(pageArt_);
    SetContent(layoutRoot_);
    SetWidth(Settings::BookPageInnerInnerContentWidth);

    topicControl_->TopicChosen += [this](Topic&, const Topic::TopicEventArgs& args) {
        // The page stays empty until the next list, HideTopics or HideHints.
        topicControl_->SetVisibility(toolkit::Visibility::Collapsed);
        TopicChosen.Raise(*this, args);
    };
    hintControl_->CloseClick += [this](Hints::HintPage&) { HideHints(); };
    // The public callback is looked up when a call arrives, so it may be assigned after
    // construction.
    hintControl_->InputFocus = [this] {
        if (InputFocus) InputFocus();
    };
}

void StoryAid::Show(const toolkit::ElementPtr& shown) {
    for (const toolkit::ElementPtr& child : Children())
        child->SetVisibility(child == shown ? toolkit::Visibility::Visible : toolkit::Visibility::Collapsed);
}

void StoryAid::ShowTopics(const DocSystem::LumoXmlElementTopicList& topicList) {
    // Returning before Load leaves the buttons of the last list in place, merely hidden.
    if (topicList.Topics.empty()) {
        HideTopics();
        return;
    }
    topicControl_->Load(topicList);
    Show(topicControl_);
}

void StoryAid::HideTopics() {
    Show(pageArt_);
}

void StoryAid::ShowHints() {
    Show(hintControl_);
    FocusInput();
}

void StoryAid::HideHints() {
    Show(pageArt_);
    FocusInput();
}

void StoryAid::FocusInput() {
    // Raised before the callback, which thus finds it true even if a hovered topic button had
    // lowered it.
    Current::Game::IsInputFocusActive = true;
    if (InputFocus) InputFocus();
}

} // namespace Morvanel::UI::Controls
