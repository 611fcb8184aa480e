#pragma once

#include "Topic.h"

#include "Controls/Art/Art.h"
#include "Controls/Hints/HintPage.h"
#include "DocSystem/LumoXmlElement.h"

#include "toolkit/core/ContentControl.h"
#include "toolkit/core/Event.h"
#include "toolkit/core/Grid.h"

#include <array>
#include <functional>
#include <memory>
#include <string>

namespace Morvanel::UI::Controls {

// The content of the book's "StoryAid" page, facing the story: the scene's page art, the topics of
// a conversation, or the hints; at most one at a time, and none after a topic has been chosen.
class StoryAid : public toolkit::UserControl {
public:
    StoryAid();

    const std::string& PageArtID() const { return pageArt_->ID(); }
    // The scene's picture (the story's theme); seen only while the page art shows.
    void SetPageArtID(std::string artId) { pageArt_->SetID(std::move(artId)); }

    // A list with topics shows them (hiding the hints); an empty one shows the page art.
    void ShowTopics(const DocSystem::LumoXmlElementTopicList& topicList);
    void HideTopics();
    void ShowHints();
    void HideHints();
    // The story's hint text rebuilds the hints page; a faulty text throws (see HintPage::AddHints).
    void AddHints(const std::string& hints) { hintControl_->AddHints(hints); }

    // Gives the command line the focus (the document's InputFocus); may stay empty.
    std::function<void()> InputFocus;

    // A topic was chosen, after the topic list has been collapsed: its ID is the story's command.
    toolkit::Event<StoryAid&, const Topic::TopicEventArgs&> TopicChosen;

    Art& PageArt() const { return *pageArt_; }
    Topic& TopicControl() const { return *topicControl_; }
    Hints::HintPage& HintControl() const { return *hintControl_; }

private:
    // Page art, topics and hints, in that order.
    std::array<toolkit::ElementPtr, 3> Children() const { return {pageArt_, topicControl_, hintControl_}; }
    void Show(const toolkit::ElementPtr& shown);
    void FocusInput();

    std::shared_ptr<toolkit::Grid> layoutRoot_;
    std::shared_ptr<Art> pageArt_;
    std::shared_ptr<Topic> topicControl_;
    std::shared_ptr<Hints::HintPage> hintControl_;
};

} // namespace Morvanel::UI::Controls
