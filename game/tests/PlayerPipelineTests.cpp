/*
 * Runs real story turns through the player's own stages and checks what a reader would get.
 * StoryDriver supplies the output of a turn, ScreenUpdate turns it into screen actions, and the
 * markup of the document actions is parsed into elements. PlayerPipeline collects actions and
 * elements over the whole run, so the test plays its commands first and examines the two lists
 * afterwards.
 */
#include "GameFiles.h"
#include "StoryDriver.h"

#include "DocSystem/LumoXmlElementCollection.h"
#include "DocSystem/ScreenUpdate.h"
#include "DocSystem/SpotArtTable.h"
#include "DocSystem/WordDef.h"
#include "Helpers/Text.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

using Morvanel::UI::DocSystem::LumoXmlElementCollection;
using Morvanel::UI::DocSystem::ScreenAction;
using Morvanel::UI::DocSystem::ScreenUpdate;
using Morvanel::UI::DocSystem::ScreenUpdateContext;
using Morvanel::UI::DocSystem::SpotArtTable;
using Morvanel::UI::DocSystem::StoryPackage;
using Morvanel::UI::DocSystem::WordDef;
using Morvanel::UI::Helpers::Text;
using OpCode = Morvanel::UI::DocSystem::LumoXml::OpCode;
using Vellamore::Tests::StoryDriver;
using Vellamore::Tests::Turn;

namespace {

// The story's output as the player's package handler turns it into markup, and that markup as the
// player's parser reads it.
class PlayerPipeline {
public:
    PlayerPipeline() {
        spotArt_.Load(Vellamore::Tests::ReadText(Vellamore::Tests::GameFilePath("Arts.xml")));
        // The glossary is reached through static functions and outlives a single pipeline, so what
        // an earlier one left is dropped before the reader for the game's word file is set.
        WordDef::Reset();
        WordDef::SetReader([] { return Vellamore::Tests::LoadGameFile("WordDefinition.xml"); });
    }

    // Turns must be shown in story order. The context is built anew for each turn, so the two mode
    // flags are kept in the object; an action that sets one affects the next call of UpdateScreen,
    // not the actions already returned for this turn.
    void Show(const Turn& turn) {
        StoryPackage package;
        for (const auto& [channel, text] : turn.Output)
            package[channel] = Text::Utf8(text);
        ScreenUpdateContext context;
        context.IsStoryMode = storyMode_;
        context.IsStoryReady = storyReady_;
        context.SpotArt = &spotArt_;
        context.TagWordDefs = [](std::string_view text) { return WordDef::ParseTextForWordDefs(text); };
        for (const ScreenAction& action : ScreenUpdate::UpdateScreen(package, context)) {
            Actions.push_back(action);
            if (action.Kind == ScreenAction::Kinds::GameModeStory) storyMode_ = true;
            if (action.Kind == ScreenAction::Kinds::StoryReady) storyReady_ = true;
            if (action.Kind == ScreenAction::Kinds::Document) Parse(action.Text);
        }
    }

    std::vector<ScreenAction> Actions;
    std::vector<Morvanel::UI::DocSystem::LumoXmlElement> Elements;

private:
    // Later markup continues from the collection before it; only the first starts from the number
    // 340.0. The old collection is drained into Elements but stays alive until its successor has
    // been built from it, which is why previous_ is replaced last.
    void Parse(const std::string& markup) {
        auto next = previous_ ? std::make_unique<LumoXmlElementCollection>(markup, *previous_)
                              : std::make_unique<LumoXmlElementCollection>(markup, 340.0);
        while (!next->Empty())
            Elements.push_back(next->TakeFront());
        previous_ = std::move(next);
    }

    SpotArtTable spotArt_;
    bool storyMode_ = false;
    bool storyReady_ = false;
    std::unique_ptr<LumoXmlElementCollection> previous_;
};

// The text of every header, glossary runs inside it included.
std::set<std::string> HeaderTexts(const std::vector<Morvanel::UI::DocSystem::LumoXmlElement>& elements) {
    // A set, so a room entered twice, as The Quay is here, counts once. Text runs are joined until
    // the header ends, because a glossary word splits a header into several runs; a header that is
    // never closed is left out.
    std::set<std::string> texts;
    std::string text;
    bool inHeader = false;
    for (const auto& element : elements) {
        if (element.OpCode == OpCode::HeaderBegin) {
            inHeader = true;
            text.clear();
        } else if (element.OpCode == OpCode::HeaderEnd && inHeader) {
            inHeader = false;
            texts.insert(text);
        } else if (element.OpCode == OpCode::Text && inHeader) {
            text += element.Data;
        }
    }
    return texts;
}

TEST(PlayerPipeline, TheStorysOutputBecomesHeadersTopicsPicturesAndGlossaryWords) {
    PlayerPipeline player;
    StoryDriver story(Vellamore::Tests::ReadStoryImage());
    player.Show(story.Start());
    for (const std::string command :
         {"talk to ferryman", "goodbye", "north", "talk to ansel", "ask ansel about key", "south", "credits"})
        player.Show(story.Line(command));

    const auto& elements = player.Elements;
    const std::set<std::string> headers = HeaderTexts(elements);
    EXPECT_EQ(headers, (std::set<std::string>{"The Quay", "The Harbour Office"}));

    std::set<std::string> arts;
    // A vector keeps order and repeats: talking to Ansel and then asking about the key each bring
    // up a topic list under the same name.
    std::vector<std::string> speakers;
    bool askedForTheKey = false;
    std::size_t glossaryRuns = 0;
    for (const auto& element : elements) {
        if (element.OpCode == OpCode::Art) arts.insert(element.Data);
        if (element.OpCode == OpCode::WordDefOn) ++glossaryRuns;
        if (element.OpCode != OpCode::TopicList) continue;
        speakers.push_back(element.Data);
        // The topic counts only when it also carries a caption, as one without text would give the
        // reader nothing to choose.
        for (const auto& topic : element.Topics)
            askedForTheKey = askedForTheKey || (topic.ID == "ask ansel about key" && !topic.Text.empty());
    }
    EXPECT_EQ(arts, (std::set<std::string>{"SpotArt_Island", "Link_Edition", "Link_Compiler"}));
    // Lists of two speakers, each followed by the empty list that ends the conversation.
    EXPECT_EQ(speakers, (std::vector<std::string>{"Ferryman", "", "Ansel Brandt", "Ansel Brandt", ""}));
    EXPECT_TRUE(askedForTheKey);
    EXPECT_GT(glossaryRuns, 5u);

    // Without this flag the loop would pass when no credits action had arrived at all.
    bool credits = false;
    for (const ScreenAction& action : player.Actions) {
        if (action.Kind != ScreenAction::Kinds::CreditsText) continue;
        credits = true;
        EXPECT_NE(action.Text.find("\xC2\xA9 2026 The Vellamore Players\n"), std::string::npos)
            << action.Text;
        EXPECT_NE(action.Text.find("\nby the Vellamore Players\n"), std::string::npos) << action.Text;
        EXPECT_NE(action.Text.find("\n \"first illustrated edition\""), std::string::npos) << action.Text;
    }
    EXPECT_TRUE(credits);
}

} // namespace
