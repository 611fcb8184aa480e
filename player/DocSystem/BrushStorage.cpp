/*
 * Records the order of adding as a list of keys into a map of brushes, so that reading back
 * replays it. The first Add after Clear builds both anew and rewinds the reading position.
 */
#include "BrushStorage.h"

namespace Morvanel::UI::DocSystem {

void BrushStorage::Init() {
    pointer_ = 0;
    Clear();
    brushes_ = std::make_unique<std::map<std::string, toolkit::BrushPtr>>();
    brushList_ = std::make_unique<std::vector<std::string>>();
}

std::string BrushStorage::Add(const toolkit::BrushPtr& brush) {
    if (!brushes_) Init();
    std::string key;
    // A null brush counts as not solid, so it still gets a key and a turn in the order.
    const bool solid = brush && brush->Kind == toolkit::Brush::Kinds::Solid;
    if (solid) {
        const toolkit::Color c = brush->SolidColor;
        key = std::to_string(c.A) + "_" + std::to_string(c.R) + "_" + std::to_string(c.G) + "_" +
              std::to_string(c.B);
    } else {
        // Unique within this storage, which is all a key has to be.
        key = "brush-" + std::to_string(++uniqueKeys_);
    }
    if (!brushes_->contains(key))
        (*brushes_)[key] = solid ? toolkit::SolidBrush(brush->SolidColor, brush->Opacity) : brush;
    // Listed even when the key is already known: the same grey added twice makes one map entry but
    // two turns.
    brushList_->push_back(key);
    return key;
}

toolkit::BrushPtr BrushStorage::GetBrush() {
    if (!brushList_ || pointer_ < 0 || static_cast<std::size_t>(pointer_) >= brushList_->size()) {
        ++pointer_;
        return nullptr;
    }
    const std::string& key = (*brushList_)[static_cast<std::size_t>(pointer_++)];
    return GetBrush(key);
}

toolkit::BrushPtr BrushStorage::GetBrush(const std::string& key) const {
    if (!brushes_) return nullptr;
    const auto it = brushes_->find(key);
    return it == brushes_->end() ? nullptr : it->second;
}

void BrushStorage::Clear() {
    brushes_.reset();
    brushList_.reset();
}

} // namespace Morvanel::UI::DocSystem
