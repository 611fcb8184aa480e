// Benchmark entry (wasm, not a test, not in the page bundle): a book-sized tree of about 500 elements
// of which 50 change on every frame as in a page turn (transforms, polygon clips, gradient axes).
// benchFrame(k) makes frame k's changes and runs one turn (layout, batch, page update) synchronously,
// so the page can time script + wasm per frame.

#include "toolkit/core/Canvas.h"
#include "toolkit/core/Grid.h"
#include "toolkit/core/Host.h"
#include "toolkit/core/Rectangle.h"
#include "toolkit/core/StackPanel.h"
#include "toolkit/core/TextBlock.h"
#include "toolkit/web/WebBackend.h"

#include <emscripten/bind.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace toolkit;

namespace {

constexpr int kLinesPerPage = 34;
constexpr int kRunsPerLine = 3;
constexpr int kMoving = 20;  // leaves: translate + rotate
constexpr int kClipped = 20; // faces: polygon clips
constexpr int kShaded = 10;  // shadow/highlight layers: gradient axes

// Eleven entries, which the `% 11` in Page relies on.
const char* const kWords[] = {"the ", "lantern ",   "swung ", "over ", "Vellamore ", "harbour, ",
                              "and ", "somewhere ", "a ",     "bell ", "answered. "};

BrushPtr Solid(std::uint32_t argb) {
    return SolidBrush(Color::FromUInt(argb));
}

// Makes one page of 34 lines with three runs of three words. The middle run is italic, so a line
// needs two fonts and is measured in pieces, as mixed text is.
std::shared_ptr<StackPanel> Page(double left) {
    auto page = std::make_shared<StackPanel>();
    page->SetWidth(350);
    page->SetHeight(470);
    Canvas::SetLeft(*page, left);
    Canvas::SetTop(*page, 30);
    for (int line = 0; line < kLinesPerPage; ++line) {
        auto text = std::make_shared<TextBlock>();
        text->SetFont(Font{"Georgia", 13, false, false});
        text->SetForeground(Solid(0xFF333333));
        for (int r = 0; r < kRunsPerLine; ++r) {
            std::string words;
            for (int w = 0; w < 3; ++w)
                words += kWords[(line * 7 + r * 3 + w) % 11];
            auto run = text->AddRun(words);
            if (r == 1) run->SetItalic(true);
        }
        page->Children().Add(text);
    }
    return page;
}

// Holds the tree and the lists of elements that Frame changes. The backend is declared before the
// host, which takes a reference to it and so must be built after it and destroyed before it.
struct Bench {
    WebBackend backend;
    Host host{backend};
    std::shared_ptr<Canvas> root = std::make_shared<Canvas>();
    std::vector<std::shared_ptr<Rectangle>> moving;
    std::vector<std::shared_ptr<Canvas>> clipped;
    std::vector<std::shared_ptr<Canvas>> shaded;
    // Starts at 1 for the root. The constructor brings it to 1 + 2 * 35 + 380 + 50 = 501; text
    // runs are not counted.
    int elements = 1;

    Bench() {
        backend.Connect(host);
        root->SetBackground(Solid(0xFF5A3A22));
        for (double left : {40.0, 420.0}) {
            auto page = Page(left);
            root->Children().Add(page);
            elements += 1 + kLinesPerPage;
        }
        // Decorations that do not change: corner marks and rules.
        for (int i = 0; i < 380; ++i) {
            auto mark = std::make_shared<Rectangle>();
            mark->SetWidth(4);
            mark->SetHeight(1);
            mark->SetFill(Solid(0xFFB18D66));
            // Laid out 30 to a row, 25 apart, with rows 55 apart: mark 31 is the second of the
            // second row, at left 65 and top 65.
            Canvas::SetLeft(*mark, 40 + (i % 30) * 25);
            Canvas::SetTop(*mark, 10 + (i / 30) * 55);
            root->Children().Add(mark);
            ++elements;
        }
        for (int i = 0; i < kClipped; ++i) {
            auto face = std::make_shared<Canvas>();
            face->SetWidth(381);
            face->SetHeight(538);
            face->SetBackground(Solid(0x10FFFFFF));
            root->Children().Add(face);
            clipped.push_back(face);
        }
        for (int i = 0; i < kShaded; ++i) {
            auto layer = std::make_shared<Canvas>();
            layer->SetWidth(381);
            layer->SetHeight(538);
            Canvas::SetLeft(*layer, 420);
            root->Children().Add(layer);
            shaded.push_back(layer);
        }
        for (int i = 0; i < kMoving; ++i) {
            auto leaf = std::make_shared<Rectangle>();
            leaf->SetWidth(381);
            leaf->SetHeight(538);
            leaf->SetFill(Solid(0x08F1D9C1));
            root->Children().Add(leaf);
            moving.push_back(leaf);
        }
        elements += kClipped + kShaded + kMoving;
        host.SetRoot(root);
        // The first turn lays out and draws the whole tree here, so that cost does not fall into
        // the first measured frame.
        host.RunTurn();
    }

    // The state depends on k alone and repeats after 100 frames, so runs can be compared. At k =
    // 50, p is 0.5, the angle is -22.5 degrees and the first leaf's x is 420 - 190.5 = 229.5.
    void Frame(int k) {
        const double p = (k % 100) / 100.0;
        const double angle = -45 * p;
        for (int i = 0; i < kMoving; ++i) {
            const double x = 420 - 381 * p + i * 0.5;
            moving[i]->SetRenderTransform(Matrix::Rotation(angle, 0, 538).Then(Matrix::Translation(x, 0)));
        }
        for (int i = 0; i < kClipped; ++i) {
            // The right edge moves left and slants as p grows. At p = 0.5 the first face is cut at
            // 190.5 on top and 150.5 at the bottom. Adding i gives each face a different polygon.
            const double cut = 381 * (1 - p) + i;
            clipped[i]->SetClip(Geometry::Polygon({{0, 0}, {cut, 0}, {cut - 80 * p, 538}, {0, 538}}));
        }
        for (int i = 0; i < kShaded; ++i) {
            // Turns the gradient's axis a quarter circle about the centre: from (0, 0.5)-(1, 0.5)
            // at p = 0 towards (0.5, 0)-(0.5, 1) as p nears 1. The middle stop differs by layer,
            // from 0.5 to 0.59, so no two brushes are alike.
            const double a = p * 3.14159 / 2;
            shaded[i]->SetBackground(LinearGradientBrush({0.5 - 0.5 * std::cos(a), 0.5 - 0.5 * std::sin(a)},
                                                         {0.5 + 0.5 * std::cos(a), 0.5 + 0.5 * std::sin(a)},
                                                         {{Color::FromUInt(0x00000000), 0},
                                                          {Color::FromUInt(0x60000000), 0.5 + 0.01 * i},
                                                          {Color::FromUInt(0x00000000), 1}},
                                                         0.8));
        }
        host.RunTurn();
    }
};

// Built on first use and static, so it is still there when the page calls in after main has
// returned.
Bench& TheBench() {
    static Bench bench;
    return bench;
}

void Frame(int k) {
    TheBench().Frame(k);
}
int Elements() {
    return TheBench().elements;
}
int Changing() {
    return kMoving + kClipped + kShaded;
}

} // namespace

// Building the bench here mounts the surface before the page asks for a frame.
int main() {
    TheBench();
    return 0;
}

EMSCRIPTEN_BINDINGS(toolkit_web_bench) {
    emscripten::function("benchFrame", &Frame);
    emscripten::function("benchElements", &Elements);
    emscripten::function("benchChanging", &Changing);
}
