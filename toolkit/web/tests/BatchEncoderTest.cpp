/*
 * Compares the encoder's output with the exact JSON text, so a change of field order, number form
 * or escaping fails a test. Most cases go through EncodeOne, which uses a new encoder for each
 * operation and so carries no declared fonts over. The font test keeps one encoder through several
 * batches, because there the remembered numbers are what is checked. The colour and font helpers
 * are static and called directly.
 */
#include "toolkit/web/BatchEncoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

using namespace toolkit;

namespace {

// The value defaults to an empty one for operations that carry none, such as Destroy.
RenderOp Op(OpCode code, NodeId node, RenderValue value = {}) {
    return RenderOp{code, node, std::move(value)};
}

std::string EncodeOne(RenderOp op) {
    BatchEncoder encoder;
    return encoder.Encode({std::move(op)});
}

} // namespace

TEST(BatchEncoder, EncodesEachOperationAsTheRuntimeReadsIt) {
    const Geometry triangle{{PathFigure{{0, 0}, {{10, 0}, {5, 8.5}}, true, true}}};
    const struct {
        RenderOp op;
        const char* json;
    } cases[] = {
        {Op(OpCode::Create, 3, NodeKind::TextInput), R"([["c",3,"input"]])"},
        {Op(OpCode::Create, 4, NodeKind::Path), R"([["c",4,"path"]])"},
        {Op(OpCode::Destroy, 3), R"([["d",3]])"},
        {Op(OpCode::Attach, 3, AttachArgs{0, 2}), R"([["a",3,0,2]])"},
        {Op(OpCode::Bounds, 3, Rect{1.5, -10, 381, 538.25}), R"([["b",3,1.5,-10,381,538.25]])"},
        {Op(OpCode::Visible, 3, false), R"([["v",3,0]])"},
        {Op(OpCode::Opacity, 3, 0.7), R"([["o",3,0.7]])"},
        {Op(OpCode::ZIndex, 3, 1), R"([["z",3,1]])"},
        {Op(OpCode::Transform, 3, std::optional<Matrix>(Matrix{0.5, 0, 0, 0.5, 12.25, 0})),
         R"([["t",3,0.5,0,0,0.5,12.25,0]])"},
        {Op(OpCode::Transform, 3, std::optional<Matrix>()), R"([["t",3]])"},
        {Op(OpCode::Clip, 3, std::optional<Geometry>(triangle)), R"([["k",3,[[1,0,0,10,0,5,8.5]]]])"},
        {Op(OpCode::Clip, 3, std::optional<Geometry>()), R"([["k",3]])"},
        {Op(OpCode::PathData, 4, triangle), R"([["g",4,[[1,0,0,10,0,5,8.5]]]])"},
        {Op(OpCode::Background, 3, BrushPtr()), R"([["bg",3,null]])"},
        {Op(OpCode::Fill, 4, SolidBrush(Color::FromUInt(0xFFC85037))), R"([["f",4,"#c85037ff"]])"},
        {Op(OpCode::Border, 3, BorderArgs{SolidBrush(Color::FromUInt(0xFF8C7052)), Thickness(2), 10}),
         R"([["bd",3,"#8c7052ff",2,2,2,2,10]])"},
        {Op(OpCode::Stroke, 4,
            StrokeArgs{SolidBrush(Colors::Black), 1.5, PenLineCap::Flat, PenLineJoin::Round}),
         R"([["s",4,"#000000ff",1.5,"butt","round"]])"},
        {Op(OpCode::Radius, 4, CornerRadius{16, 16}), R"([["rr",4,16,16]])"},
        {Op(OpCode::InputValue, 3, InputValueArgs{"go \"north\"\n", true}),
         R"([["iv",3,"go \"north\"\u000a",1]])"},
        {Op(OpCode::Focus, 0), R"([["fo",0]])"},
        {Op(OpCode::ImageSource, 3, std::string("resources/vellamore/images/book.png")),
         R"([["im",3,"resources/vellamore/images/book.png"]])"},
        {Op(OpCode::Items, 3, std::vector<std::string>{"Arial", "Georgia"}),
         R"([["it",3,["Arial","Georgia"]]])"},
        {Op(OpCode::Selected, 3, -1), R"([["se",3,-1]])"},
        {Op(OpCode::Enabled, 3, true), R"([["en",3,1]])"},
        {Op(OpCode::Tooltip, 3, std::string("128")), R"([["tt",3,"128"]])"},
        {Op(OpCode::Name, 3, std::string("LayoutRoot")), R"([["n",3,"LayoutRoot"]])"},
        {Op(OpCode::Cursor, 0, Cursor::Hand), R"([["cu","pointer"]])"},
        {Op(OpCode::Cursor, 0, Cursor::Unset), R"([["cu",""]])"},
    };
    // EXPECT and not ASSERT, so one wrong operation does not hide the results of those after it.
    for (const auto& c : cases)
        EXPECT_EQ(EncodeOne(c.op), c.json);
}

TEST(BatchEncoder, GradientsKeepRelativePointsOpacityAndSortedStops) {
    // The stops are given in the order 1, 0 and expected in the order 0, 1. The brush opacity
    // stays a number of its own, 0.4, and the stops' alphas are left as they were: 0x80 is still
    // 80.
    const auto brush = LinearGradientBrush(
        {0, 0.5}, {1, 0.25}, {{Color::FromUInt(0x80FFFFFF), 1}, {Color::FromUInt(0xFF000000), 0}}, 0.4);
    EXPECT_EQ(EncodeOne(Op(OpCode::Background, 2, brush)),
              R"([["bg",2,["lg",0,0.5,1,0.25,0.4,0,"#000000ff",1,"#ffffff80"]]])");
}

TEST(BatchEncoder, SolidBrushOpacityGoesIntoTheAlpha) {
    // 255 * 0.5 is 127.5, which rounds up to 128, hexadecimal 80. The last case shows that an
    // opacity above 1 is held at full alpha instead of overflowing two digits.
    EXPECT_EQ(BatchEncoder::CssColor(Color::FromUInt(0xFF333333), 0.5), "#33333380");
    EXPECT_EQ(BatchEncoder::CssColor(Color::FromUInt(0x80FFFFFF)), "#ffffff80");
    EXPECT_EQ(BatchEncoder::CssColor(Colors::White, 2), "#ffffffff");
}

TEST(BatchEncoder, CssFontNamesStyleWeightSizeAndQuotedFamily) {
    EXPECT_EQ(BatchEncoder::CssFont(Font{"Georgia", 13, false, false}), "13px \"Georgia\"");
    EXPECT_EQ(BatchEncoder::CssFont(Font{"Times New Roman", 12.5, true, true}),
              "italic bold 12.5px \"Times New Roman\"");
    // A quote inside the family name must be escaped, or it would end the quoted CSS name early.
    EXPECT_EQ(BatchEncoder::CssFont(Font{"A\"b", 10, false, false}), "10px \"A\\\"b\"");
}

TEST(BatchEncoder, FontsAreDeclaredOnceBeforeTheirFirstUse) {
    BatchEncoder encoder;
    // The two fonts differ in the italic flag alone, so they must still get separate numbers.
    const Font main{"Georgia", 13, false, false};
    const Font italic{"Georgia", 13, false, true};
    TextLayout layout;
    layout.Lines.push_back(TextLine{0,
                                    0,
                                    120,
                                    15,
                                    {TextSpan{"You see ", main, Color::FromUInt(0xFF333333)},
                                     TextSpan{"a door. ", italic, Color::FromUInt(0xFFC85037)}}});
    // Uses the first font again: its number 1 is repeated and no third declaration appears. The
    // widths of the two lines, 120 and 30, are not part of the expected text; left, top and height
    // are.
    layout.Lines.push_back(TextLine{4, 15, 30, 15, {TextSpan{"Go", main, Colors::Black}}});
    EXPECT_EQ(
        encoder.Encode({Op(OpCode::Text, 9, layout)}),
        R"([["fn",1,"13px \"Georgia\""],["fn",2,"italic 13px \"Georgia\""],)"
        R"(["tx",9,[[0,0,15,1,"#333333ff","You see ",2,"#c85037ff","a door. "],[4,15,15,1,"#000000ff","Go"]]]])");
    // A later batch refers to the declared fonts by number only.
    EXPECT_EQ(encoder.Encode({Op(OpCode::TextInput, 5, TextInputArgs{italic, Colors::Black, false, false})}),
              R"([["in",5,2,"#000000ff",0,0]])");
    // After the reset numbering starts over, so the italic font, number 2 before, is declared
    // again as 1.
    encoder.Reset();
    EXPECT_EQ(encoder.Encode({Op(OpCode::TextInput, 5, TextInputArgs{italic, Colors::Black, false, false})}),
              R"([["fn",1,"italic 13px \"Georgia\""],["in",5,1,"#000000ff",0,0]])");
}

TEST(BatchEncoder, NumbersStayValidJson) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // JSON has no NaN, so it is written as 0. Negative zero and 1e-9 also come out as 0, and
    // 2.00004 is close enough to a whole number to be written as 2.
    EXPECT_EQ(EncodeOne(Op(OpCode::Bounds, 1, Rect{nan, -0.0, 1e-9, 2.00004})), R"([["b",1,0,0,0,2]])");
    EXPECT_EQ(EncodeOne(Op(OpCode::Opacity, 1, 0.123456)), R"([["o",1,0.1235]])");
    // An empty batch still gives a valid, empty array.
    EXPECT_EQ(BatchEncoder().Encode({}), "[]");
}

// A number that is no whole pixel reads as the C library's "%.4f" writes it, trailing zeros dropped:
// ties, values either side of a rounding step, negatives, tiny and large ones, and a sweep between.
TEST(BatchEncoder, FractionsAreWrittenAsTheCLibraryRoundsThemToFourDecimals) {
    // 1.03125 is exact in binary and so a true tie at the fifth decimal; 1.03135 is not, and goes
    // to the side its stored value lies on. The last value checks that a large whole part does not
    // cost the fraction.
    std::vector<double> values = {
        0.123456, 1.03125,     1.03135, 0.00015, 0.00025,           -0.00005,
        0.5,      12345.67895, 1.0 / 3, 2.0 / 3, 99999999999.99995, 0.30000000000000004,
        -1407.25, 1e13 + 0.5};
    // The step is no multiple of a ten-thousandth, so the sweep, which runs to about 0.742, meets
    // many different fifth decimals.
    for (int k = 1; k < 20000; ++k)
        values.push_back(k * 0.0000371 + 0.0000123);
    for (const double magnitude : std::vector<double>(values)) {
        for (const double v : {magnitude, -magnitude}) {
            // Values nearer than this to a whole number follow the other rule, seen above with
            // 2.00004. The comparison is strict, so 0.00005 itself is still checked here.
            if (std::fabs(v - std::round(v)) < 5e-5) continue; // written whole
            char expected[64];
            // Trimming turns "0.5000" into "0.5". It cannot reach the whole part, because the
            // point stops it; a point left at the end is then removed.
            std::snprintf(expected, sizeof expected, "%.4f", v);
            std::string text = expected;
            while (text.back() == '0')
                text.pop_back();
            if (text.back() == '.') text.pop_back();
            // ASSERT stops at the first difference, since some 40,000 values would otherwise flood
            // the log; the failing value is printed with it.
            ASSERT_EQ(EncodeOne(Op(OpCode::Opacity, 1, v)), R"([["o",1,)" + text + "]]") << v;
        }
    }
}
