#pragma once

#include <functional>
#include <string_view>

namespace Morvanel::UI::Helpers {

// The page's modal message box with one text (a console line while no user-interface host exists).
// Tests may replace the presenter to see what was shown.
class MessageBox {
public:
    using Presenter = std::function<void(std::string_view text)>;

    static void Show(std::string_view text);
    // An empty presenter restores the default.
    static void SetPresenter(Presenter presenter);

private:
    static Presenter& CurrentPresenter();
};

} // namespace Morvanel::UI::Helpers
