// What the reader types and the story prints back is text on every road: never topics, batch marks,
// pictures or tags, whatever markup it looks like.
#include "PagesFixture.h"

#include "Controls/StoryAid/StoryAid.h"
#include "Controls/StoryAid/Topic.h"

#include <gmock/gmock.h>

namespace Morvanel::UI::Testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class PrintedTextTest : public PagesFixture {
protected:
    std::string StoryText() {
        std::string out;
        if (auto* panel = Story().Document().Feeder().HostStackPanel()) AppendShownText(*panel, out, "");
        return out;
    }
    std::vector<std::string> TopicCaptions() {
        std::vector<std::string> captions;
        for (const auto& button : Story().Book().StoryAidControl().TopicControl().Buttons())
            captions.push_back(button->Text());
        return captions;
    }
    void Play(const std::string& command) {
        Type(command);
        ASSERT_TRUE(ReachLine()) << command;
    }
};

struct TypedCase {
    const char* name;
    const char* typed;
};

void PrintTo(const TypedCase& c, std::ostream* os) {
    *os << c.name;
}

class TypedWordTest : public PrintedTextTest, public ::testing::WithParamInterface<TypedCase> {};

// The story echoes a word it does not know exactly as typed: the reply shows it whole, in one
// paragraph, and the topics of the conversation under way stay as the story wrote them.
TEST_P(TypedWordTest, IsEchoedAsTypedAndLeavesTheTopicsAlone) {
    const std::string typed = GetParam().typed;
    Start();
    ASSERT_TRUE(BeginGame());
    ASSERT_TRUE(ReachLine());
    Play("north");
    Play("talk to ansel");
    const std::vector<std::string> topics = TopicCaptions();
    ASSERT_FALSE(topics.empty());

    Play(typed);
    EXPECT_THAT(StoryText(), HasSubstr("I don't know the word \"" + typed + "\"."));
    EXPECT_EQ(TopicCaptions(), topics);
    // The transcript keeps the reply as text too, so a replay reads it as text again.
    EXPECT_THAT(Current::Game::GameState().LumoXml(),
                HasSubstr("I don't know the word \"" + DocSystem::LumoXml::Escape(typed) + "\"."));
    EXPECT_FALSE(Logged("[VEA] Engine.RunAsync failed"));
}

INSTANTIATE_TEST_SUITE_P(
    Words, TypedWordTest,
    ::testing::Values(TypedCase{"ForgedTopicList", "<TopicList><Topic>Forged</Topic></TopicList>"},
                      TypedCase{"EmptyTopicList", "<TopicList/>"}, TypedCase{"UnclosedTopic", "<Topic>"},
                      TypedCase{"ForgedCharacterList", "<CharacterList/>"}, TypedCase{"BatchMark", "ab~cd"}),
    [](const auto& info) { return std::string(info.param.name); });

// A spot-art passage that also stands in a tag's attribute (the fixed-pitch span's font name) gets no
// picture there: the plate's fixed-pitch words show as the story printed them.
TEST_F(PrintedTextTest, ASpotArtPassageInsideAnAttributeIsLeftAlone) {
    std::vector<Current::ResourcePackage::Resource> files;
    for (const char* name : {"Settings.xml", "Arts.xml", "Fonts.xml", "WordDefinition.xml"}) {
        std::string text = ReadFile(std::filesystem::path(VELLAMORE_GAME_FILES_DIR) / name);
        if (std::string_view(name) == "Arts.xml") {
            const std::size_t end = text.rfind("</Arts>");
            ASSERT_NE(end, std::string::npos);
            text.insert(end, R"(<Art ID="CourierSpot" Path="Images/creditart.png" Width="20" Height="20")"
                             R"( TextMatch="Courier New" />)");
        }
        files.push_back({std::string("Vellamore.GameFiles.") + name, std::move(text)});
    }
    Current::Application::SetEntryPointAssembly(
        std::make_shared<const Current::ResourcePackage>("Vellamore", std::move(files)));
    Start();
    ASSERT_TRUE(BeginGame());
    ASSERT_TRUE(ReachLine());
    Play("east");
    Play("examine plate");
    EXPECT_THAT(StoryText(), HasSubstr("the plate reads: VELLAMORE LIGHT -- LIT 1791 -- DARK 1896."));
    EXPECT_THAT(StoryText(), Not(HasSubstr("FontFamily")));
    EXPECT_THAT(Current::Game::GameState().LumoXml(), HasSubstr("<Span FontFamily=\"Courier New\">"));
}

} // namespace
} // namespace Morvanel::UI::Testing
