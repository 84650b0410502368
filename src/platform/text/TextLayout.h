// The layout of one text field: lays UTF-8 text out in a given format and draws it with
// Cairo. Back ends: pango (one font map at 96 dpi with hinted metrics off, so a text
// measures the same on every machine and at every drawing scale) and web (the browser's
// canvas measures and draws, with Pango's line breaking and alignment, and the pixels are
// composited by Cairo).
#pragma once

#include "platform/text/TextFormat.h"

#include <memory>
#include <string>
#include <vector>

typedef struct _cairo cairo_t;

namespace platform {

class TextLayout {
public:
    TextLayout();
    ~TextLayout();
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;

    // Lays the text out again only when something that moves glyphs changed (the colour
    // does not). wrapWidth <= 0 means no wrapping; singleLine shows line breaks as spaces.
    // Returns whether it laid out again.
    bool update(const std::string& text, const TextFormat& format, double wrapWidth,
                bool singleLine);

    // The logical size of the laid out text in pixels (an empty text is one line high).
    double width() const { return width_; }
    double height() const { return height_; }
    // Left edge of the logical extents relative to the layout's origin: not zero when a
    // wrapped layout is centred or right-aligned inside its wrap width.
    double left() const { return left_; }
    int lineCount() const;

    // One laid out line: its text and its ink extents (where its glyphs are drawn, in
    // pixels from the layout's origin; an empty line has none).
    struct Line {
        std::string text;
        double x = 0, y = 0, width = 0, height = 0;
    };
    std::vector<Line> lines() const;

    // Draws the layout with its origin at (x, y) in the context's user space.
    void draw(cairo_t* cr, double x, double y, uint32_t rgb) const;

    // The family of the font that Pango actually chose for the first run of text.
    std::string resolvedFamily() const;
    // Characters that no installed font could show (drawn as boxes).
    int unknownGlyphCount() const;

    // The installed family used for a requested one: "Arial" -> "Liberation Sans",
    // "Times New Roman" -> "Liberation Serif", "Courier New" -> "Liberation Mono"; an
    // installed family stays itself; anything else falls back to "DejaVu Sans".
    static std::string familyFor(const std::string& requested);

private:
    struct Layout; // the back end's own
    struct LayoutDeleter {
        void operator()(Layout* layout) const;
    };
    std::unique_ptr<Layout, LayoutDeleter> layout_;
    bool laidOut_ = false;
    std::string text_;
    TextFormat format_;
    double wrapWidth_ = 0;
    bool singleLine_ = false;
    double width_ = 0, height_ = 0, left_ = 0;
};

} // namespace platform
