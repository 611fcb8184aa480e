#pragma once

// A scripted host for the engine tests: answers key requests from a script, hands out save streams and
// the restore streams a test chooses, and collects the plain text of every output package.
#include "Engine.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Morvanel::VM::Testing {

inline std::vector<std::uint8_t> ReadTestStory(const std::string& name) {
    const std::string path = std::string(VM_TEST_STORY_DIR) + "/" + name + ".ulx";
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("missing test story " + path);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

inline std::string Narrow(const std::u16string& text) {
    std::string out;
    for (const char16_t ch : text)
        out += ch < 0x80 ? static_cast<char>(ch) : '?';
    return out;
}

class StoryHost {
public:
    explicit StoryHost(const std::string& story, std::string keyScript = {})
        : file(ReadTestStory(story)), engine(file), keys(std::move(keyScript)) {
        engine.SetOutputFilterEnabled(false);
        engine.OutputReady = [this](Engine&, const OutputReadyEventArgs& args) {
            for (const auto& [channel, text] : args.Package)
                channels[channel] += Narrow(text);
        };
        engine.KeyWantedAsync = [this](Engine&, KeyWantedEventArgs& args) {
            starved = next >= keys.size();
            if (!starved) args.Char = static_cast<char16_t>(keys[next++]);
        };
        engine.SaveRequestedAsync = [this](Engine&, SaveRestoreEventArgs& args) {
            if (!offerSaves) return;
            args.Stream = std::make_shared<MemoryStream>();
            saves.push_back(args.Stream);
        };
        engine.LoadRequestedAsync = [this](Engine&, SaveRestoreEventArgs& args) {
            if (nextLoad) args.Stream = nextLoad();
            if (args.Stream) loads.push_back(args.Stream);
        };
        engine.SaveRestoreError = [this](Engine&, SaveRestoreErrorEventArgs& args) {
            try {
                std::rethrow_exception(args.Exception);
            } catch (const std::exception& error) {
                errors.push_back(error.what());
            }
        };
    }

    // Runs until the story waits for a key it has no script for, or ends.
    EngineRequest RunUntilKeysUsed() {
        EngineRequest request = started ? engine.Resume() : engine.Run();
        started = true;
        while (request != EngineRequest::Ended && !(request == EngineRequest::KeyWanted && starved))
            request = engine.Resume();
        return request;
    }
    // Runs to the end; keys beyond the script answer 0, which the test stories take as quit.
    void RunToEnd() {
        EngineRequest request = started ? engine.Resume() : engine.Run();
        started = true;
        while (request != EngineRequest::Ended)
            request = engine.Resume();
    }
    void AddKeys(const std::string& more) { keys += more; }

    std::string Main() const {
        const auto found = channels.find(OutputChannel::Main);
        return found == channels.end() ? std::string() : found->second;
    }
    // A restore stream holding a copy of the bytes of save number k (0 = the first save).
    std::shared_ptr<MemoryStream> CopyOfSave(std::size_t k) const {
        return std::make_shared<MemoryStream>(saves.at(k)->Bytes());
    }

    std::vector<std::uint8_t> file;
    Engine engine;
    std::string keys;
    std::size_t next = 0;
    bool started = false;
    bool starved = false; // the last key request found the script used up
    bool offerSaves = true;
    std::function<std::shared_ptr<MemoryStream>()> nextLoad;
    std::vector<std::shared_ptr<MemoryStream>> saves;
    std::vector<std::shared_ptr<MemoryStream>> loads;
    std::vector<std::string> errors;
    std::map<OutputChannel, std::string> channels;
};

} // namespace Morvanel::VM::Testing
