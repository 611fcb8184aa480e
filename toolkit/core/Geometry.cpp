/*
 * Builds straight-line figures from rectangles, point lists or path markup, and answers bounds and
 * hit queries on them. Parsing is a single pass that keeps its position in the text and throws at
 * the first thing it cannot read. The fill and stroke tests both walk a figure from its start
 * point through the following points, but fill joins the last point back to the start in any case,
 * while stroke does so only for a closed figure.
 */
#include "Geometry.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string>

namespace toolkit {

Geometry Geometry::FromRect(const Rect& r) {
    return Polygon({{r.X, r.Y}, {r.Right(), r.Y}, {r.Right(), r.Bottom()}, {r.X, r.Bottom()}});
}

Geometry Geometry::Polygon(std::vector<Point> points) {
    Geometry g;
    // An empty list gives a geometry without figures; front() and begin() + 1 below need at least
    // one point.
    if (points.empty()) return g;
    PathFigure f;
    f.StartPoint = points.front();
    f.Points.assign(points.begin() + 1, points.end());
    f.IsClosed = true;
    g.Figures.push_back(std::move(f));
    return g;
}

namespace {

class PathDataReader {
public:
    explicit PathDataReader(std::string_view s) : s_(s) {}

    Geometry Read() {
        Geometry g;
        char command = 0;
        Point current;
        // Separators are skipped before the bounds test, so trailing spaces end the loop instead
        // of failing as a missing number.
        while (SkipSeparators(), pos_ < s_.size()) {
            const char c = s_[pos_];
            if (std::isalpha(static_cast<unsigned char>(c))) {
                command = c;
                ++pos_;
                if (command == 'z' || command == 'Z') {
                    if (g.Figures.empty()) Fail();
                    g.Figures.back().IsClosed = true;
                    current = g.Figures.back().StartPoint;
                    // Numbers straight after z fail, since no command is in force; a relative
                    // command that follows counts from the figure's start.
                    command = 0;
                    continue;
                }
                if (command != 'M' && command != 'm' && command != 'L' && command != 'l') Fail();
            }
            if (command == 0) Fail();
            Point p = ReadPoint();
            if (command == 'm' || command == 'l') p = {current.X + p.X, current.Y + p.Y};
            if (command == 'M' || command == 'm') {
                g.Figures.push_back(PathFigure{p, {}, false, true});
                command = command == 'M' ? 'L' : 'l'; // further pairs are line segments
            } else {
                // A leading L has no figure yet, so one starts at the current point: "L5,5" gives
                // a segment from 0,0 to 5,5.
                if (g.Figures.empty()) g.Figures.push_back(PathFigure{current, {}, false, true});
                g.Figures.back().Points.push_back(p);
            }
            current = p;
        }
        return g;
    }

private:
    [[noreturn]] void Fail() const {
        throw std::invalid_argument("Bad path data at " + std::to_string(pos_) + ": " + std::string(s_));
    }
    void SkipSeparators() {
        while (pos_ < s_.size() && (std::isspace(static_cast<unsigned char>(s_[pos_])) || s_[pos_] == ','))
            ++pos_;
    }
    // Takes the longest run that looks like a number, then requires std::stod to use all of it:
    // "10-5" reads as 10 and then -5, while "1.2.3" is one run and fails. pos_ moves only on
    // success, so the error names where the number starts.
    double ReadNumber() {
        SkipSeparators();
        std::size_t end = pos_;
        if (end < s_.size() && (s_[end] == '-' || s_[end] == '+')) ++end;
        while (end < s_.size() && (std::isdigit(static_cast<unsigned char>(s_[end])) || s_[end] == '.'))
            ++end;
        if (end < s_.size() && (s_[end] == 'e' || s_[end] == 'E')) {
            ++end;
            if (end < s_.size() && (s_[end] == '-' || s_[end] == '+')) ++end;
            while (end < s_.size() && std::isdigit(static_cast<unsigned char>(s_[end])))
                ++end;
        }
        const std::string text(s_.substr(pos_, end - pos_));
        if (text.empty()) Fail();
        std::size_t used = 0;
        double v = 0;
        try {
            v = std::stod(text, &used);
        } catch (const std::exception&) {
            Fail();
        }
        if (used != text.size()) Fail();
        pos_ = end;
        return v;
    }
    Point ReadPoint() {
        const double x = ReadNumber();
        const double y = ReadNumber();
        return {x, y};
    }

    std::string_view s_;
    std::size_t pos_ = 0;
};

double DistanceToSegment(Point p, Point a, Point b) {
    const double dx = b.X - a.X, dy = b.Y - a.Y;
    const double len2 = dx * dx + dy * dy;
    // The projection of p on the line as a share of the segment, clamped to its ends; a
    // zero-length segment is measured from a, which avoids dividing by zero.
    double t = len2 == 0 ? 0 : ((p.X - a.X) * dx + (p.Y - a.Y) * dy) / len2;
    t = std::clamp(t, 0.0, 1.0);
    const double cx = a.X + t * dx - p.X, cy = a.Y + t * dy - p.Y;
    return std::sqrt(cx * cx + cy * cy);
}

} // namespace

Geometry Geometry::Parse(std::string_view data) {
    return PathDataReader(data).Read();
}

Rect Geometry::Bounds() const {
    bool any = false;
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    auto add = [&](Point p) {
        // The first point sets all four limits, as starting from zero would pull the origin into
        // the bounds. Without figures the result is a zero rectangle.
        if (!any) {
            minX = maxX = p.X;
            minY = maxY = p.Y;
            any = true;
        }
        minX = std::min(minX, p.X);
        maxX = std::max(maxX, p.X);
        minY = std::min(minY, p.Y);
        maxY = std::max(maxY, p.Y);
    };
    for (const PathFigure& f : Figures) {
        add(f.StartPoint);
        for (const Point& p : f.Points)
            add(p);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

bool Geometry::FillContains(Point p) const {
    // One flag is shared by all figures, so a figure inside another cuts a hole.
    bool inside = false;
    for (const PathFigure& f : Figures) {
        if (!f.IsFilled || f.Points.empty()) continue;
        Point prev = f.Points.back();
        auto edge = [&](Point a, Point b) {
            // Counts edges crossed to the right of p. The half-open comparison counts a vertex
            // shared by two edges once and skips horizontal edges, so b.Y - a.Y is not zero below.
            // In a square from 0 to 10, the point 5,5 crosses only the right edge and is inside.
            if ((a.Y > p.Y) != (b.Y > p.Y)) {
                const double x = a.X + (p.Y - a.Y) * (b.X - a.X) / (b.Y - a.Y);
                if (p.X < x) inside = !inside;
            }
        };
        edge(prev, f.StartPoint);
        prev = f.StartPoint;
        for (const Point& q : f.Points) {
            edge(prev, q);
            prev = q;
        }
    }
    return inside;
}

bool Geometry::StrokeContains(Point p, double thickness) const {
    const double half = thickness / 2;
    for (const PathFigure& f : Figures) {
        Point prev = f.StartPoint;
        for (const Point& q : f.Points) {
            if (DistanceToSegment(p, prev, q) <= half) return true;
            prev = q;
        }
        if (f.IsClosed && DistanceToSegment(p, prev, f.StartPoint) <= half) return true;
    }
    return false;
}

Geometry Geometry::Transformed(double sx, double sy, double ox, double oy) const {
    Geometry g = *this;
    // Scales first, then offsets: x = 3 with scale 2 and offset 1 becomes 7.
    auto map = [&](Point& p) { p = {p.X * sx + ox, p.Y * sy + oy}; };
    for (PathFigure& f : g.Figures) {
        map(f.StartPoint);
        for (Point& q : f.Points)
            map(q);
    }
    return g;
}

} // namespace toolkit
