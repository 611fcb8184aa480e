#pragma once

#include <string>

namespace toolkit {

// A text face as the backends measure and draw it: family name, size in px, weight and slant.
struct Font {
    std::string Family = "Georgia";
    double Size = 11;
    bool Bold = false;
    bool Italic = false;
    friend bool operator==(const Font&, const Font&) = default;
};

} // namespace toolkit
