#include "App.h"

#include "Pages/Index.h"

namespace Vellamore::Browser {

App App::WithHostRoutes() {
    return App({Route{Pages::Index::RouteTemplate, [] { return std::make_unique<Pages::Index>(); }}});
}

void App::Navigate(std::string_view path, const std::function<void(const std::string&)>& show) {
    for (const Route& route : routes)
        if (route.Template == path) {
            page = route.Create();
            show(page->Render());
            page->OnInitializedAsync();
            return;
        }
    page.reset();
    show(std::string(NotFoundMarkup));
}

} // namespace Vellamore::Browser
