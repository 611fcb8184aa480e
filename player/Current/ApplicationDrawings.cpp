/*
 * Fetches a drawing's text from the address the page serves it at and hands the parsed element to
 * the caller's callback. A missing text, a parse error or an exception from the callback leaves
 * through the fetch callback.
 */
#include "Current/Application.h"

#include "toolkit/core/Host.h"
#include "toolkit/core/XamlReader.h"

#include <stdexcept>

namespace Morvanel::UI::Current {

void Application::GetImageXamlAsync(std::string_view relativePath,
                                    std::function<void(toolkit::ElementPtr)> done) {
    const std::string url = ResourceUrl(GetResPath(relativePath));
    toolkit::Host::Current().GetBackend().FetchText(
        url, [url, done = std::move(done)](std::optional<std::string> text) {
            if (!text) throw std::runtime_error("Could not read the drawing " + url);
            done(toolkit::XamlReader::Load(*text));
        });
}

} // namespace Morvanel::UI::Current
