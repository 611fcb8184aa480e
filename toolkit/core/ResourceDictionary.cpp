/*
 * Looks up own entries before merged ones, so removing an own key can uncover a merged value.
 */
#include "ResourceDictionary.h"

namespace toolkit {

bool ResourceDictionary::Remove(std::string_view key) {
    const auto it = items_.find(key);
    if (it == items_.end()) return false;
    items_.erase(it);
    return true;
}

void ResourceDictionary::Merge(const ResourceDictionary& other) {
    // try_emplace keeps the value merged first. Entries are copied, so later changes to `other` do
    // not show here.
    for (const auto& [k, v] : other.items_)
        merged_.try_emplace(k, v);
    for (const auto& [k, v] : other.merged_)
        merged_.try_emplace(k, v);
}

const std::any* ResourceDictionary::Find(std::string_view key) const {
    if (const auto it = items_.find(key); it != items_.end()) return &it->second;
    if (const auto it = merged_.find(key); it != merged_.end()) return &it->second;
    return nullptr;
}

} // namespace toolkit
