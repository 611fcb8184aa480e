/*
 * Puts the player's view into a grid and, on the first Loaded event, gives it the story. The
 * package and the host's resources are set before LoadStory is called. A standard exception from
 * any of these steps ends as a console line with its type and message.
 */
#include "Page.h"

#include "Current/Application.h"
#include "GameFiles/GameFile.h"
#include "GamePackage.h"
#include "Helpers/Console.h"
#include "Pages/Master.h"
#include "StoryHandle.h"

#include "toolkit/core/Host.h"

#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <string>
#include <typeinfo>

namespace Vellamore {

using Morvanel::UI::Current::Application;
using Morvanel::UI::Helpers::Console;

namespace {

// "<type>: <message>", the type demangled where the runtime can.
std::string FullText(const std::exception& error) {
    // typeid on a reference to a polymorphic class gives the thrown type, so a runtime_error is
    // not reported as plain std::exception.
    const char* mangled = typeid(error).name();
    int status = 0;
    // With a null buffer the demangler allocates the result, which must be released with free. On
    // failure it returns null, the mangled name is used, and free does nothing.
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string text = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    return text + ": " + error.what();
}

} // namespace

Page::Page()
    : layoutRoot_(std::make_shared<toolkit::Grid>()), storyPage_(std::make_shared<Morvanel::UI::Page>()) {
    layoutRoot_->SetName("LayoutRoot");
    storyPage_->SetName("StoryPage");
    layoutRoot_->Children().Add(storyPage_);
    SetContent(layoutRoot_);
    Loaded += [this] { OnLoaded(); };
}

void Page::OnLoaded() {
    if (loaded_) return;
    // Set before the work starts, so a later Loaded event returns at once even if the load failed.
    loaded_ = true;
    try {
        Application::SetGameAssembly(GamePackage());
        Application::AppResources = &toolkit::Host::Current().Resources();
        Console::WriteLine("[VEA] Page_Loaded: calling LoadStory...");
        storyPage_->LoadStory(GameFiles::GameFile::vea_v1_07e(), "vea_v1_07e",
                              std::make_shared<StoryHandle>());
        Console::WriteLine("[VEA] Page_Loaded: LoadStory complete.");
    } catch (const std::exception& error) {
        Console::WriteLine("[VEA] Page_Loaded FAILED: " + FullText(error));
    }
}

} // namespace Vellamore
