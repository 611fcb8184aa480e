#pragma once

// Turns one turn's render batch into the compact JSON text that ui-runtime.js applies (its header
// lists the operation codes). Plain C++ so it is tested natively; the web backend hands the text to
// the page in one call per dispatcher turn.

#include "toolkit/core/RenderOp.h"

#include <map>
#include <string>

namespace toolkit {

class BatchEncoder {
public:
    // The JSON array of the batch's operations. Fonts are declared once, the first time a batch uses
    // them, so later batches refer to them by number.
    std::string Encode(const RenderBatch& batch);

    // The page forgot everything (a new surface): declare fonts again.
    void Reset() { fontIds_.clear(); }

    // The CSS font shorthand the page measures and draws this font with, e.g. `italic bold 13px "Georgia"`.
    static std::string CssFont(const Font& font);
    // "#rrggbbaa" with the brush opacity folded into the alpha.
    static std::string CssColor(Color c, double opacity = 1);
    static const char* CssCursor(Cursor cursor);

private:
    int FontId(const Font& font, std::string& declarations);

    std::map<std::string, int> fontIds_;
};

} // namespace toolkit
