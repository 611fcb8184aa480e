#pragma once

#include "Shape.h"

namespace toolkit {

// An ellipse filling its box.
class Ellipse : public Shape {
public:
    Ellipse() = default;
    NodeKind Kind() const override { return NodeKind::Ellipse; }
    bool HitTestSelf(Point local) const override;
};

} // namespace toolkit
