#pragma once

// The host both fuzz targets run the engine with: every request is answered (lines, keys, a save
// stream, the last save for a restore) and the run is bounded in instructions and turns.
#include "Engine.h"
#include "FuzzBudget.h"

#include <memory>
#include <vector>

namespace Morvanel::VM::Fuzzing {

inline constexpr std::uint64_t InstructionBudget = 200000;
inline constexpr int TurnLimit = 32;

class FuzzHost {
public:
    explicit FuzzHost(Engine& engine,
                      std::vector<char16_t> keyScript = {u'w', u's', u'm', u'u', u'h', u'U', u'r'})
        : engine(engine), keys(std::move(keyScript)) {
        engine.SetMaxHeapSize(1u << 20);
        engine.OutputReady = [](Engine&, const OutputReadyEventArgs&) {};
        engine.LineWantedAsync = [](Engine&, LineWantedEventArgs& args) { args.Line = u"look"; };
        engine.KeyWantedAsync = [this](Engine&, KeyWantedEventArgs& args) {
            if (!keys.empty()) args.Char = keys[next++ % keys.size()];
        };
        engine.SaveRequestedAsync = [this](Engine&, SaveRestoreEventArgs& args) {
            lastSave = std::make_shared<MemoryStream>();
            args.Stream = lastSave;
        };
        engine.LoadRequestedAsync = [this](Engine&, SaveRestoreEventArgs& args) {
            if (restoreWith) {
                args.Stream = std::move(restoreWith);
            } else if (lastSave) {
                args.Stream = std::make_shared<MemoryStream>(lastSave->Bytes());
            }
        };
    }

    // Runs from the start, or goes on from a request, for a bounded number of turns; faults of the story
    // and refusals end it quietly, anything else escapes to the fuzzer.
    void Run(bool start) {
#ifdef VELLAMORE_FUZZ_BUDGET
        FuzzBudget::Remaining = budget;
#endif
        try {
            EngineRequest request = start ? engine.Run() : engine.Resume();
            for (int turn = 0; request != EngineRequest::Ended && turn < TurnLimit; ++turn)
                request = engine.Resume();
        } catch (const VMException&) {
        } catch (const std::invalid_argument&) {
        }
    }

    Engine& engine;
    std::uint64_t budget = InstructionBudget; // instructions for each Run
    std::vector<char16_t> keys;
    std::size_t next = 0;
    std::shared_ptr<MemoryStream> lastSave;
    std::shared_ptr<MemoryStream> restoreWith;
};

} // namespace Morvanel::VM::Fuzzing
