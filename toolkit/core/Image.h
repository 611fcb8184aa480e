#pragma once

#include "Element.h"

#include <string>

namespace toolkit {

// A picture from a URL of the page's origin, always stretched to its box (sized by its owner: the
// natural size of pictures is not known to layout).
class Image : public Element {
public:
    Image() = default;
    const std::string& Source() const { return source_; }
    void SetSource(std::string url);
    toolkit::Stretch Stretch() const { return stretch_; }
    void SetStretch(toolkit::Stretch s) { stretch_ = s; }

    NodeKind Kind() const override { return NodeKind::Image; }
    bool HitTestSelf(Point local) const override;

protected:
    void EmitContent(RenderBatch& batch, std::uint32_t dirty) override;

private:
    std::string source_;
    toolkit::Stretch stretch_ = Stretch::Fill;
};

} // namespace toolkit
