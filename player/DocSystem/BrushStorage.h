#pragma once

#include "toolkit/core/Brush.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Morvanel::UI::DocSystem {

// The run colours set aside while the glossary colouring is on, given back in the order they were
// stored. Solid colours are kept by value, any other paint (or none) under a key of its own.
class BrushStorage {
public:
    void Init();
    // Stores the brush and returns its key.
    std::string Add(const toolkit::BrushPtr& brush);
    // The brush of the next stored key, in order; none for a key without a brush.
    toolkit::BrushPtr GetBrush();
    toolkit::BrushPtr GetBrush(const std::string& key) const;
    void Clear();

private:
    std::unique_ptr<std::map<std::string, toolkit::BrushPtr>> brushes_;
    std::unique_ptr<std::vector<std::string>> brushList_;
    std::int32_t pointer_ = 0;
    std::uint64_t uniqueKeys_ = 0;
};

} // namespace Morvanel::UI::DocSystem
