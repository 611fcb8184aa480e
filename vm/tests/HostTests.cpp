/*
 * Drives stories through the engine as a host would and checks what passes between the two. A
 * request for input or for saving makes Run return; the host's handler fills in the arguments, and
 * Resume hands the answer to the story and carries on. Without a handler the story gets a refusal
 * and the run doesn't pause. A run that has ended, by a return, a fault or a failed answer, can't
 * be resumed. The later tests flood the output to show that one turn's text is bounded across
 * channels and that a line request starts a new turn.
 */
#include "EngineHarness.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Morvanel::VM;
using namespace VmTest;

namespace {

// A story that prints "hi", reads a line into a buffer of `bufSize` bytes at RAM offset 0x100, stores the
// maker call's result at RAM 0, prints "bye" and ends.
std::vector<std::uint8_t> LineStory(std::uint32_t bufSize) {
    StoryBuilder story;
    Begin(story);
    UseChannels(story);
    // Seeded with 7, so that a 0 found here later proves the call stored its result.
    story.I(Op::copy, {C(7), Ram(0)});
    story.I(Op::streamchar, {C('h')});
    story.I(Op::streamchar, {C('i')});
    story.I(Op::lumocall, {C(1), C4(story.ramStart + 0x100), C(bufSize), Ram(0)});
    story.I(Op::streamchar, {C('b')});
    story.I(Op::return_, {C(0)});
    return story.Build();
}

// Copies RAM bytes unchanged, so a stored 0xE9 compares equal to "\xE9".
std::string Bytes(const Harness& run, std::uint32_t offset, std::uint32_t count) {
    std::string out;
    for (std::uint32_t i = 0; i < count; ++i)
        out += static_cast<char>(run.RamByte(offset + i));
    return out;
}

TEST(Host, OutputIsDeliveredOnceAtTheEnd) {
    StoryBuilder story;
    Begin(story);
    UseChannels(story);
    story.I(Op::streamchar, {C('x')});
    story.I(Op::return_, {C(0)});
    Harness run(story);
    EXPECT_EQ(run.Run(), EngineRequest::Ended);
    EXPECT_EQ(run.deliveries, 1);
    EXPECT_EQ(run.text, "<Paragraph>x</Paragraph>");
    EXPECT_THROW(run.engine->Resume(), std::logic_error);
    EXPECT_THROW(run.engine->Run(), std::logic_error);
}

TEST(Host, LineRequestsWriteTheLine) {
    struct Case {
        const char* name;
        std::uint32_t bufSize;
        // Unset stands for a host that gives no line; the cases show that this and an empty line
        // both store length 0.
        std::optional<std::u16string> line;
        std::uint32_t lengthWord;
        std::string bytes;
    } cases[] = {
        {"look", 100, u"look", 4, "look"},          {"cut to the buffer", 4, u"0123456789", 4, "0123"},
        {"latin-1 byte", 10, u"\u00E9", 1, "\xE9"}, {"beyond latin-1", 10, u"a\u263Ab", 3, "a?b"},
        {"no line", 10, std::nullopt, 0, ""},       {"empty line", 10, u"", 0, ""},
    };
    // The size caps the characters, which follow the length word: size 4 turns ten characters into
    // length 4 at 0x100 and "0123" from 0x104. A character beyond Latin-1 becomes one question
    // mark, so three characters stay three.
    for (const Case& c : cases) {
        Harness run(LineStory(c.bufSize));
        int asked = 0;
        run.engine->LineWantedAsync = [&](Engine&, LineWantedEventArgs& args) {
            ++asked;
            args.Line = c.line;
        };
        ASSERT_EQ(run.Run(), EngineRequest::LineWanted) << c.name;
        EXPECT_EQ(run.text, "<Paragraph>hi</Paragraph>") << "delivered before the request";
        EXPECT_EQ(run.Resume(), EngineRequest::Ended);
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(run.Ram(0x100), c.lengthWord) << c.name;
        EXPECT_EQ(Bytes(run, 0x104, c.lengthWord), c.bytes) << c.name;
        EXPECT_EQ(run.Ram(0), 0u);
        EXPECT_EQ(run.deliveries, 2);
    }
}

TEST(Host, LineRequestWithoutHostOrRoom) {
    {
        Harness run(LineStory(3));
        run.engine->LineWantedAsync = [](Engine&, LineWantedEventArgs&) { FAIL() << "host asked"; };
        // The marker shows whether the length word is written. Size 3 leaves it at 0x55 without
        // asking the host, yet the call still answers 0 and the text printed before it goes out in
        // its own delivery.
        run.engine->Image().WriteInt32(run.ramStart + 0x100, 0x55);
        EXPECT_EQ(run.Run(), EngineRequest::Ended);
        EXPECT_EQ(run.Ram(0x100), 0x55u) << "memory untouched";
        EXPECT_EQ(run.Ram(0), 0u);
        EXPECT_EQ(run.deliveries, 2);
    }
    {
        Harness run(LineStory(10));
        // With room but no handler the story gets an empty line: the marker is overwritten with
        // length 0 and the run doesn't pause.
        run.engine->Image().WriteInt32(run.ramStart + 0x100, 0x55);
        EXPECT_EQ(run.Run(), EngineRequest::Ended);
        EXPECT_EQ(run.Ram(0x100), 0u);
    }
}

TEST(Host, TextWaitsForASubscriber) {
    Harness run(LineStory(10));
    run.engine->OutputReady = nullptr;
    run.engine->LineWantedAsync = [](Engine&, LineWantedEventArgs& args) { args.Line.emplace(1, u'x'); };
    ASSERT_EQ(run.Run(), EngineRequest::LineWanted);
    std::string delivered;
    // Subscribing during the pause is enough: "hi" was kept, and as it had not been delivered its
    // paragraph stayed open, so it arrives together with "b" as one.
    run.engine->OutputReady = [&](Engine&, const OutputReadyEventArgs& e) {
        for (const auto& [channel, text] : e.Package)
            delivered += Narrow(text);
    };
    EXPECT_EQ(run.Resume(), EngineRequest::Ended);
    EXPECT_EQ(delivered, "<Paragraph>hib</Paragraph>");
}

TEST(Host, KeyRequests) {
    struct Case {
        const char* name;
        bool host;
        std::optional<char16_t> key;
        std::uint32_t expected;
    } cases[] = {
        {"A", true, u'A', 65}, {"unset", true, std::nullopt, 0}, {"no host", false, std::nullopt, 0}};
    for (const Case& c : cases) {
        StoryBuilder story;
        Begin(story, 1);
        story.I(Op::lumocall, {C(7), C(0), C(0), Local(0)});
        story.I(Op::copy, {Local(0), Ram(0)});
        story.I(Op::return_, {C(0)});
        Harness run(story);
        // A marker, since 0 is the expected answer both for an unset key and for no host.
        run.engine->Image().WriteInt32(run.ramStart, 0x55);
        if (c.host)
            run.engine->KeyWantedAsync = [&](Engine&, KeyWantedEventArgs& args) { args.Char = c.key; };
        EngineRequest request = run.Run();
        if (c.host) {
            ASSERT_EQ(request, EngineRequest::KeyWanted) << c.name;
            request = run.Resume();
        }
        EXPECT_EQ(request, EngineRequest::Ended);
        EXPECT_EQ(run.Ram(0), c.expected) << c.name;
    }
}

TEST(Host, AFailedAnswerEndsTheRun) {
    Harness run(LineStory(10));
    run.engine->LineWantedAsync = [](Engine&, LineWantedEventArgs&) {};
    ASSERT_EQ(run.Run(), EngineRequest::LineWanted);
    // Fail rethrows the exception it was given and ends the run, so the only delivery is the one
    // made before the request.
    EXPECT_THROW(run.engine->Fail(std::make_exception_ptr(std::runtime_error("host failed"))),
                 std::runtime_error);
    EXPECT_THROW(run.engine->Resume(), std::logic_error);
    EXPECT_EQ(run.deliveries, 1);
}

TEST(Host, AFaultDeliversTheTextPrintedBeforeIt) {
    StoryBuilder story;
    Begin(story);
    UseChannels(story);
    story.I(Op::streamchar, {C('x')});
    // Nothing has been pushed, so this pop faults. The text goes out, its paragraph closed, before
    // the exception reaches the caller.
    story.I(Op::copy, {Sp(), Ram(0)});
    Harness run(story);
    EXPECT_EQ(run.Fault(), "Stack underflow");
    EXPECT_EQ(run.deliveries, 1);
    EXPECT_EQ(run.text, "<Paragraph>x</Paragraph>");
    EXPECT_THROW(run.engine->Resume(), std::logic_error);
}

TEST(Host, AFaultWithNothingPrintedDeliversNothing) {
    StoryBuilder story;
    Begin(story);
    // The same pop with no text before it: the handler is not called with an empty package.
    story.I(Op::copy, {Sp(), Ram(0)});
    Harness run(story);
    EXPECT_EQ(run.Fault(), "Stack underflow");
    EXPECT_EQ(run.deliveries, 0);
}

TEST(Host, ResumeFromInsideARequestCallbackIsRefused) {
    // The key goes to local 0 of a function called from the start function; a resume from inside the
    // callback would store it before the destination is known.
    StoryBuilder story;
    const std::uint32_t f = story.Locals(1);
    story.I(Op::lumocall, {C(7), C(0), C(0), Local(0)});
    story.I(Op::copy, {Local(0), Ram(0)});
    story.I(Op::return_, {C(0)});
    Begin(story, 1);
    story.I(Op::callf, {C4(f), Discard()});
    // Local 0 of the start function must stay 0; a key stored in the wrong frame would show up
    // here.
    story.I(Op::copy, {Local(0), Ram(4)});
    story.I(Op::return_, {C(0)});
    Harness run(story);
    std::string refusal;
    run.engine->KeyWantedAsync = [&](Engine& engine, KeyWantedEventArgs& args) {
        // Set before the inner Resume, so there would be a key to store if that call were
        // accepted. The refusal leaves the request pending, and the outer Resume below answers it
        // with 'K'.
        args.Char = u'K';
        try {
            engine.Resume();
        } catch (const std::logic_error& error) {
            refusal = error.what();
        }
    };
    ASSERT_EQ(run.Run(), EngineRequest::KeyWanted);
    EXPECT_EQ(refusal, "Resume() may not be called from inside a request callback");
    EXPECT_TRUE(run.engine->IsWaiting());
    EXPECT_EQ(run.Resume(), EngineRequest::Ended);
    EXPECT_EQ(run.Ram(0), static_cast<std::uint32_t>('K'));
    EXPECT_EQ(run.Ram(4), 0u);
}

TEST(Host, ChannelsStylesAndFilterConsent) {
    StoryBuilder story;
    Begin(story);
    UseChannels(story);
    story.I(Op::lumocall, {C(5), C(2), C(0), Discard()}); // Location
    story.I(Op::streamchar, {C('<')});
    story.I(Op::lumocall, {C(5), C(1), C(0), Discard()}); // Main
    story.I(Op::lumocall, {C(2), C(2), C(0), Discard()}); // Bold
    // Main escapes this character while the filter is on, whereas Location got it raw. Once the
    // filter is off the '&' goes through unescaped, but the tags already open are still closed.
    story.I(Op::streamchar, {C('<')});
    story.I(Op::lumocall, {C(6), C(0), C(0), Discard()}); // the story turns the filter off
    story.I(Op::streamchar, {C('&')});
    story.I(Op::lumocall, {C(5), C(18), C(0), Discard()});
    Harness run(story);
    std::map<OutputChannel, std::string> package;
    run.engine->OutputReady = [&](Engine&, const OutputReadyEventArgs& e) {
        for (const auto& [channel, text] : e.Package)
            package[channel] += Narrow(text);
    };
    EXPECT_EQ(run.Fault(), "Invalid output channel 18");
    // The text before the fault is delivered, Main's paragraph closed.
    EXPECT_EQ(package[OutputChannel::Location], "<");
    EXPECT_EQ(package[OutputChannel::Main], "<Paragraph><Bold>&lt;&</Bold></Paragraph>");

    StoryBuilder ok;
    Begin(ok);
    UseChannels(ok);
    ok.I(Op::lumocall, {C(5), C(2), C(0), Discard()});
    ok.I(Op::streamchar, {C('<')});
    ok.I(Op::lumocall, {C(5), C(1), C(0), Discard()});
    ok.I(Op::lumocall, {C(2), C(2), C(0), Discard()});
    ok.I(Op::streamchar, {C('<')});
    ok.I(Op::lumocall, {C(6), C(0), C(0), Discard()});
    ok.I(Op::streamchar, {C('&')});
    ok.I(Op::return_, {C(0)});
    Harness second(ok);
    // The copied handler still writes to the same package by reference and appends to it, which is
    // why the package is cleared before the second run.
    second.engine->OutputReady = run.engine->OutputReady;
    package.clear();
    EXPECT_EQ(second.Run(), EngineRequest::Ended);
    EXPECT_EQ(package[OutputChannel::Location], "<");
    EXPECT_EQ(package[OutputChannel::Main], "<Paragraph><Bold>&lt;&</Bold></Paragraph>");
}

TEST(Host, HostCanRefuseTheFilter) {
    StoryBuilder story;
    Begin(story);
    UseChannels(story);
    story.I(Op::streamchar, {C('<')});
    story.I(Op::return_, {C(0)});
    Harness run(story);
    // Set before the run. With the filter off the text gets neither escapes nor a paragraph around
    // it.
    run.engine->SetOutputFilterEnabled(false);
    EXPECT_FALSE(run.engine->OutputFilterEnabled());
    EXPECT_EQ(run.Run(), EngineRequest::Ended);
    EXPECT_EQ(run.text, "<");
}

TEST(Host, SaveAndRestoreRequestsWithoutAnAnswerFail) {
    StoryBuilder story;
    Begin(story);
    story.I(Op::save, {C(0), Ram(0)});
    story.I(Op::restore, {C(0), Ram(4)});
    story.I(Op::return_, {C(0)});
    {
        // No handlers: both opcodes store 1, the failure result, and the run goes straight to its
        // end.
        Harness run(story.Build());
        EXPECT_EQ(run.Run(), EngineRequest::Ended);
        EXPECT_EQ(run.Ram(0), 1u);
        EXPECT_EQ(run.Ram(4), 1u);
    }
    Harness run(story.Build());
    // Handlers that leave the arguments as they are still make the engine pause, once for each
    // opcode, and Resume then stores the same 1.
    run.engine->SaveRequestedAsync = [](Engine&, SaveRestoreEventArgs&) {};
    run.engine->LoadRequestedAsync = [](Engine&, SaveRestoreEventArgs&) {};
    EXPECT_EQ(run.Run(), EngineRequest::SaveRequested);
    EXPECT_EQ(run.Resume(), EngineRequest::LoadRequested);
    EXPECT_EQ(run.Resume(), EngineRequest::Ended);
    EXPECT_EQ(run.Ram(0), 1u);
    EXPECT_EQ(run.Ram(4), 1u);
}

// ---- the bound on one turn's text ----

constexpr std::uint32_t MaxText = static_cast<std::uint32_t>(OutputBuffer::MAX_TURN_TEXT);

// What the flood stories print: a C string of 22 characters, a Unicode string of 4, and a compressed
// string that never ends (its table's end marker is never reached, every bit printing an "a").
struct FloodData {
    std::uint32_t text = 0;
    std::uint32_t uniText = 0;
    std::uint32_t endless = 0;
};

// Repeats the body `count` times, counting in local 0 from 0.
void Loop(StoryBuilder& story, std::uint32_t count, const std::function<void()>& body) {
    // Reset here so that loops can follow one another in a function. The count is tested after the
    // body, so the body runs at least once, and it must leave local 0 alone.
    story.I(Op::copy, {C(0), Local(0)});
    const int top = story.NewLabel();
    story.Bind(top);
    body();
    story.I(Op::add, {Local(0), C(1), Local(0)});
    story.I(Op::jlt, {Local(0), C4(count), story.To(top)});
}

std::vector<std::uint8_t> FloodStory(const std::function<void(StoryBuilder&, const FloodData&)>& body) {
    StoryBuilder story;
    FloodData data;
    // The data goes to 0x500 and up and the code returns to 0x40 afterwards, so the code has to
    // end before 0x500.
    story.Org(0x500);
    data.text = story.CString("All work and no play. ");
    data.uniText = story.UniString(U"\u00E9t\u00E9 ");
    const std::uint32_t table = 0x600, root = table + 12;
    story.Org(table);
    // The table takes 24 bytes, 0x18: 12 of header, 9 for the branch at the root, 2 for the "a"
    // leaf and 1 for the end leaf. That puts the leaves at root + 9 and root + 11.
    story.Word(0x18);
    story.Word(3);
    story.Word(root);
    story.Byte(0); // root: 0 -> "a", 1 -> end
    story.Word(root + 9);
    story.Word(root + 11);
    story.Bytes({2, 'a', 1});
    story.decodingTable = table;
    data.endless = 0x620;
    story.Org(data.endless).Byte(0xE1); // then zero bits up to the end of memory
    story.Org(0x40);
    Begin(story, 1);
    UseChannels(story);
    body(story, data);
    story.I(Op::return_, {C(0)});
    return story.Build();
}

struct FloodCase {
    const char* name;
    std::function<void(StoryBuilder&, const FloodData&)> body;
};

// A story that prints without asking for input ends with the fault once its turn's text reaches the
// bound: the text before it is delivered, then the fault; nothing after it runs.
TEST(Host, ATurnThatPrintsWithoutEndEndsAtTheBound) {
    const auto select = [](StoryBuilder& story, std::uint32_t channel) {
        story.I(Op::lumocall, {C(5), C(channel), C(0), Discard()});
    };
    const FloodCase cases[] = {
        {"C strings on Main",
         [](StoryBuilder& story, const FloodData& d) {
             // Enough passes for about twice the bound, so a run that isn't stopped would end
             // normally and fail the check.
             Loop(story, 2 * MaxText / 22, [&] { story.I(Op::streamstr, {C4(d.text)}); });
         }},
        {"characters on Location",
         [&](StoryBuilder& story, const FloodData&) {
             select(story, 2);
             Loop(story, 2 * MaxText, [&] { story.I(Op::streamchar, {C('x')}); });
         }},
        {"numbers",
         [](StoryBuilder& story, const FloodData&) {
             Loop(story, 2 * MaxText / 7, [&] { story.I(Op::streamnum, {C4(1234567)}); });
         }},
        {"Unicode strings",
         [](StoryBuilder& story, const FloodData& d) {
             Loop(story, 2 * MaxText / 4, [&] { story.I(Op::streamstr, {C4(d.uniText)}); });
         }},
        {"style changes alone",
         [](StoryBuilder& story, const FloodData&) {
             story.I(Op::streamchar, {C('x')});
             // Switching to bold and back prints no characters, so apart from the one "x" the
             // bound is reached through markup alone.
             Loop(story, MaxText, [&] {
                 story.I(Op::lumocall, {C(2), C(2), C(0), Discard()});
                 story.I(Op::lumocall, {C(2), C(1), C(0), Discard()});
             });
         }},
        {"two channels together",
         [&](StoryBuilder& story, const FloodData& d) {
             select(story, 2);
             // About half the bound goes to one channel, then up to the whole of it to another, so
             // the fault comes at the expected size only if both are counted together.
             Loop(story, MaxText / 44 + 1, [&] { story.I(Op::streamstr, {C4(d.text)}); });
             select(story, 3);
             Loop(story, MaxText / 22, [&] { story.I(Op::streamstr, {C4(d.text)}); });
         }},
        {"a compressed string that never ends",
         [](StoryBuilder& story, const FloodData& d) {
             // Each zero bit prints one "a", so 0x200000 bytes of memory hold over 16 million of
             // them, and the bound is met before memory ends.
             story.I(Op::setmemsize, {C4(0x200000), Discard()});
             story.I(Op::streamstr, {C4(d.endless)});
         }},
    };
    for (const FloodCase& c : cases) {
        Harness run(FloodStory(c.body));
        EXPECT_EQ(run.Fault(), "Too much output in one turn") << c.name;
        EXPECT_EQ(run.deliveries, 1) << c.name;
        // The 64 characters either way leave room for closing tags and for a last piece that
        // doesn't fit exactly. Narrow gives one char for each UTF-16 unit, so the sizes compare
        // directly.
        EXPECT_LE(run.text.size(), MaxText + 64) << c.name;
        EXPECT_GE(run.text.size() + 64, MaxText) << c.name;
        EXPECT_THROW(run.engine->Resume(), std::logic_error) << c.name;
    }
}

// The bound is per turn: two turns of nearly the bound's text each run to their end.
TEST(Host, EveryTurnHasTheWholeBound) {
    const auto turn = [](StoryBuilder& story, const FloodData& d) {
        Loop(story, (MaxText - 100) / 22, [&] { story.I(Op::streamstr, {C4(d.text)}); });
    };
    Harness run(FloodStory([&](StoryBuilder& story, const FloodData& d) {
        turn(story, d);
        // No handler is set, so this doesn't pause the run, yet it still delivers the text and
        // starts the next turn's count afresh.
        story.I(Op::lumocall, {C(1), C4(story.ramStart + 0x100), C(16), Discard()});
        turn(story, d);
    }));
    EXPECT_EQ(run.Fault(), "");
    EXPECT_EQ(run.deliveries, 2);
    // Each turn is 11 characters of "<Paragraph>", a run of whole 22-character strings and 12 of
    // "</Paragraph>". The 100 held back in the loop count leave room for those 23.
    EXPECT_EQ(run.text.size(), 2 * (11 + (MaxText - 100) / 22 * 22 + 12));
}

} // namespace
