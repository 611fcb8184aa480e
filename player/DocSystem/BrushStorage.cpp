#include "BrushStorage.h"

namespace Morvanel::UI::DocSystem {

void BrushStorage::Init() {
    _pointer = 0;
    Clear();
    _brushes = std::make_unique<std::map<std::string, toolkit::BrushPtr>>();
    _brushList = std::make_unique<std::vector<std::string>>();
}

std::string BrushStorage::Add(const toolkit::BrushPtr& brush) {
    if (!_brushes) Init();
    std::string key;
    const bool solid = brush && brush->Kind == toolkit::Brush::Kinds::Solid;
    if (solid) {
        const toolkit::Color c = brush->SolidColor;
        key = std::to_string(c.A) + "_" + std::to_string(c.R) + "_" + std::to_string(c.G) + "_" +
              std::to_string(c.B);
    } else {
        // Unique within this storage, which is all a key has to be.
        key = "brush-" + std::to_string(++_uniqueKeys);
    }
    if (!_brushes->contains(key))
        (*_brushes)[key] = solid ? toolkit::SolidBrush(brush->SolidColor, brush->Opacity) : brush;
    _brushList->push_back(key);
    return key;
}

toolkit::BrushPtr BrushStorage::GetBrush() {
    if (!_brushList || _pointer < 0 || static_cast<std::size_t>(_pointer) >= _brushList->size()) {
        ++_pointer;
        return nullptr;
    }
    const std::string& key = (*_brushList)[static_cast<std::size_t>(_pointer++)];
    return GetBrush(key);
}

toolkit::BrushPtr BrushStorage::GetBrush(const std::string& key) const {
    if (!_brushes) return nullptr;
    const auto it = _brushes->find(key);
    return it == _brushes->end() ? nullptr : it->second;
}

void BrushStorage::Clear() {
    _brushes.reset();
    _brushList.reset();
}

} // namespace Morvanel::UI::DocSystem
