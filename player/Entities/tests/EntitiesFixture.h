/*
 * Gives each test an empty in-memory store behind the host page, with a known save directory and
 * game name, and helpers that build records, save them whole and read the raw keys. Player state
 * is reset both before and after a test, so nothing carries over to the next.
 */
#pragma once

#include "Current/Game.h"
#include "Current/Settings.h"
#include "Entities/SaveFile.h"
#include "Helpers/HostPage.h"
#include "Helpers/tests/ConsoleCapture.h"
#include "Storage/MemoryLocalStorage.h"
#include "tests/ResetPlayerState.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Morvanel::UI::Entities::Testing {

// The game's save directory and story file name over a fresh in-memory local storage.
class EntitiesFixture : public ::testing::Test {
protected:
    EntitiesFixture() {
        ResetPlayerState();
        // Set before any SaveFile call, because the first use of the directory remembers it.
        Settings::SaveGameDirectory = "VellamoreSaveFiles";
        Current::Game::GameFileName = "vea_v1_07e";
        Helpers::HostPage::SetScriptRunner(storage_);
    }
    ~EntitiesFixture() override {
        Helpers::HostPage::SetScriptRunner(nullptr);
        ResetPlayerState();
    }

    // Filename stays empty, so Save looks for a listed save with the same title to replace. The
    // fixed time keeps results repeatable.
    static SaveFile Record(std::string title, std::string description = {}) {
        SaveFile record;
        record.Title = std::move(title);
        record.Description = std::move(description);
        record.SaveTime = DateTime{2026, 12, 15, 13, 5, 9};
        record.GameFileVersion = "vea_v1_07e";
        record.LumoXml = "<paragraph>&gt;look</paragraph>";
        return record;
    }
    // A whole save as the story page makes it: the record, then the state.
    static SaveFile Saved(SaveFile record, std::vector<std::uint8_t> state = {'F', 'O', 'R', 'M'}) {
        // Save must run first, as it chooses the name under which SaveState writes.
        record.Save();
        record.SaveState(state);
        return record;
    }
    // Reads the store directly, so a test also sees leftovers that SaveFiles would not list, such
    // as a state without its record.
    std::vector<std::string> Keys() const {
        std::vector<std::string> keys;
        for (const auto& [key, value] : storage_->Items)
            keys.push_back(key);
        return keys;
    }

    std::shared_ptr<Storage::MemoryLocalStorage> storage_ = std::make_shared<Storage::MemoryLocalStorage>();
    Helpers::ConsoleCapture console_;
};

} // namespace Morvanel::UI::Entities::Testing
