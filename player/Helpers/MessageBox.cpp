/*
 * Shows a text through the presenter if one is set, otherwise through the current host, and logs
 * it when there is neither.
 */
#include "Helpers/MessageBox.h"

#include "Helpers/Console.h"
#include "toolkit/core/Host.h"

namespace Morvanel::UI::Helpers {

// Holds an empty function until SetPresenter fills it, which Show takes as no presenter.
MessageBox::Presenter& MessageBox::CurrentPresenter() {
    static Presenter presenter;
    return presenter;
}

void MessageBox::Show(std::string_view text) {
    if (const Presenter& presenter = CurrentPresenter()) {
        presenter(text);
        return;
    }
    if (toolkit::Host* host = toolkit::Host::TryCurrent())
        host->ShowMessage(text);
    else
        Console::WriteLine(text);
}

void MessageBox::SetPresenter(Presenter presenter) {
    CurrentPresenter() = std::move(presenter);
}

} // namespace Morvanel::UI::Helpers
