#pragma once

#include "Helpers/ScriptRunner.h"

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Morvanel::UI::Storage {

// An in-memory stand-in for the page's local storage, for native runs and tests: it answers the
// store's snippets (and only those) with the effect they have in a page. Items keep insertion
// order. It can be made unavailable (every snippet fails, as storage forbidden by the browser)
// or given a quota in characters (writes beyond it fail, as a full storage).
class MemoryLocalStorage final : public Helpers::ScriptRunner {
public:
    std::optional<std::string> Run(std::string_view snippet, std::span<const std::string> args) override;

    bool Available = true;
    std::optional<std::size_t> QuotaCharacters;

    // The items as the page would hold them.
    std::vector<std::pair<std::string, std::string>> Items;
    // Every snippet run so far, in order.
    std::vector<std::string> Snippets;

    std::optional<std::string> Item(std::string_view key) const;

private:
    void SetItem(const std::string& key, const std::string& value);
    void RemoveItem(const std::string& key);
};

} // namespace Morvanel::UI::Storage
