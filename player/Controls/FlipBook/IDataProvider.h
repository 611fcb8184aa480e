#pragma once

#include "toolkit/core/Element.h"

namespace Morvanel::UI::Controls::FlipBook {

// The flip control's page source: items by 0-based index (nullptr = none) and their number.
class IDataProvider {
public:
    virtual ~IDataProvider() = default;
    virtual toolkit::ElementPtr GetItem(int index) = 0;
    virtual int GetCount() = 0;
};

} // namespace Morvanel::UI::Controls::FlipBook
