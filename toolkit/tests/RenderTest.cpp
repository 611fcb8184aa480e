/*
 * Checks what the toolkit sends to its drawing backend when elements change. Each test shows a
 * tree in a headless app, edits it, runs the pending turn and looks at the outcome in two ways:
 * the backend's nodes, which must match the elements, and the last batch of operations, which must
 * hold no more than the change needs. Batches are replaced as turns draw, so the last one has to
 * be read before another is sent. Where nothing should be sent, the tests compare batch counts,
 * because the last batch would still be the old one.
 */
#include "toolkit/core/ContentControl.h"
#include "toolkit/core/Grid.h"
#include "toolkit/core/Image.h"
#include "toolkit/core/Rectangle.h"
#include "toolkit/core/StackPanel.h"
#include "toolkit/core/TextBlock.h"
#include "toolkit/headless/HeadlessApp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

using namespace toolkit;
using headless::HeadlessApp;

namespace {

// Compares the backend's node tree with the element tree: same nodes, parents, order and boxes.
void ExpectMirrors(const HeadlessApp& app, const Element& e, NodeId parent) {
    // The cast is there just to reach Backend() through a const reference; the node is only read.
    // The assertion on the next line leaves this call alone, so the siblings of an element without
    // a node are still compared.
    const auto* node = const_cast<HeadlessApp&>(app).Backend().FindNode(e.Id());
    ASSERT_NE(node, nullptr) << "no node for " << e.Name();
    EXPECT_EQ(node->Parent, parent) << e.Name();
    EXPECT_EQ(node->Kind, e.Kind()) << e.Name();
    // A collapsed element takes no part in layout, so its box is compared only while it is
    // visible. Its visibility, parent and children are compared in either case.
    if (e.IsVisible()) {
        EXPECT_EQ(node->Bounds, e.LayoutRect()) << e.Name();
    }
    EXPECT_EQ(node->Visible, e.IsVisible()) << e.Name();
    // Comparing the lists of ids as a whole catches missing, extra and misplaced children at once.
    std::vector<NodeId> children;
    for (std::size_t i = 0; i < e.VisualChildCount(); ++i)
        children.push_back(e.VisualChild(i)->Id());
    EXPECT_EQ(node->Children, children) << e.Name();
    for (std::size_t i = 0; i < e.VisualChildCount(); ++i)
        ExpectMirrors(app, *e.VisualChild(i), e.Id());
}

// An operation that did not occur has no entry. Tests therefore use count() to show absence, and
// at() where the operation must be there, as at() throws when it is not.
std::map<OpCode, int> CountOps(const RenderBatch& batch) {
    std::map<OpCode, int> n;
    for (const RenderOp& op : batch)
        ++n[op.Code];
    return n;
}

// The width is left to the parent and the height is fixed at 10, which the transform test counts
// on. The single fill lets a test recognise a newly created bar by one Fill operation.
std::shared_ptr<Rectangle> Bar(std::string name) {
    auto r = std::make_shared<Rectangle>();
    r->SetName(std::move(name));
    r->SetHeight(10);
    r->SetFill(SolidBrush(Colors::Black));
    return r;
}

} // namespace

TEST(Render, TheNodeTreeFollowsStructuralChanges) {
    HeadlessApp app({300, 300});
    auto root = std::make_shared<Grid>();
    root->SetName("root");
    auto left = std::make_shared<StackPanel>();
    auto right = std::make_shared<StackPanel>();
    root->Children().Add(left);
    root->Children().Add(right);
    std::vector<std::shared_ptr<Rectangle>> items;
    for (int i = 0; i < 6; ++i) {
        items.push_back(Bar("r" + std::to_string(i)));
        left->Children().Add(items.back());
    }
    app.Show(root);
    // Parent 0 stands for the surface above the root element.
    ExpectMirrors(app, *root, 0);

    // Empty all slots before filling any, move, insert at the front, reorder in one turn.
    left->Children().Remove(*items[2]);
    left->Children().Remove(*items[4]);
    right->Children().Add(items[4]);
    right->Children().Insert(0, items[2]);
    left->Children().Insert(0, Bar("new"));
    left->Children().Remove(*items[0]);
    left->Children().Add(items[0]);
    // By now the left panel holds new, r1, r3, r5, r0 and the right one r2, r4. All of it reaches
    // the backend in one turn, so r2, r4 and r0, each removed and added again, must count as
    // moves.
    app.RunPending();
    ExpectMirrors(app, *root, 0);
    const auto ops = CountOps(app.Backend().LastBatch());
    EXPECT_EQ(ops.count(OpCode::Destroy), 0u); // moved nodes are kept
    EXPECT_EQ(ops.at(OpCode::Create), 1);

    // Removed for good: its node goes; added again later: a fresh node with all its properties.
    left->Children().Remove(*items[1]);
    app.RunPending();
    EXPECT_EQ(CountOps(app.Backend().LastBatch()).at(OpCode::Destroy), 1);
    // The test's own pointer keeps the element alive, so this shows that the node follows
    // membership of the tree and not the element's lifetime.
    EXPECT_EQ(app.Backend().FindNode(items[1]->Id()), nullptr);
    right->Children().Add(items[1]);
    app.RunPending();
    ExpectMirrors(app, *root, 0);
    // One Fill, for r1 alone: its new node knows nothing of the old one's properties, while the
    // bars that stayed are not sent again.
    EXPECT_EQ(CountOps(app.Backend().LastBatch()).at(OpCode::Fill), 1);

    // A removed subtree whose parts change while it is out.
    auto slot = std::make_shared<ContentControl>();
    auto page = std::make_shared<StackPanel>();
    auto line = Bar("line");
    page->Children().Add(line);
    slot->SetContent(page);
    root->Children().Add(slot);
    app.RunPending();
    // A turn runs with the page out, so its nodes are gone before its parts are rearranged.
    slot->SetContent(nullptr);
    app.RunPending();
    // The line leaves the page while neither has a node. When the page comes back it is empty and
    // the line hangs under the right panel; a remembered child list would put it in the wrong
    // place or in both.
    page->Children().Remove(*line);
    right->Children().Add(line);
    slot->SetContent(page);
    app.RunPending();
    ExpectMirrors(app, *root, 0);
}

// The page runs an input's turns in one task and draws none of them between: they are held, and
// drawn once after the last, with what several of them changed sent once.
TEST(Render, HeldTurnsAreDrawnOnceAfterTheLast) {
    HeadlessApp app({300, 300});
    auto stack = std::make_shared<StackPanel>();
    auto bar = Bar("bar");
    stack->Children().Add(bar);
    app.Show(stack);
    // Taken after the first drawing, so that what follows counts from zero.
    const std::size_t batches = app.Backend().BatchCount();
    for (const double height : {20.0, 30.0}) {
        bar->SetHeight(height);
        // The new height asks for a wake, and the wake is taken by hand so that the test can
        // choose how the turn ends.
        ASSERT_TRUE(app.Backend().TakeDueWake());
        app.GetHost().RunTurn(Host::TurnEnd::Hold);
        // The turn has done its layout but sent nothing, neither after 20 nor after 30.
        EXPECT_EQ(app.Backend().BatchCount(), batches);
        EXPECT_FALSE(app.Backend().PendingWake()) << "what is held waits for its drawing, not a turn";
    }
    app.GetHost().DrawHeldTurns();
    EXPECT_EQ(app.Backend().BatchCount(), batches + 1);
    // Two changes of height come out as a single Bounds operation carrying the last value, 30.
    // Comparing the whole map also rules out operations of any other kind.
    EXPECT_EQ(CountOps(app.Backend().LastBatch()), (std::map<OpCode, int>{{OpCode::Bounds, 1}}));
    EXPECT_EQ(app.Backend().FindNode(bar->Id())->Bounds.Height, 30);
    EXPECT_FALSE(app.Backend().PendingWake());
}

TEST(Render, ANewPanelSendsNoFaceOrEdgeItDoesNotHave) {
    HeadlessApp app({300, 300});
    auto root = std::make_shared<Grid>();
    root->Children().Add(std::make_shared<StackPanel>());
    app.Show(root);
    // The first batch describes new nodes in full, so this is where needless defaults would show
    // up.
    const auto ops = CountOps(app.Backend().LastBatch());
    EXPECT_EQ(ops.count(OpCode::Background), 0u);
    EXPECT_EQ(ops.count(OpCode::Border), 0u);
}

// A node taken out and put back loses its layout in the page (and a text box its focus): only the
// children whose place among the others changed are moved.
TEST(Render, OnlyTheChildrenThatChangePlaceAreMoved) {
    struct Case {
        const char* edit;
        // The edit gets both the live collection and the original bars, so it can name a bar by
        // its first index even after others have been removed.
        std::function<void(ElementCollection&, std::vector<std::shared_ptr<Rectangle>>&)> apply;
        std::vector<std::string> moved;
    };
    // The expected lists hold the fewest moves that give the new order. Taking b1 to the end gives
    // b0, b2, b3, b4, b1: three bars have a new index, but they keep their order among themselves,
    // so b1 alone is moved. For two to the front, moving b3 and b4 is cheaper than moving the
    // three others behind them.
    const std::vector<Case> cases{
        {"append", [](auto& c, auto&) { c.Add(Bar("new")); }, {"new"}},
        {"insert", [](auto& c, auto&) { c.Insert(2, Bar("new")); }, {"new"}},
        {"remove", [](auto& c, auto& bars) { c.Remove(*bars[2]); }, {}},
        {"remove the first and append",
         [](auto& c, auto& bars) {
             c.Remove(*bars[0]);
             c.Add(Bar("new"));
         },
         {"new"}},
        {"to the end",
         [](auto& c, auto& bars) {
             c.Remove(*bars[1]);
             c.Add(bars[1]);
         },
         {"b1"}},
        {"to the front",
         [](auto& c, auto& bars) {
             c.Remove(*bars[4]);
             c.Insert(0, bars[4]);
         },
         {"b4"}},
        {"two to the front",
         [](auto& c, auto& bars) {
             c.Remove(*bars[3]);
             c.Remove(*bars[4]);
             c.Insert(0, bars[3]);
             c.Insert(1, bars[4]);
         },
         {"b3", "b4"}},
    };
    for (const Case& test : cases) {
        // A fresh app for each row, so that one edit's order and batch do not carry over to the
        // next.
        HeadlessApp app({300, 300});
        auto stack = std::make_shared<StackPanel>();
        std::vector<std::shared_ptr<Rectangle>> bars;
        for (int i = 0; i < 5; ++i) {
            bars.push_back(Bar("b" + std::to_string(i)));
            stack->Children().Add(bars.back());
        }
        app.Show(stack);
        test.apply(stack->Children(), bars);
        app.RunPending();
        ExpectMirrors(app, *stack, 0);
        // Built after the edit so that it includes bars the edit created. An Attach for a node
        // that is no longer a child would give an empty name and fail the comparison.
        std::map<NodeId, std::string> names;
        for (std::size_t i = 0; i < stack->VisualChildCount(); ++i)
            names[stack->VisualChild(i)->Id()] = stack->VisualChild(i)->Name();
        std::vector<std::string> moved;
        // Attach is sent both for a new node and for one that changes place, which is why "new" is
        // among the expected names.
        for (const RenderOp& op : app.Backend().LastBatch())
            if (op.Code == OpCode::Attach) moved.push_back(names[op.Node]);
        // Both sides are sorted because the test is about which children move and not about the
        // order in which the moves are sent.
        std::ranges::sort(moved);
        std::vector<std::string> expected = test.moved;
        std::ranges::sort(expected);
        EXPECT_EQ(moved, expected) << test.edit;
    }
}

TEST(Render, AFrameSendsOnlyWhatChanged) {
    HeadlessApp app({800, 600});
    auto root = std::make_shared<Grid>();
    std::vector<std::shared_ptr<Rectangle>> all;
    for (int c = 0; c < 10; ++c) {
        auto column = std::make_shared<StackPanel>();
        for (int i = 0; i < 50; ++i) {
            all.push_back(Bar({}));
            column->Children().Add(all.back());
        }
        root->Children().Add(column);
    }
    app.Show(root);
    const std::size_t batches = app.Backend().BatchCount();
    // Time passing is not a reason to draw: with no element changed, not even an empty batch goes
    // out.
    app.Advance(100);
    EXPECT_EQ(app.Backend().BatchCount(), batches); // nothing changed, nothing sent

    // A page-turn frame: 50 of the 500 change their transform, clip or gradient.
    for (int i = 0; i < 25; ++i)
        all[static_cast<std::size_t>(i)]->SetRenderTransform(Matrix::Rotation(i + 1, 5, 5));
    // The last corner depends on the index, so the fifteen clips all differ. The rotations above
    // start at 1 for the same kind of reason: a rotation of 0 could pass for no change.
    for (int i = 25; i < 40; ++i)
        all[static_cast<std::size_t>(i)]->SetClip(Geometry::Polygon({{0, 0}, {10, 0}, {0, 10.0 + i}}));
    for (int i = 40; i < 50; ++i)
        all[static_cast<std::size_t>(i)]->SetFill(LinearGradientBrush(
            {0, 0}, {1.0 * i / 50, 1}, {{Colors::Black, 0}, {Color::FromUInt(0x00000000), 1}}, 0.5));
    app.RunPending();
    const auto ops = CountOps(app.Backend().LastBatch());
    // 25 transforms, 15 clips and 10 fills add up to the 50, leaving no room for bounds or for
    // anything about the other 450 bars.
    EXPECT_EQ(app.Backend().LastBatchSize(), 50u);
    EXPECT_EQ(ops.at(OpCode::Transform), 25);
    EXPECT_EQ(ops.at(OpCode::Clip), 15);
    EXPECT_EQ(ops.at(OpCode::Fill), 10);

    // Setting the same values again sends nothing.
    const std::size_t before = app.Backend().BatchCount();
    // The matrix is built anew with the value that bar 0 got in the loop, so it has to be
    // recognised by value. The clip and the brush are handed back just as they were read.
    all[0]->SetRenderTransform(Matrix::Rotation(1, 5, 5));
    all[30]->SetClip(all[30]->Clip());
    const BrushPtr same = all[45]->Fill();
    all[45]->SetFill(same);
    app.RunPending();
    EXPECT_EQ(app.Backend().BatchCount(), before);
}

TEST(Render, TransformOriginIsFoldedInAndFollowsTheSize) {
    HeadlessApp app({200, 200});
    auto root = std::make_shared<Grid>();
    auto r = Bar("r");
    r->SetWidth(40);
    r->SetHorizontalAlignment(HorizontalAlignment::Left);
    r->SetVerticalAlignment(VerticalAlignment::Top);
    // The origin is a fraction of the element's size: for 40 by 10 it is the point (20, 5).
    r->SetRenderTransformOrigin({0.5, 0.5});
    r->SetRenderTransform(Matrix::Scaling(1, -1)); // ScaleY -1 about the centre
    root->Children().Add(r);
    app.Show(root);
    const auto* node = app.Backend().FindNode(r->Id());
    ASSERT_TRUE(node->Transform.has_value());
    // Mirroring about y = 5 turns y into 10 - y, so the top edge lands on 10. Without the origin
    // folded in, the point would stay at 0.
    EXPECT_EQ(node->Transform->Transform({0, 0}), (Point{0, 10}));
    // Neither the transform nor its origin is touched, yet the centre moves to y = 15 and 0 now
    // maps to 30. A change of size has to send the transform again.
    r->SetHeight(30);
    app.RunPending();
    EXPECT_EQ(app.Backend().FindNode(r->Id())->Transform->Transform({0, 0}), (Point{0, 30}));
}

TEST(Render, NamesCursorAndTextReachTheBackend) {
    HeadlessApp app({200, 200});
    auto root = std::make_shared<Grid>();
    root->SetBackground(SolidBrush(Colors::White));
    auto label = std::make_shared<TextBlock>("Hint");
    label->SetName("label");
    label->SetCursor(Cursor::Hand);
    label->SetHorizontalAlignment(HorizontalAlignment::Left);
    label->SetVerticalAlignment(VerticalAlignment::Top);
    root->Children().Add(label);
    app.Show(root);
    bool named = false;
    for (const RenderOp& op : app.Backend().LastBatch())
        if (op.Code == OpCode::Name && op.Node == label->Id())
            named = std::get<std::string>(op.Value) == "label";
    EXPECT_TRUE(named);
    // Close to the corner where the label is aligned, so the pointer is over its text; the second
    // point is far outside it, and the cursor must go back to the arrow.
    app.MouseMove({2, 2});
    EXPECT_EQ(app.Backend().SurfaceCursor(), Cursor::Hand);
    app.MouseMove({150, 150});
    EXPECT_EQ(app.Backend().SurfaceCursor(), Cursor::Arrow);
    label->SetText("Hints");
    app.RunPending();
    // The at() calls throw if the text has no line or span, which fails the test cleanly instead
    // of reading past the end.
    EXPECT_EQ(app.Backend().FindNode(label->Id())->Text.Lines.at(0).Spans.at(0).Text, "Hints");
}

TEST(Render, APictureIsAskedForWhenItsSourceIsSetBeforeItsNodeIsDrawn) {
    HeadlessApp app({200, 200});
    auto root = std::make_shared<Grid>();
    // Shown empty first, so that the pictures added below have no node until the next turn.
    app.Show(root);
    // Set before the picture is in the tree (as pages build their art) and after; an empty source or
    // the same source again asks for nothing.
    auto early = std::make_shared<Image>();
    early->SetSource("images/cover.jpg");
    auto late = std::make_shared<Image>();
    root->Children().Add(early);
    root->Children().Add(late);
    late->SetSource("images/page.jpg");
    late->SetSource("images/page.jpg");
    late->SetSource("");
    // Four sources were set but two are asked for: the repeated page.jpg and the empty source add
    // nothing, and the order is that of setting.
    EXPECT_EQ(app.Backend().Preloads(), (std::vector<std::string>{"images/cover.jpg", "images/page.jpg"}));
    // The request must not wait for the drawing: loading can begin while the node does not exist
    // yet.
    EXPECT_EQ(app.Backend().FindNode(late->Id()), nullptr) << "asked for before the turn draws the node";
    app.RunPending();
    EXPECT_EQ(app.Backend().FindNode(early->Id())->ImageSource, "images/cover.jpg");
}
