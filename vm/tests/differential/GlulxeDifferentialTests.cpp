// The same story image on this engine (text through its channels) and on the reference Glk interpreter
// (text through a Glk window on a terminal): both must print the same lines.
#include "StoryHost.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <thread>
#include <unistd.h>

using Morvanel::VM::Testing::StoryHost;

namespace {

// Lines without trailing white space; blank lines dropped (a terminal shows no difference).
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        line.erase(line.find_last_not_of(" \t\r") + 1);
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

std::string Run(const std::string& command) {
    std::string out;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return out;
    char chunk[4096];
    while (const std::size_t n = std::fread(chunk, 1, sizeof chunk, pipe.get()))
        out.append(chunk, n);
    return out;
}

// The interpreter draws with curses, so it runs in a detached terminal on a private tmux server, and
// the screen is read once it says the story has ended. It spins once its terminal is gone, so it runs
// under a time limit that ends it on every path.
std::string RunOnReference(const std::string& image) {
    const std::string tmux = std::string(VM_TMUX) + " -L vm-differential-" + std::to_string(getpid());
    Run(tmux + " new-session -d -s story -x 200 -y 200 'timeout --foreground -k 2 40 " + VM_GLULXE + " " +
        image + "; sleep 60' 2>&1");
    std::string screen;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        screen = Run(tmux + " capture-pane -p -S - -t story 2>&1");
        if (screen.find("Hit any key to exit.") != std::string::npos) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // Answer its last key request so it ends by itself: killed on its lost terminal it would spin.
    Run(tmux + " send-keys -t story Enter 2>&1");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Run(tmux + " kill-server 2>&1");
    const auto end = screen.find("Hit any key to exit.");
    return end == std::string::npos ? "<no end seen>\n" + screen : screen.substr(0, end);
}

TEST(GlulxeDifferential, SameTextOnBothInterpreters) {
    if (!std::filesystem::exists(VM_GLULXE) || !std::filesystem::exists(VM_TMUX))
        GTEST_SKIP() << "needs " << VM_GLULXE << " and " << VM_TMUX;
    StoryHost host("Differential");
    host.RunToEnd();
    const std::vector<std::string> ours = Lines(host.Main());
    const std::vector<std::string> reference =
        Lines(RunOnReference(std::string(VM_TEST_STORY_DIR) + "/Differential.ulx"));
    ASSERT_GT(ours.size(), 50u);
    EXPECT_EQ(ours.size(), reference.size());
    EXPECT_EQ(ours.back(), "end");
    for (std::size_t i = 0; i < std::max(ours.size(), reference.size()); ++i) {
        const std::string a = i < ours.size() ? ours[i] : "<none>";
        const std::string b = i < reference.size() ? reference[i] : "<none>";
        if (a != b) {
            ADD_FAILURE() << "line " << i + 1 << "\n  this engine: " << a << "\n  reference:   " << b;
            break;
        }
    }
}

} // namespace
