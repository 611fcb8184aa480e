#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Morvanel::UI::Current {

// A package of named embedded resources: what the game package carries for the player (its data
// files, fonts and story image). Names are the package's short name, ".", and the file's path
// with "." for every folder separator, e.g. "Vellamore.GameFiles.Settings.xml".
class ResourcePackage {
public:
    struct Resource {
        std::string Name;
        std::string Data;
    };

    ResourcePackage(std::string shortName, std::vector<Resource> resources);

    const std::string& Name() const { return name_; }
    // In the package's listed order.
    std::vector<std::string> ResourceNames() const;
    // The resource's bytes; none when the package has no resource of exactly this name.
    std::optional<std::string_view> Open(std::string_view resourceName) const;

private:
    std::string name_;
    std::vector<Resource> resources_;
};

} // namespace Morvanel::UI::Current
