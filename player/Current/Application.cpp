/*
 * Holds the application-wide state and turns relative paths of the game into parsed XML documents,
 * page addresses or drawings. The packages are set first; the base path and the platform are then
 * worked out on first use and kept until the state is reset. Data files come from the game
 * package, or from the entry point package when there is none, while picture and drawing addresses
 * are built from the entry point package's name alone.
 */
#include "Current/Application.h"

#include "Helpers/Errors.h"
#include "Helpers/Text.h"
#include "toolkit/core/Host.h"
#include "toolkit/core/XamlReader.h"

#include <optional>
#include <stdexcept>

namespace Morvanel::UI::Current {

namespace {

// An empty optional means "not worked out yet", so a kept result is told apart from a missing one.
struct State {
    std::shared_ptr<const ResourcePackage> GameAssembly;
    std::shared_ptr<const ResourcePackage> EntryPoint;
    std::optional<std::string> ResBasePath;
    std::optional<Current::Platform> Platform;
};

State& TheState() {
    static State state;
    return state;
}

bool EndsWithIgnoreCase(std::string_view text, std::string_view suffix) {
    // The size test comes first because the subtraction would wrap around for a text shorter than
    // the suffix.
    return text.size() >= suffix.size() &&
           Helpers::Text::EqualsIgnoreCase(text.substr(text.size() - suffix.size()), suffix);
}

pugi::xml_document ParseXml(std::string_view text) {
    pugi::xml_document document;
    const pugi::xml_parse_result result = document.load_buffer(text.data(), text.size());
    // An empty text fails here too, as it has no document element; the offset counts from the
    // start of the text.
    if (!result)
        throw Helpers::XmlError(std::string(result.description()) + " at offset " +
                                std::to_string(result.offset));
    return document;
}

} // namespace

void Application::SetGameAssembly(std::shared_ptr<const ResourcePackage> package) {
    TheState().GameAssembly = std::move(package);
}

const std::shared_ptr<const ResourcePackage>& Application::GameAssembly() {
    return TheState().GameAssembly;
}

void Application::SetEntryPointAssembly(std::shared_ptr<const ResourcePackage> package) {
    TheState().EntryPoint = std::move(package);
}

std::string Application::EntryPointAssemblyName() {
    const auto& entry = TheState().EntryPoint;
    return entry ? entry->Name() : std::string();
}

const std::string& Application::ResBasePath() {
    std::optional<std::string>& path = TheState().ResBasePath;
    // The name is read only while the path is empty, so the entry point package must be set before
    // the first call: a package set later does not change the path until Reset. The returned
    // reference does not outlive a Reset either.
    if (!path) path = "/" + EntryPointAssemblyName() + ";component/";
    return *path;
}

std::string Application::GetResPath(std::string_view relativePath) {
    if (relativePath.starts_with('/')) relativePath.remove_prefix(1);
    return ResBasePath() + std::string(relativePath);
}

pugi::xml_document Application::LoadResourceXml(std::string_view relativePath) {
    const State& state = TheState();
    // The local pointer keeps the package alive while the views into its data are parsed.
    const std::shared_ptr<const ResourcePackage> package =
        state.GameAssembly ? state.GameAssembly : state.EntryPoint;
    if (!package)
        throw Helpers::FileNotFoundError("Embedded resource not found: " + std::string(relativePath) +
                                         " (no game package)");

    // "GameFiles/Settings.xml" becomes "GameFiles.Settings.xml", then
    // "Vellamore.GameFiles.Settings.xml" for the exact try. A leading separator is not stripped
    // here, so it would become an extra dot.
    std::string converted(relativePath);
    for (char& c : converted)
        if (c == '/' || c == '\\') c = '.';
    const std::string name = package->Name() + "." + converted;
    if (const auto data = package->Open(name)) return ParseXml(*data);

    const std::vector<std::string> names = package->ResourceNames();
    for (const std::string& candidate : names) {
        // The added dot makes the match start at a name part: "X.gamefiles.settings.xml" fits,
        // "X.MyGameFiles.Settings.xml" does not. With several fits the first in listed order wins.
        if (!EndsWithIgnoreCase(candidate, "." + converted)) continue;
        if (const auto data = package->Open(candidate)) return ParseXml(*data);
    }

    std::string available;
    for (const std::string& candidate : names)
        available += (available.empty() ? "" : ", ") + candidate;
    throw Helpers::FileNotFoundError("Embedded resource not found: " + std::string(relativePath) +
                                     " (tried " + name + "). Available: " + available);
}

// Cuts the path at the component mark: in "/Vellamore;component/Images/A.png" the mark is at 9 of
// the rest, and the file part starts at 9 + 11 = 20. A path without a leading slash or without the
// mark comes back unchanged, its case kept.
std::string Application::ResourceUrl(std::string_view resPath) {
    constexpr std::string_view kComponent = ";component/";
    if (!resPath.starts_with('/')) return std::string(resPath);
    const std::string_view rest = resPath.substr(1);
    const std::size_t at = rest.find(kComponent);
    if (at == std::string_view::npos) return std::string(resPath);
    return Helpers::Text::ToLowerAscii("/resources/" + std::string(rest.substr(0, at)) + "/" +
                                       std::string(rest.substr(at + kComponent.size())));
}

std::string Application::GetImageBitmap(std::string_view relativePath) {
    return ResourceUrl(GetResPath(relativePath));
}

void Application::GetImageXamlAsync(std::string_view relativePath,
                                    std::function<void(toolkit::ElementPtr)> done) {
    // The address is built before the fetch and captured by value, because the caller's view may
    // be gone when the text arrives.
    const std::string url = ResourceUrl(GetResPath(relativePath));
    toolkit::Host::Current().GetBackend().FetchText(
        url, [url, done = std::move(done)](std::optional<std::string> text) {
            // Failures go to the unhandled-error handler whichever way the backend calls back.
            try {
                if (!text) throw std::runtime_error("Could not read the drawing " + url);
                // An exception thrown by the callback itself is also caught and reported below.
                done(toolkit::XamlReader::Load(*text));
            } catch (...) {
                toolkit::Host::Current().ReportException(std::current_exception());
            }
        });
}

// The search is case-sensitive and finds the word anywhere: "MacIntel" gives Mac, "Linux x86_64"
// Linux, and "Win32" or an empty text Windows. NA is not returned.
Current::Platform Application::PlatformFromText(std::string_view platformText) {
    if (platformText.find("Mac") != std::string_view::npos) return Current::Platform::Mac;
    if (platformText.find("Linux") != std::string_view::npos ||
        platformText.find("Unix") != std::string_view::npos)
        return Current::Platform::Linux;
    return Current::Platform::Windows;
}

Current::Platform Application::Platform() {
    std::optional<Current::Platform>& platform = TheState().Platform;
    if (!platform) {
        // Without a page to ask, the platform text is empty.
        toolkit::Host* const host = toolkit::Host::TryCurrent();
        // The first answer is kept, even one taken from the empty text, so a host that appears
        // later does not change it.
        platform = PlatformFromText(host ? host->GetBackend().PlatformText() : std::string());
    }
    return *platform;
}

void Application::Reset() {
    // AppResources lives outside this state and stays as it is.
    TheState() = State{};
}

} // namespace Morvanel::UI::Current
