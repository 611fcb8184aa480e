/*
 * Routes an address path to a page by plain string comparison, the first matching route winning.
 * Each match creates a new page, and storing or resetting it destroys the page before.
 */
#include "App.h"

#include "Pages/Index.h"

namespace Vellamore::Browser {

App App::WithHostRoutes() {
    return App({Route{Pages::Index::RouteTemplate, [] { return std::make_unique<Pages::Index>(); }}});
}

void App::Navigate(std::string_view path, const std::function<void(const std::string&)>& show) {
    for (const Route& route : routes_)
        if (route.Template == path) {
            page_ = route.Create();
            show(page_->Render());
            page_->OnInitializedAsync();
            return;
        }
    page_.reset();
    show(std::string(NotFoundMarkup));
}

} // namespace Vellamore::Browser
