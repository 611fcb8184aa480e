// Runs one story image on the engine from start to end and prints its text, for the benchmark script
// (which measures the process's CPU time). Native and WebAssembly (node) builds share this file.
//   vm_bench STORY.ulx
#include "Engine.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>

using namespace Morvanel::VM;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: vm_bench STORY.ulx\n";
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    if (!file) {
        std::cerr << "cannot read " << argv[1] << "\n";
        return 2;
    }
    std::vector<std::uint8_t> story{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    try {
        Engine engine(std::move(story));
        engine.SetOutputFilterEnabled(false);
        engine.OutputReady = [](Engine&, const OutputReadyEventArgs& args) {
            for (const auto& [channel, text] : args.Package)
                for (const char16_t ch : text)
                    std::putchar(ch < 0x80 ? static_cast<int>(ch) : '?');
        };
        for (EngineRequest request = engine.Run(); request != EngineRequest::Ended;)
            request = engine.Resume();
    } catch (const std::exception& error) {
        std::cerr << "fault: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
