// The engine in node, as the page runs it: runs the story image named on the command line without
// input (a line or key request ends the run) and prints, for each output package, every channel's name
// and the length of its text, then "fault: MESSAGE" (exit 1) or "ended" (exit 0).
#include "Engine.h"

#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace Morvanel::VM;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: node vm_node_storyrun.js STORY\n");
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    if (!file) {
        std::printf("fault: cannot read %s\n", argv[1]);
        return 1;
    }
    std::vector<std::uint8_t> image{std::istreambuf_iterator<char>(file), {}};
    try {
        Engine engine(std::move(image));
        bool waiting = false;
        engine.OutputReady = [](Engine&, const OutputReadyEventArgs& e) {
            for (const auto& [channel, text] : e.Package)
                std::printf("[%s] %zu units\n", std::string(OutputChannelName(channel)).c_str(), text.size());
        };
        engine.LineWantedAsync = [&](Engine&, LineWantedEventArgs&) { waiting = true; };
        engine.KeyWantedAsync = [&](Engine&, KeyWantedEventArgs&) { waiting = true; };
        EngineRequest request = engine.Run();
        while (request != EngineRequest::Ended && !waiting)
            request = engine.Resume();
    } catch (const std::exception& e) {
        std::printf("fault: %s\n", e.what());
        return 1;
    }
    std::printf("ended\n");
    return 0;
}
