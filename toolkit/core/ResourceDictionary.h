#pragma once

#include <any>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

namespace toolkit {

// Resources by key (brushes, styles, ...), held as std::any. Lookups try this dictionary, then the
// merged ones in the order they were added.
class ResourceDictionary {
public:
    void Add(std::string key, std::any value) { items_[std::move(key)] = std::move(value); }
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }
    bool Remove(std::string_view key);
    void Merge(const ResourceDictionary& other);

    // Null when missing.
    const std::any* Find(std::string_view key) const;
    // Null when missing or of another type.
    template <class T> const T* Find(std::string_view key) const {
        const std::any* a = Find(key);
        return a ? std::any_cast<T>(a) : nullptr;
    }
    // Throws std::out_of_range "Resource not found: <key>" when missing or of another type.
    template <class T> const T& Get(std::string_view key) const {
        if (const T* t = Find<T>(key)) return *t;
        throw std::out_of_range("Resource not found: " + std::string(key));
    }

private:
    std::map<std::string, std::any, std::less<>> items_;
    std::map<std::string, std::any, std::less<>> merged_;
};

} // namespace toolkit
