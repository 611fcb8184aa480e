#include "Controls/TableOfContent/RestartFlow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace TocTests {
namespace {

using Morvanel::UI::Controls::FlowInput;
using Morvanel::UI::Controls::FlowOutcome;
using Morvanel::UI::Controls::FlowState;
using Morvanel::UI::Controls::RestartFlow;
using S = FlowState;
using I = FlowInput;

// A flow brought into a state the way the reader and the story bring it there.
RestartFlow In(FlowState state) {
    std::vector<FlowInput> path;
    switch (state) {
    case S::AskingQuit:
        path = {I::Quit};
        break;
    case S::Asking:
        path = {I::Restart};
        break;
    case S::SaveWanted:
        path = {I::KeyRequest, I::Restart, I::Yes};
        break;
    case S::Saving:
        path = {I::Restart, I::Yes, I::LineRequest};
        break;
    case S::Restarting:
        path = {I::Restart, I::No};
        break;
    default:
        break;
    }
    RestartFlow flow;
    for (const FlowInput input : path)
        flow.On(input);
    return flow;
}

// The story ends in any state, and any input follows: nothing waits for the story any more (no save
// can come), and the reader, having cancelled a quit question that is up, can always restart.
TEST(RestartFlow, AfterTheStoryEndsEveryStateAndInputLeavesAWayOut) {
    for (std::size_t s = 0; s < RestartFlow::StateCount; ++s)
        for (std::size_t i = 0; i < RestartFlow::InputCount; ++i) {
            const auto state = static_cast<FlowState>(s);
            const auto input = static_cast<FlowInput>(i);
            SCOPED_TRACE("state " + std::to_string(s) + ", input " + std::to_string(i));
            RestartFlow flow = In(state);
            ASSERT_EQ(flow.State(), state);
            flow.On(I::StoryEnded);
            flow.On(input);
            EXPECT_NE(flow.State(), S::SaveWanted);
            EXPECT_NE(flow.State(), S::Saving);
            EXPECT_NE(flow.State(), S::Asking) << "no save is offered for a story that ended";
            if (flow.State() == S::AskingQuit) flow.On(I::No);
            if (flow.State() == S::Restarting) continue;
            EXPECT_EQ(flow.On(I::Restart), FlowOutcome::Reset);
            EXPECT_EQ(flow.State(), S::Restarting);
        }
}

} // namespace
} // namespace TocTests
