/*
 * Routes message boxes into Texts from construction to destruction, then clears the presenter.
 */
#pragma once

#include "Helpers/MessageBox.h"

#include <string>
#include <vector>

namespace Morvanel::UI::Helpers {

// Collects the message-box texts shown while it lives.
class MessageBoxCapture {
public:
    MessageBoxCapture() {
        MessageBox::SetPresenter([this](std::string_view text) { Texts.emplace_back(text); });
    }
    ~MessageBoxCapture() { MessageBox::SetPresenter({}); }
    // The presenter holds this object's address, so a copy would not receive the texts.
    MessageBoxCapture(const MessageBoxCapture&) = delete;
    MessageBoxCapture& operator=(const MessageBoxCapture&) = delete;

    std::vector<std::string> Texts;
};

} // namespace Morvanel::UI::Helpers
