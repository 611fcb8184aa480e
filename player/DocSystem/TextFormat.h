#pragma once

#include <cstdint>

namespace Morvanel::UI::DocSystem {

// The formatting state of one markup batch. Bold and italic are nesting depths that never go below 0.
class TextFormat {
public:
    enum class Formats : std::int32_t { None = 0, Normal = 1, Headline = 2 };
    enum class AlignType : std::int32_t { Left = 0, Center = 1, Right = 2 };

    Formats Format = Formats::None;
    AlignType Align = AlignType::Left;

    bool IsBold() const { return bold_ > 0; }
    void SetIsBold(bool value) { bold_ = Nest(bold_, value); }
    bool IsItalic() const { return italic_ > 0; }
    void SetIsItalic(bool value) { italic_ = Nest(italic_, value); }

    // A copy keeps at most one level of each nesting.
    TextFormat Copy() const;
    bool IsEqual(const TextFormat& other) const;

private:
    static std::int32_t Nest(std::int32_t depth, bool up) {
        return up ? depth + 1 : (depth > 0 ? depth - 1 : 0);
    }

    std::int32_t bold_ = 0;
    std::int32_t italic_ = 0;
};

} // namespace Morvanel::UI::DocSystem
