#pragma once

#include "MemoryStream.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Morvanel::UI::Pages {

// The stream a restore is read from. The engine closes it once it has read the state; unless the
// engine refused the state first (Refuse), closing tells the story page that the state was taken,
// so that the book is rebuilt only for a restore that happened.
class RestoringStream final : public VM::MemoryStream {
public:
    RestoringStream(std::vector<std::uint8_t> bytes, std::function<void()> accepted)
        : VM::MemoryStream(std::move(bytes)), accepted_(std::move(accepted)) {}

    void Refuse() { refused_ = true; }
    void Close() override {
        if (IsClosed()) return;
        VM::MemoryStream::Close();
        if (!refused_ && accepted_) accepted_();
    }

private:
    std::function<void()> accepted_;
    bool refused_ = false;
};

} // namespace Morvanel::UI::Pages
