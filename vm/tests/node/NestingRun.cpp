// The engine in node: a story whose error reports nest without end, with a story stack large enough
// that only the engine's bound can stop it. Prints the story's text, then "fault: MESSAGE" (exit 1), or
// "ended" when the story ran to its end.
#include "NestingStories.h"

#include <cstdio>
#include <exception>

int main() {
    VmTest::Harness run(VmTest::ErrorReportStory(0x100000, VmTest::CpTabSlot, VmTest::FailsAgain));
    run.engine->SetOutputFilterEnabled(false);
    const std::string fault = run.Fault();
    std::printf("%s\n", run.text.c_str());
    if (fault.empty()) {
        std::printf("ended\n");
        return 0;
    }
    std::printf("fault: %s\n", fault.c_str());
    return 1;
}
