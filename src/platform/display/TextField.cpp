// A text field: its box, its auto size and how it draws. The glyphs themselves are the
// TextLayout's; the layout is made again only when text, format or box change.
#include "platform/display/TextField.h"

#include "platform/text/TextLayout.h"

#include <cairo.h>

#include <algorithm>

namespace platform {

namespace {

// Keeps a text field's settings and works out its box, the place of its text and its drawing. Each
// setter ignores an unchanged value and otherwise calls changed(). Measuring and drawing reach the
// TextLayout through layout(), which first hands it the current text, format and wrap width, so no
// setter has to refresh it. Positions are in the field's own coordinates, where an auto-sized box
// may start left or right of zero.
constexpr double GUTTER = 2; // pixels between the box and the text on each side

void setSourceRgb(cairo_t* cr, uint32_t rgb) {
    cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                         (rgb & 0xFF) / 255.0);
}

} // namespace

TextField::TextField() : layout_(std::make_unique<TextLayout>()) {}

// Defined here, where TextLayout is a complete type, as unique_ptr needs in order to delete it.
TextField::~TextField() = default;

void TextField::setText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    changed();
}

void TextField::setFormat(const TextFormat& format) {
    if (format == format_) return;
    format_ = format;
    changed();
}

void TextField::setMultiline(bool v) {
    if (v == multiline_) return;
    multiline_ = v;
    changed();
}

void TextField::setWordWrap(bool v) {
    if (v == wordWrap_) return;
    wordWrap_ = v;
    changed();
}

void TextField::setAutoSize(AutoSize v) {
    if (v == autoSize_) return;
    autoSize_ = v;
    changed();
}

void TextField::setBackground(bool v) {
    if (v == background_) return;
    background_ = v;
    changed();
}

void TextField::setBackgroundColor(uint32_t rgb) {
    // Masked before the comparison, so values differing only in the top byte count as the same
    // colour.
    rgb &= 0xFFFFFF;
    if (rgb == backgroundColor_) return;
    backgroundColor_ = rgb;
    changed();
}

void TextField::setBorder(bool v) {
    if (v == border_) return;
    border_ = v;
    changed();
}

void TextField::setBorderColor(uint32_t rgb) {
    rgb &= 0xFFFFFF;
    if (rgb == borderColor_) return;
    borderColor_ = rgb;
    changed();
}

// A wrapping field keeps its set width even with auto size, because that width decides the line
// breaks. Otherwise the box hugs the text: 60 wide gives 64.
double TextField::fieldWidth() const {
    if (autoSize_ == AutoSize::None || wraps()) return width_;
    return layout().width() + 2 * GUTTER;
}

double TextField::fieldHeight() const {
    if (autoSize_ == AutoSize::None) return height_;
    return layout().height() + 2 * GUTTER;
}

// Auto size keeps the centre or right edge of the set width in place. With width_ 100 and a box of
// 64, Center gives 18 and Right 36; a box wider than width_ gives a negative left edge.
double TextField::boxLeft() const {
    if (autoSize_ == AutoSize::Center) return (width_ - fieldWidth()) / 2;
    if (autoSize_ == AutoSize::Right) return width_ - fieldWidth();
    return 0;
}

void TextField::setWidth(double v) {
    // Negative sizes count as zero, and the comparison below sees the clamped value.
    v = std::max(0.0, v);
    if (v == width_) return;
    width_ = v;
    changed();
}

void TextField::setHeight(double v) {
    v = std::max(0.0, v);
    if (v == height_) return;
    height_ = v;
    changed();
}

double TextField::textWidth() const {
    return layout().width();
}
double TextField::textHeight() const {
    return layout().height();
}
int TextField::numLines() const {
    return layout().lineCount();
}

double TextField::textLeft() const {
    const TextLayout& l = layout();
    double x = GUTTER;
    if (!wraps()) {
        // Without a wrap width Pango aligns lines only against each other; the field
        // places the whole block inside its box.
        double room = fieldWidth() - 2 * GUTTER - l.width();
        // For a box of 100 and text 60 wide, room is 36, so centred text starts at 20 and
        // right-aligned text at 38. When the box hugs the text, room is 0 and alignment moves
        // nothing.
        if (format_.align == TextAlign::Center) x += room / 2;
        if (format_.align == TextAlign::Right) x += room;
    }
    return x;
}

std::vector<TextField::DrawnLine> TextField::drawnLines() const {
    std::vector<DrawnLine> out;
    if (text_.empty()) return out;
    // Includes boxLeft(), unlike the x passed in render, where the context has already been moved
    // to the box.
    double x = boxLeft() + textLeft();
    for (const TextLayout::Line& line : layout().lines())
        out.push_back({line.text, {x + line.x, GUTTER + line.y, line.width, line.height}});
    return out;
}

Rect TextField::contentBounds() const {
    return {boxLeft(), 0, fieldWidth(), fieldHeight()};
}

bool TextField::hitTestContent(Point local, bool /*shapeFlag*/) const {
    // A field takes the pointer over its whole box, drawn or not.
    return contentBounds().contains(local);
}

const TextLayout& TextField::layout() const {
    // Zero stands for no wrapping, so a wrapping field narrower than its gutters is held at 1 and
    // still wraps.
    double wrapWidth = wraps() ? std::max(1.0, width_ - 2 * GUTTER) : 0;
    layout_->update(text_, format_, wrapWidth, !multiline_);
    return *layout_;
}

void TextField::changed() {
    contentChanged();
}

void TextField::render(cairo_t* cr) const {
    const Rect box = contentBounds();
    if (box.isEmpty()) return;
    cairo_save(cr);
    cairo_translate(cr, box.x, 0);
    // Everything drawn from here on is cut to the box, so text too long for a fixed size does not
    // spill out. The save and restore pair keeps the clip and the shift from the caller.
    cairo_rectangle(cr, 0, 0, box.width, box.height);
    cairo_clip(cr);
    if (background_) {
        setSourceRgb(cr, backgroundColor_);
        cairo_paint(cr);
    }
    if (border_) {
        setSourceRgb(cr, borderColor_);
        cairo_set_line_width(cr, 1);
        // A stroke is centred on its path, so the half-unit inset puts a 1 wide border wholly
        // inside the clip: a box 100 wide gets a path from 0.5 to 99.5.
        cairo_rectangle(cr, 0.5, 0.5, std::max(0.0, box.width - 1), std::max(0.0, box.height - 1));
        cairo_stroke(cr);
    }

    if (!text_.empty()) layout().draw(cr, textLeft(), GUTTER, format_.color);
    cairo_restore(cr);
}

} // namespace platform
