/*
 * Stores the resources in the order given and finds them by a linear, case-sensitive search. With
 * duplicate names the first one wins.
 */
#include "Current/ResourcePackage.h"

namespace Morvanel::UI::Current {

ResourcePackage::ResourcePackage(std::string shortName, std::vector<Resource> resources)
    : name_(std::move(shortName)), resources_(std::move(resources)) {}

std::vector<std::string> ResourcePackage::ResourceNames() const {
    std::vector<std::string> names;
    names.reserve(resources_.size());
    for (const Resource& resource : resources_)
        names.push_back(resource.Name);
    return names;
}

// The view points into this package's own data, so the package must outlive it.
std::optional<std::string_view> ResourcePackage::Open(std::string_view resourceName) const {
    for (const Resource& resource : resources_)
        if (resource.Name == resourceName) return std::string_view(resource.Data);
    return std::nullopt;
}

} // namespace Morvanel::UI::Current
