#pragma once

#include "Current/Application.h"
#include "Helpers/HostPage.h"
#include "Helpers/tests/ConsoleCapture.h"
#include "Storage/MemoryLocalStorage.h"
#include "Storage/Settings.h"
#include "tests/ResetPlayerState.h"

#include <gtest/gtest.h>

#include <memory>

namespace Morvanel::UI::Current {

// A fresh run: the game package "Vellamore" with the given files as the running application's
// package, in-memory local storage, an unloaded preference store and captured console lines.
class PackageFixture : public ::testing::Test {
protected:
    PackageFixture() {
        ResetPlayerState();
        Helpers::HostPage::SetScriptRunner(storage_);
    }
    ~PackageFixture() override {
        ResetPlayerState();
        Helpers::HostPage::SetScriptRunner(nullptr);
    }

    static std::shared_ptr<const ResourcePackage> Package(std::vector<ResourcePackage::Resource> resources) {
        return std::make_shared<const ResourcePackage>("Vellamore", std::move(resources));
    }
    void UseGameFile(const std::string& path, const std::string& text) {
        std::string name = "Vellamore." + path;
        for (char& c : name)
            if (c == '/') c = '.';
        files_.push_back({name, text});
        Application::SetEntryPointAssembly(Package(files_));
    }

    std::vector<ResourcePackage::Resource> files_;
    std::shared_ptr<Storage::MemoryLocalStorage> storage_ = std::make_shared<Storage::MemoryLocalStorage>();
    Helpers::ConsoleCapture console_;
};

} // namespace Morvanel::UI::Current
