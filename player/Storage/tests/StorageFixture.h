#pragma once

#include "Helpers/HostPage.h"
#include "Helpers/tests/ConsoleCapture.h"
#include "Storage/MemoryLocalStorage.h"
#include "Storage/Settings.h"

#include <gtest/gtest.h>

#include <memory>

namespace Morvanel::UI::Storage {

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
