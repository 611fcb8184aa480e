#include "Image.h"

#include "Host.h"

namespace toolkit {

void Image::SetSource(std::string url) {
    if (source_ == url) return;
    source_ = std::move(url);
    MarkDirty(DirtyImage);
    // Its node is made at the end of the turn, after layout: the picture loads meanwhile.
    Host* host = GetHost() ? GetHost() : Host::TryCurrent();
    if (host && !source_.empty()) host->PreloadImage(source_);
}

bool Image::HitTestSelf(Point local) const {
    return !source_.empty() && Rect{0, 0, LayoutRect().Width, LayoutRect().Height}.Contains(local);
}

void Image::EmitContent(RenderBatch& batch, std::uint32_t dirty) {
    if (dirty & DirtyImage)
        if (dirty != DirtyAll || !source_.empty()) batch.push_back({OpCode::ImageSource, Id(), source_});
}

} // namespace toolkit
