#pragma once
// The web host's root component: a router over the host's pages (exact matches); an address without a
// page shows the not-found markup.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Vellamore::Browser {

class Component {
public:
    virtual ~Component() = default;
    virtual std::string Render() const = 0;
    virtual void OnInitializedAsync() {}
};

struct Route {
    std::string Template;
    std::function<std::unique_ptr<Component>()> Create;
};

class App {
public:
    static constexpr std::string_view NotFoundMarkup = "<p>Sorry, there's nothing at this address.</p>";

    // The host's routes: "/" is the one page, Pages::Index.
    static App WithHostRoutes();

    explicit App(std::vector<Route> routes) : routes_(std::move(routes)) {}

    // Shows the page of `path` (the address's path): its markup goes to `show` first, then the page
    // initialises. The page stays alive as long as the App.
    void Navigate(std::string_view path, const std::function<void(const std::string&)>& show);

private:
    std::vector<Route> routes_;
    std::unique_ptr<Component> page_;
};

} // namespace Vellamore::Browser
