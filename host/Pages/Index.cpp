/*
 * Hands over to the game's start once the page has been shown.
 */
#include "Pages/Index.h"

namespace Vellamore::Browser::Pages {

void Index::OnInitializedAsync() {
    StartGameApplication();
}

} // namespace Vellamore::Browser::Pages
