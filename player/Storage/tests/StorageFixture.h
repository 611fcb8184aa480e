#pragma once

#include "Helpers/HostPage.h"
#include "Helpers/ScriptRunner.h"
#include "Helpers/tests/ConsoleCapture.h"
#include "Storage/MemoryLocalStorage.h"
#include "Storage/Settings.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Morvanel::UI::Storage {

// The page's storage, whose reads fail while `Failing` is set (a storage the browser refuses for a
// moment).
class ReadsFailing final : public Helpers::ScriptRunner {
public:
    explicit ReadsFailing(std::shared_ptr<MemoryLocalStorage> inner) : inner_(std::move(inner)) {}
    std::optional<std::string> Run(std::string_view snippet, std::span<const std::string> args) override {
        if (Failing && snippet == "localStorage.getItem($0)")
            throw Helpers::ScriptError("SecurityError: The operation is insecure.");
        return inner_->Run(snippet, args);
    }
    bool Failing = true;

private:
    std::shared_ptr<MemoryLocalStorage> inner_;
};

// A fresh in-memory local storage as the page's, an unloaded preference store and captured console.
class StorageFixture : public ::testing::Test {
protected:
    StorageFixture() {
        Helpers::HostPage::SetScriptRunner(storage_);
        Settings::Unload();
    }
    ~StorageFixture() override {
        Helpers::HostPage::SetScriptRunner(nullptr);
        Settings::Unload();
    }

    std::shared_ptr<MemoryLocalStorage> storage_ = std::make_shared<MemoryLocalStorage>();
    Helpers::ConsoleCapture console_;
};

} // namespace Morvanel::UI::Storage
