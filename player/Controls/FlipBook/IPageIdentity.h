#pragma once

#include <string>

namespace Morvanel::UI::Controls::FlipBook {

// A page shown by the flip control that tells its role (the book's pages do); the flip page asks
// it whether its next turn would reveal the story page.
class IPageIdentity {
public:
    virtual ~IPageIdentity() = default;
    virtual const std::string& PageIdentity() const = 0;
};

} // namespace Morvanel::UI::Controls::FlipBook
