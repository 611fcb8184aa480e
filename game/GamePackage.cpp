/*
 * Turns the table of embedded files into one shared resource package, made by the first call and
 * returned by reference from then on.
 */
#include "GamePackage.h"

#include "EmbeddedResources.h"

namespace Vellamore {

using Morvanel::UI::Current::ResourcePackage;

const std::shared_ptr<const ResourcePackage>& GamePackage() {
    static const std::shared_ptr<const ResourcePackage> package = [] {
        std::vector<ResourcePackage::Resource> resources;
        resources.reserve(kEmbeddedResourceCount);
        for (std::size_t i = 0; i < kEmbeddedResourceCount; ++i) {
            const EmbeddedResource& r = kEmbeddedResources[i];
            // The size is passed explicitly because file data may contain zero bytes, which would
            // cut a plain C string short.
            resources.push_back({r.Name, std::string(reinterpret_cast<const char*>(r.Data), r.Size)});
        }
        return std::make_shared<const ResourcePackage>("Vellamore", std::move(resources));
    }();
    return package;
}

} // namespace Vellamore
