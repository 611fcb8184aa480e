/*
 * Gives the hint tests a headless host and known global state. Fonts and the running-game state
 * are shared between tests, so they are reset before and after each one.
 */
#pragma once

#include "Controls/Hints/tests/Pointer.h"
#include "Current/Font.h"
#include "Current/Game.h"
#include "tests/ResetPlayerState.h"
#include "toolkit/headless/HeadlessApp.h"

#include <gtest/gtest.h>

namespace Morvanel::UI::Controls::Hints {

// A headless host with every font role set (Georgia 16; Main has a colour of its own) and a fresh
// running-game state.
class HintsFixture : public ::testing::Test {
protected:
    static constexpr toolkit::Color MainColor = toolkit::Color::FromUInt(0xFF223344);

    HintsFixture() {
        ResetPlayerState();
        for (std::size_t role = 0; role < Current::Font::RoleCount; ++role)
            Current::Font::Set(static_cast<Current::Font::FontType>(role),
                               Current::Font::FontDefinition("Georgia", 16));
        // Main gets its own colour so that a revealed hint can be told from the other looks.
        auto main = Current::Font::Get(Current::Font::FontType::Main);
        main.Color = toolkit::SolidBrush(MainColor);
        Current::Font::Set(Current::Font::FontType::Main, main);
    }
    ~HintsFixture() override { ResetPlayerState(); }

    static toolkit::Point Centre(const toolkit::Element& element) { return Testing::Centre(element); }
    void ClickOn(const toolkit::Element& element) { Testing::ClickOn(app_, element); }

    // As a member, the host is built before the constructor body sets the fonts and destroyed
    // after the destructor body has reset the state.
    toolkit::headless::HeadlessApp app_;
};

} // namespace Morvanel::UI::Controls::Hints
