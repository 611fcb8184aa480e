// storyrun: runs a story image on the engine from the command line, for tests and debugging.
//
//   storyrun [--save FILE] [--restore FILE] STORY
//
// Each line request is answered with the next line of standard input, each key request with the next
// character; at the end of the input the run stops. Without --save or --restore the story's save and
// restore requests are refused. Every output package is printed as "[Channel]" lines followed by the
// channel's text (UTF-8). A refused image or a fault of the story prints one line "fault: MESSAGE" and
// exits with code 1; the text the story printed before its fault comes first.

#include "Engine.h"
#include "Helpers/Text.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

using namespace Morvanel::VM;

namespace {

// Latin-1 is what the engine stores; other bytes of the input pass as they are.
std::u16string Widen(const std::string& line) {
    std::u16string out;
    for (const char c : line)
        out += static_cast<char16_t>(static_cast<unsigned char>(c));
    return out;
}

bool ReadFile(const std::string& path, std::vector<std::uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), {});
    return true;
}

// A save stream that writes its bytes to a file when the engine closes it.
class FileSaveStream : public MemoryStream {
public:
    explicit FileSaveStream(std::string path) : path_(std::move(path)) {}
    void Close() override {
        std::ofstream out(path_, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(Bytes().data()),
                  static_cast<std::streamsize>(Bytes().size()));
        MemoryStream::Close();
    }

private:
    std::string path_;
};

int Usage() {
    std::fprintf(stderr, "usage: storyrun [--save FILE] [--restore FILE] STORY\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::string storyPath, savePath, restorePath;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--save" || arg == "--restore") && i + 1 < argc)
            (arg == "--save" ? savePath : restorePath) = argv[++i];
        else if (!arg.empty() && arg[0] != '-' && storyPath.empty())
            storyPath = arg;
        else
            return Usage();
    }
    if (storyPath.empty()) return Usage();
    std::vector<std::uint8_t> image;
    if (!ReadFile(storyPath, image)) {
        std::printf("fault: cannot read %s\n", storyPath.c_str());
        return 1;
    }
    try {
        Engine engine(std::move(image));
        bool inputEnded = false;
        engine.OutputReady = [](Engine&, const OutputReadyEventArgs& e) {
            for (const auto& [channel, text] : e.Package)
                std::printf("[%s]\n%s\n", std::string(OutputChannelName(channel)).c_str(),
                            Morvanel::UI::Helpers::Text::Utf8(text).c_str());
            std::fflush(stdout);
        };
        engine.LineWantedAsync = [&](Engine&, LineWantedEventArgs& args) {
            std::string line;
            if (std::getline(std::cin, line))
                args.Line = Widen(line);
            else
                inputEnded = true;
        };
        engine.KeyWantedAsync = [&](Engine&, KeyWantedEventArgs& args) {
            const int c = std::cin.get();
            if (c == EOF)
                inputEnded = true;
            else
                args.Char = static_cast<char16_t>(static_cast<unsigned char>(c));
        };
        if (!savePath.empty())
            engine.SaveRequestedAsync = [&](Engine&, SaveRestoreEventArgs& args) {
                args.Stream = std::make_shared<FileSaveStream>(savePath);
            };
        if (!restorePath.empty())
            engine.LoadRequestedAsync = [&](Engine&, SaveRestoreEventArgs& args) {
                std::vector<std::uint8_t> bytes;
                if (ReadFile(restorePath, bytes))
                    args.Stream = std::make_shared<MemoryStream>(std::move(bytes));
            };
        EngineRequest request = engine.Run();
        while (request != EngineRequest::Ended && !inputEnded)
            request = engine.Resume();
    } catch (const std::exception& e) {
        std::fflush(stdout);
        std::printf("fault: %s\n", e.what());
        return 1;
    }
    return 0;
}
