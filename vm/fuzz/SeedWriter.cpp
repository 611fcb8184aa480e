// Writes the restore fuzzer's seeds: save containers of the test story in a few different states
// (fresh, RAM changed, with a heap, with grown memory, with undo). Usage: vm_fuzz_seeds OUTPUT_FOLDER
#include "Engine.h"
#include "FuzzBudget.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

using namespace Morvanel::VM;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: vm_fuzz_seeds OUTPUT_FOLDER\n";
        return 2;
    }
#ifdef VELLAMORE_FUZZ_BUDGET
    // This is the largest 64-bit value, so a build that has the budget does not run out of it
    // before the saves are made.
    FuzzBudget::Remaining = ~std::uint64_t{0};
#endif
    std::ifstream file(VM_FUZZ_STORY, std::ios::binary);
    const std::vector<std::uint8_t> story{std::istreambuf_iterator<char>(file),
                                          std::istreambuf_iterator<char>()};
    // Shared ownership keeps each stream alive after its engine is destroyed at the end of a loop
    // pass, because the bytes are read only in the last loop.
    std::vector<std::shared_ptr<MemoryStream>> saves;
    for (const std::u16string keys : {u"q", u"wsq", u"wmwsq", u"gwsq", u"wuwmsq"}) {
        Engine engine(story);
        std::size_t next = 0;
        engine.KeyWantedAsync = [&](Engine&, KeyWantedEventArgs& args) {
            // Once the keys run out, Char stays as it came, so no string is read past its end;
            // each one closes with 'q'.
            if (next < keys.size()) args.Char = keys[next++];
        };
        engine.SaveRequestedAsync = [&](Engine&, SaveRestoreEventArgs& args) {
            args.Stream = std::make_shared<MemoryStream>();
            saves.push_back(args.Stream);
        };
        for (EngineRequest request = engine.Run(); request != EngineRequest::Ended;)
            request = engine.Resume();
    }
    // Files are numbered by save request across all the key strings, so a run that saves twice
    // shifts the numbers of the later runs.
    for (std::size_t i = 0; i < saves.size(); ++i) {
        std::ofstream out(std::string(argv[1]) + "/save-" + std::to_string(i) + ".lvq", std::ios::binary);
        out.write(reinterpret_cast<const char*>(saves[i]->Bytes().data()),
                  static_cast<std::streamsize>(saves[i]->Bytes().size()));
    }
    std::cout << saves.size() << " seeds\n";
    return 0;
}
