// Test-only wasm entry of the web backend's browser tests (never part of the page bundle). It mounts
// one scene of layout, hit-testing, text and animation cases and lets the tests ask the C++ side what
// it laid out, measured and hit, to compare with what the page drew.

#include "toolkit/core/Border.h"
#include "toolkit/core/Canvas.h"
#include "toolkit/core/DispatcherTimer.h"
#include "toolkit/core/Ellipse.h"
#include "toolkit/core/Grid.h"
#include "toolkit/core/Host.h"
#include "toolkit/core/Image.h"
#include "toolkit/core/KeyCodes.h"
#include "toolkit/core/Path.h"
#include "toolkit/core/Rectangle.h"
#include "toolkit/core/StackPanel.h"
#include "toolkit/core/Storyboard.h"
#include "toolkit/core/TextBlock.h"
#include "toolkit/core/TextBox.h"
#include "toolkit/web/BatchEncoder.h"
#include "toolkit/web/WebBackend.h"

#include <emscripten/bind.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using namespace toolkit;

namespace {

// TextCases and TextWidths both build element names from this list, so a change here reaches both.
const char* const kFamilies[] = {"Arial",  "Arial Black",     "Courier New",  "Georgia", "Palatino Linotype",
                                 "Tahoma", "Times New Roman", "Trebuchet MS", "Verdana"};
const char* const kSample = "The quick brown fox jumps over the lazy dog. 0123456789 ";

BrushPtr Solid(std::uint32_t argb) {
    return SolidBrush(Color::FromUInt(argb));
}

// The name is how the tests address an element: Collect lists named elements, and HitTest answers
// with a name.
template <class T> std::shared_ptr<T> Named(const char* name) {
    auto e = std::make_shared<T>();
    e->SetName(name);
    return e;
}

// Top-left aligned at (left, top) of its parent, by its margin.
void PlaceAt(Element& e, double left, double top) {
    e.SetHorizontalAlignment(HorizontalAlignment::Left);
    e.SetVerticalAlignment(VerticalAlignment::Top);
    e.SetMargin(Thickness(left, top, 0, 0));
}

std::shared_ptr<Rectangle> Box(const char* name, double w, double h, std::uint32_t fill) {
    auto r = Named<Rectangle>(name);
    r->SetWidth(w);
    r->SetHeight(h);
    r->SetFill(Solid(fill));
    return r;
}

// Grid with pixel, star and auto tracks, margins (one negative), alignment, a stack and a border.
ElementPtr LayoutCases() {
    auto grid = Named<Grid>("LayoutGrid");
    grid->SetMargin(Thickness(10, 10, 0, 0));
    grid->SetWidth(400);
    grid->SetHeight(200);
    grid->SetHorizontalAlignment(HorizontalAlignment::Left);
    grid->SetVerticalAlignment(VerticalAlignment::Top);
    grid->SetBackground(Solid(0xFFEFE4D0));
    // With the usual sizing the auto column takes its widest child, CellC at 50, which leaves 400
    // - 100 - 50 = 250 for the star column. The auto row takes 30 from CellA, and the other 170 is
    // split two to one, about 113.3 and 56.7.
    grid->SetColumnDefinitions({GridLength::Pixels(100), GridLength::Stars(1), GridLength::AutoSize()});
    grid->SetRowDefinitions({GridLength::AutoSize(), GridLength::Stars(2), GridLength::Stars(1)});

    auto a = Box("CellA", 60, 30, 0xFF8C7052);
    grid->Children().Add(a);

    auto stack = Named<StackPanel>("Stack");
    stack->SetOrientation(Orientation::Horizontal);
    Grid::SetColumn(*stack, 1);
    stack->Children().Add(Box("S1", 20, 12, 0xFF336699));
    // Inserted in front although S1 was added first, so the expected order is S0, S1, S2, starting
    // at 0, 30 and 50 within the stack.
    stack->Children().Insert(0, Box("S0", 30, 18, 0xFF993366));
    stack->Children().Add(Box("S2", 25, 8, 0xFF669933));
    grid->Children().Add(stack);

    auto b = Named<Rectangle>("CellB");
    b->SetFill(Solid(0xFFC85037));
    // It has no size of its own and fills its cell less the margin. The negative left margin makes
    // it start 5 before its column, so in a column of 250 it is 250 + 5 - 6 = 249 wide.
    b->SetMargin(Thickness(-5, 4, 6, 2));
    Grid::SetRow(*b, 1);
    Grid::SetColumn(*b, 1);
    grid->Children().Add(b);

    auto c = Box("CellC", 50, 20, 0xFF333333);
    Grid::SetRow(*c, 2);
    Grid::SetColumn(*c, 2);
    grid->Children().Add(c);

    auto centred = Box("Centered", 20, 10, 0xFF0000FF);
    // Its column is wider than it is, 50 against 20 by way of CellC, so centring leaves 15 on
    // either side.
    centred->SetHorizontalAlignment(HorizontalAlignment::Center);
    centred->SetVerticalAlignment(VerticalAlignment::Bottom);
    Grid::SetRow(*centred, 1);
    Grid::SetColumn(*centred, 2);
    grid->Children().Add(centred);

    // A picture stretched to its cell.
    auto picture = Named<Image>("Picture");
    picture->SetSource("images/spot.svg");
    picture->SetMargin(Thickness(4));
    Grid::SetRow(*picture, 2);
    grid->Children().Add(picture);

    auto frame = Named<Border>("Frame");
    frame->SetBorderBrush(Solid(0xFF8C7052));
    // Border 3 and padding 4 together put the child's area 7 in from each edge of the frame.
    frame->SetBorderThickness(Thickness(3));
    frame->SetCornerRadius(6);
    frame->SetPadding(Thickness(4));
    frame->SetBackground(LinearGradientBrush(
        {0, 0}, {1, 1}, {{Color::FromUInt(0xFFD6BDA5), 0}, {Color::FromUInt(0xFFB18D66), 1}}));
    Grid::SetRow(*frame, 1);
    auto inner = Box("FrameInner", 40, 20, 0xFFFFFFFF);
    frame->SetChild(inner);
    grid->Children().Add(frame);
    return grid;
}

// A scaled, translated master holding a clipped canvas: points inside the target's box but outside
// the clip must reach what lies below; a rotated ellipse and a null-background grid test the rest.
ElementPtr HitCases() {
    auto master = Named<Grid>("Master");
    master->SetWidth(300);
    master->SetHeight(250);
    master->SetHorizontalAlignment(HorizontalAlignment::Left);
    master->SetVerticalAlignment(VerticalAlignment::Top);
    master->SetMargin(Thickness(450, 10, 0, 0));
    master->SetBackground(Solid(0xFFDDE6F0));
    // The order counts: scaling comes first, so the shift of (30, 20) is not scaled. With the top
    // left corner as origin, (100, 100) in the master goes to (110, 100), and its margin then
    // makes that (560, 110) on the surface.
    master->SetRenderTransform(Matrix::Scaling(0.8, 0.8).Then(Matrix::Translation(30, 20)));

    auto clipped = Named<Canvas>("Clipped");
    clipped->SetBackground(Solid(0xFFB0C4DE));
    clipped->SetWidth(150);
    clipped->SetHeight(100);
    clipped->SetHorizontalAlignment(HorizontalAlignment::Left);
    clipped->SetVerticalAlignment(VerticalAlignment::Top);
    clipped->SetMargin(Thickness(20, 20, 0, 0));
    // The target covers 100 to 200 across and 50 to 150 down, so just a 50 by 50 corner of it is
    // inside the clip. (120, 70) should hit it, while (170, 70) is in its box but cut away.
    clipped->SetClip(Geometry::FromRect(Rect{0, 0, 150, 100}));
    auto target = Box("Target", 100, 100, 0xFFC85037);
    target->SetCursor(Cursor::Hand);
    Canvas::SetLeft(*target, 100);
    Canvas::SetTop(*target, 50);
    clipped->Children().Add(target);
    master->Children().Add(clipped);

    auto rotated = Named<Ellipse>("Rotated");
    rotated->SetWidth(80);
    rotated->SetHeight(30);
    rotated->SetFill(Solid(0xFF336699));
    rotated->SetStroke(Solid(0xFF000000));
    rotated->SetStrokeThickness(2);
    rotated->SetHorizontalAlignment(HorizontalAlignment::Left);
    rotated->SetVerticalAlignment(VerticalAlignment::Top);
    rotated->SetMargin(Thickness(180, 150, 0, 0));
    // Turns about the centre, not the corner. A point 35 to the right of the centre lies in the
    // upright ellipse but outside the turned one, so a hit test that ignored the rotation would
    // give a wrong answer.
    rotated->SetRenderTransformOrigin(Point{0.5, 0.5});
    rotated->SetRenderTransform(Matrix::Rotation(60));
    master->Children().Add(rotated);

    // No background: the mouse goes through it to the master.
    auto seeThrough = Named<Grid>("SeeThrough");
    seeThrough->SetWidth(60);
    seeThrough->SetHeight(60);
    seeThrough->SetHorizontalAlignment(HorizontalAlignment::Left);
    seeThrough->SetVerticalAlignment(VerticalAlignment::Top);
    seeThrough->SetMargin(Thickness(20, 170, 0, 0));
    master->Children().Add(seeThrough);

    auto triangle = Named<Path>("Triangle");
    // The figure fills part of its 40 by 30 box: (2, 28) is in the box but outside the triangle,
    // which tells a test of the shape from a test of the box.
    triangle->SetData(Geometry::Parse("M 0,0 L 40,0 L 20,30 z"));
    triangle->SetWidth(40);
    triangle->SetHeight(30);
    triangle->SetFill(Solid(0xFF669933));
    triangle->SetHorizontalAlignment(HorizontalAlignment::Left);
    triangle->SetVerticalAlignment(VerticalAlignment::Top);
    triangle->SetMargin(Thickness(100, 180, 0, 0));
    master->Children().Add(triangle);
    return master;
}

// One line per family and face, as the book draws story lines (no wrapping).
ElementPtr TextCases() {
    auto columns = Named<StackPanel>("Fonts");
    columns->SetOrientation(Orientation::Horizontal);
    columns->SetHorizontalAlignment(HorizontalAlignment::Left);
    columns->SetVerticalAlignment(VerticalAlignment::Top);
    columns->SetMargin(Thickness(10, 280, 0, 0));
    // "r" matches neither comparison below and so gives the plain face. Three faces of nine
    // families make 27 text blocks.
    for (const char* face : {"r", "b", "i"}) {
        auto column = std::make_shared<StackPanel>();
        column->SetMargin(Thickness(0, 0, 12, 0));
        for (const char* family : kFamilies) {
            auto text = std::make_shared<TextBlock>();
            // TextWidths rebuilds this name, for example "Text-Georgia-b", to find the block
            // again, so the two must stay the same.
            text->SetName(std::string("Text-") + family + "-" + face);
            text->SetFont(Font{family, 12, face[0] == 'b', face[0] == 'i'});
            text->SetForeground(Solid(0xFF333333));
            text->AddRun(kSample);
            column->Children().Add(text);
        }
        columns->Children().Add(column);
    }
    return columns;
}

// The scene and the record of what happened in it. Page events go through the backend and the host
// to the handlers set in the constructor, which note them in these fields; the exported functions
// below read them back. The backend is declared before the host, which refers to it. The handlers
// capture `this`, so a Scene must not be moved or copied.
struct Scene {
    WebBackend backend;
    Host host{backend};
    std::shared_ptr<Grid> root = Named<Grid>("SceneRoot");
    std::shared_ptr<Rectangle> animated = Box("Animated", 40, 40, 0xFF993366);
    std::shared_ptr<Storyboard> board = std::make_shared<Storyboard>();
    std::shared_ptr<TextBox> command = Named<TextBox>("Command");
    // F3 focuses the note and, a turn later, the command box; G, unhandled, focuses the note.
    std::shared_ptr<TextBox> note = Named<TextBox>("Note");
    // F2 starts a chain of queued steps, each queuing the next, as a story's turn does: chainLength
    // steps (-1: for ever, until the length is set again), each showing its number.
    std::shared_ptr<TextBlock> chain = Named<TextBlock>("Chain");
    int chainLength = 0;
    int chainSteps = 0;
    // A timer that only keeps a wake pending (sceneStartTimer), stopped at its first tick.
    std::shared_ptr<DispatcherTimer> timer = std::make_shared<DispatcherTimer>();
    int timerTicks = 0;
    std::vector<int> keys;
    std::vector<std::string> downs;
    // Time of the last completion on the host's clock; -1 until the current run has finished.
    double completedAt = -1;
    int completions = 0;
    // The animated offset itself: the storyboard reads and writes it through Get and Set, and the
    // rectangle's transform follows it.
    double slide = 0;
    std::string fetched;
    std::vector<std::pair<double, double>> samples; // (time, offset) as the storyboard set them

    Scene() {
        backend.Connect(host);
        root->SetBackground(Solid(0xFFF5EBDD));
        root->Children().Add(LayoutCases());
        root->Children().Add(HitCases());
        root->Children().Add(TextCases());
        PlaceAt(*animated, 450, 230);
        root->Children().Add(animated);
        for (const auto& box : {command, note}) {
            box->SetWidth(300);
            box->SetHeight(22);
        }
        PlaceAt(*command, 450, 420);
        command->SetFont(Font{"Georgia", 14, false, false});
        root->Children().Add(command);
        PlaceAt(*chain, 450, 460);
        chain->SetFont(Font{"Georgia", 14, false, false});
        root->Children().Add(chain);
        PlaceAt(*note, 450, 490);
        root->Children().Add(note);
        // Enter is the command line's: handled, so the page drops its default.
        root->KeyDown += [this](KeyEventArgs& e) {
            // Noted before any decision about the key, so handled keys appear in the list too.
            keys.push_back(e.Key);
            if (e.Key == Keys::Enter) e.Handled = true;
            if (e.Key == ChainKey) {
                // Queued and not called directly, so the first step also runs from the dispatcher,
                // outside the key event.
                host.BeginInvoke([this] { ChainStep(1); });
                e.Handled = true;
            }
            // Left to the page: its character goes where the focus is when the browser types it.
            if (e.Key == UnhandledFocusKey) host.BeginInvoke([this] { note->Focus(); });
            if (e.Key == FocusKey) {
                host.BeginInvoke([this] {
                    note->Focus();
                    // Queued from inside the first callback, so the note has really had the focus
                    // before the command box takes it.
                    host.BeginInvoke([this] { command->Focus(); });
                });
                e.Handled = true;
            }
        };
        root->MouseLeftButtonDown += [this](MouseButtonEventArgs& e) {
            const Element* source = e.OriginalSource();
            // A press without a source is noted as an empty name, so the number of entries still
            // equals the number of presses that reached the root.
            downs.push_back(source ? source->Name() : std::string());
        };
        DoubleAnimation move;
        move.Get = [this] { return slide; };
        move.Set = [this](double x) {
            slide = x;
            // Noted while the storyboard is running, so values set at other times do not mix with
            // the animation's own.
            if (board->IsRunning()) samples.emplace_back(host.Now(), x);
            animated->SetRenderTransform(Matrix::Translation(x, 0));
        };
        move.KeyFrames = {DoubleKeyFrame{600, 200}};
        board->Add(std::move(move));
        board->Completed += [this] {
            // The same clock as the samples and the start time StartStoryboard returns, so the
            // tests can subtract one from another.
            completedAt = host.Now();
            ++completions;
        };
        timer->Tick += [this] {
            ++timerTicks;
            // One tick for each start, so the timer does not go on asking for wakes.
            timer->Stop();
        };
        // Comes last, when the tree and its handlers are complete.
        host.SetRoot(root);
    }

    static constexpr int ChainKey = 113; // F2
    static constexpr int FocusKey = 114; // F3
    static constexpr int UnhandledFocusKey = 'G';

    // Queues the next step instead of looping, so the page can get a turn in between. With a
    // length of 3, steps 1 and 2 each queue another and step 3 ends it. A length of 0 still shows
    // step 1. The length is read again at each step, so an endless chain that has reached 40 stops
    // once SetChain gives it 5, as 40 is not below 5.
    void ChainStep(int k) {
        chainSteps = k;
        chain->SetText("step " + std::to_string(k));
        if (chainLength < 0 || k < chainLength) host.BeginInvoke([this, k] { ChainStep(k + 1); });
    }
};

// Built at the first call, from main, and kept for the life of the module; the callbacks that
// capture it depend on that.
Scene& TheScene() {
    static Scene scene;
    return scene;
}

// Walks the visual tree with parents before children and appends one object for each named
// element. Unnamed ones are passed over, but their children are still visited, as with the columns
// of TextCases. The box encloses the element after its transforms, so a rotated one is reported
// larger than it is.
void Collect(const Element& e, std::string& out) {
    if (!e.Name().empty()) {
        const Size s = e.RenderSize();
        const Rect r = e.LocalToSurface().TransformBounds(Rect{0, 0, s.Width, s.Height});
        // The text starts with "[", so a length above 1 means an element is already there and
        // needs a comma after it.
        out += out.size() > 1 ? "," : "";
        out += "{\"name\":\"" + e.Name() + "\",\"x\":" + std::to_string(r.X) +
               ",\"y\":" + std::to_string(r.Y) + ",\"w\":" + std::to_string(r.Width) +
               ",\"h\":" + std::to_string(r.Height) + "}";
    }
    for (std::size_t i = 0; i < e.VisualChildCount(); ++i) {
        if (const Element* child = e.VisualChild(i)) Collect(*child, out);
    }
}

// Surface bounding boxes of every named element, as JSON.
std::string Elements() {
    Scene& s = TheScene();
    // Brings the layout up to date first, so changes still waiting for a turn are in the answer.
    s.host.UpdateLayout();
    std::string out = "[";
    Collect(*s.root, out);
    return out + "]";
}

// An empty answer means that nothing was hit or that what was hit has no name.
std::string HitTest(double x, double y) {
    const Element* e = TheScene().host.HitTest(Point{x, y});
    return e ? e->Name() : std::string();
}

// A point in the named element's own coordinates, on the surface, as JSON [x, y].
std::string ToSurface(std::string name, double x, double y) {
    // Updates the layout before reading the transform, as Elements does. An unknown name gives the
    // JSON value null.
    Scene& s = TheScene();
    s.host.UpdateLayout();
    const Element* e = s.root->FindName(name);
    if (!e) return "null";
    const Point p = e->LocalToSurface().Transform(Point{x, y});
    return "[" + std::to_string(p.X) + "," + std::to_string(p.Y) + "]";
}

std::string Downs() {
    std::string out = "[";
    for (const std::string& d : TheScene().downs)
        out += (out.size() > 1 ? ",\"" : "\"") + d + "\"";
    return out + "]";
}

std::string TextWidths() {
    Scene& s = TheScene();
    std::string out = "[";
    for (const char* face : {"r", "b", "i"}) {
        for (const char* family : kFamilies) {
            const std::string name = std::string("Text-") + family + "-" + face;
            // The block must exist under this name, as the result is used straight away.
            const auto* text = s.root->FindName(name)->As<TextBlock>();
            out += out.size() > 1 ? "," : "";
            out += "{\"name\":\"" + name + "\",\"width\":" + std::to_string(text->TextWidth()) +
                   ",\"height\":" + std::to_string(text->TextHeight()) + "}";
        }
    }
    return out + "]";
}

// Adds quotes but escapes nothing, so it suits values without quotes or backslashes. Services
// compares its awkward value in C++ for that reason and reports true or false.
std::string Quoted(const std::optional<std::string>& v) {
    return v ? "\"" + *v + "\"" : std::string("null");
}

// The page services through the backend, as the player's storage and host calls use them: JSON of
// [set, get, missing, length, failure message].
std::string Services() {
    Platform& p = TheScene().backend;
    // The key has a slash and a space, the value a quote and a backslash. They must come back
    // unchanged, which would fail if arguments were pasted into the script's text.
    const std::string key = "VEA_test/a b";
    const std::string value = "it's \\ a value";
    // setItem returns undefined, so this is expected to read null, as is the later lookup of a key
    // that was not stored.
    const std::string set =
        Quoted(p.RunScript("localStorage.setItem($0, $1)", std::vector<std::string>{key, value}));
    const std::optional<std::string> got =
        p.RunScript("localStorage.getItem($0)", std::vector<std::string>{key});
    const std::string missing =
        Quoted(p.RunScript("localStorage.getItem($0)", std::vector<std::string>{"VEA_none"}));
    // Read while the test key is still stored, so it counts that key along with whatever else the
    // storage holds; the key is removed next.
    const std::string length = Quoted(p.RunScript("localStorage.length", {}));
    p.RunScript("localStorage.removeItem($0)", std::vector<std::string>{key});
    std::string failure;
    try {
        p.RunScript("localStorage.noSuchCall($0)", std::vector<std::string>{key});
    } catch (const std::runtime_error& e) {
        // The wording differs between browsers, so the length of the message is reported: above 0
        // means the failure arrived with a text.
        failure = e.what();
    }
    // Getting past this call shows that an unknown function name throws nothing into C++.
    p.CallWindowFunction("noSuchFunction");
    return "[" + set + "," + (got && *got == value ? "true" : "false") + "," + missing + "," + length + "," +
           std::to_string(failure.size()) + "]";
}

// Fetches a text file; the result arrives on a later turn (see FetchedText).
void Fetch(std::string path) {
    Scene& s = TheScene();
    // Set before the request, so the answer cannot be overwritten. The "text:" prefix keeps an
    // empty file, "text:", apart from "failed" and "pending". Capturing the scene by reference
    // works because it is static.
    s.fetched = "pending";
    s.backend.FetchText(
        path, [&s](std::optional<std::string> text) { s.fetched = text ? "text:" + *text : "failed"; });
}

std::string FetchedText() {
    return TheScene().fetched;
}

// [text of the command box, focused element's name, keys seen by the root]
std::string InputState() {
    Scene& s = TheScene();
    const Element* focused = s.host.FocusedElement();
    std::string keys = "[";
    for (int k : s.keys)
        keys += (keys.size() > 1 ? "," : "") + std::to_string(k);
    return "[\"" + s.command->Text() + "\",\"" + (focused ? focused->Name() : std::string()) + "\"," + keys +
           "]]";
}

void SetChain(int length) {
    TheScene().chainLength = length;
}

int ChainSteps() {
    return TheScene().chainSteps;
}

void StartTimer(double ms) {
    Scene& s = TheScene();
    s.timer->SetInterval(ms);
    s.timer->Start();
}

int TimerTicks() {
    return TheScene().timerTicks;
}

void FocusCommand() {
    TheScene().command->Focus();
}

double StartStoryboard() {
    Scene& s = TheScene();
    // The old results are cleared before Begin, so what is read later belongs to this run. The
    // count of completions carries on from run to run. The start time is taken before Begin, so no
    // sample can be earlier than it.
    s.completedAt = -1;
    s.samples.clear();
    const double start = s.host.Now();
    s.board->Begin();
    return start;
}

// [completions, completed-at time (ms, -1 = not yet), current offset, [[time, offset], ...]]
std::string StoryboardState() {
    const Scene& s = TheScene();
    std::string samples = "[";
    for (const auto& [t, x] : s.samples)
        samples += (samples.size() > 1 ? ",[" : "[") + std::to_string(t) + "," + std::to_string(x) + "]";
    return "[" + std::to_string(s.completions) + "," + std::to_string(s.completedAt) + "," +
           std::to_string(s.slide) + "," + samples + "]]";
}

} // namespace

int main() {
    // Mounts the scene as soon as the module starts, before a test calls in.
    TheScene();
    return 0;
}

// The names the browser tests call on the module. Most of the functions that return text give JSON
// to be parsed; sceneHitTest and sceneFetched give plain text.
EMSCRIPTEN_BINDINGS(toolkit_web_testscene) {
    emscripten::function("sceneElements", &Elements);
    emscripten::function("sceneHitTest", &HitTest);
    emscripten::function("sceneDowns", &Downs);
    emscripten::function("sceneToSurface", &ToSurface);
    emscripten::function("sceneTextWidths", &TextWidths);
    emscripten::function("sceneStartStoryboard", &StartStoryboard);
    emscripten::function("sceneServices", &Services);
    emscripten::function("sceneInputState", &InputState);
    emscripten::function("sceneFocusCommand", &FocusCommand);
    emscripten::function("sceneSetChain", &SetChain);
    emscripten::function("sceneChainSteps", &ChainSteps);
    emscripten::function("sceneStartTimer", &StartTimer);
    emscripten::function("sceneTimerTicks", &TimerTicks);
    emscripten::function("sceneFetch", &Fetch);
    emscripten::function("sceneFetched", &FetchedText);
    emscripten::function("sceneStoryboardState", &StoryboardState);
}
