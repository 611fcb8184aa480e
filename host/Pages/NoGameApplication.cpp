#include "Pages/Index.h"

namespace Vellamore::Browser::Pages {

// Linked while no game package is built: the page then shows the empty root division.
void StartGameApplication() {}

} // namespace Vellamore::Browser::Pages
