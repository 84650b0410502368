// A text field laid out with Pango: family, size, colour, bold, italic, alignment,
// multiline, word wrap, auto size and a background. The field's width and height are its
// box (setWidth and setHeight change the box, not the scale); with auto size the box
// follows the text. The family "Arial" resolves to a metric-compatible sans (see
// TextLayout::familyFor). Text sits inside a 2-pixel gutter on each side of the box.
#pragma once

#include "platform/display/DisplayObject.h"
#include "platform/text/TextFormat.h"

#include <memory>
#include <string>
#include <vector>

typedef struct _cairo cairo_t;

namespace platform {

enum class AutoSize { None, Left, Center, Right };

class TextLayout; // the Pango layout of a field, kept by the field

class TextField : public DisplayObject {
public:
    TextField();
    ~TextField() override;

    const std::string& text() const { return text_; }
    void setText(std::string text);
    void appendText(const std::string& more) { setText(text_ + more); }

    const TextFormat& format() const { return format_; }
    void setFormat(const TextFormat& format);

    // A single line field shows line breaks as spaces and never wraps; a multiline field
    // breaks lines at line breaks and, with word wrap, at the box's width less the gutters.
    bool multiline() const { return multiline_; }
    void setMultiline(bool v);
    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool v);
    // None: the box is what setWidth and setHeight made it. Otherwise the box fits the
    // text plus the gutters: its top stays at 0 and its height follows the text; without
    // word wrap its width follows the text too, and the fitted box is placed against the
    // left edge, the centre or the right edge of the box that setWidth gave (so a field
    // placed by a library or a timeline keeps its text where the designer put it). The
    // field itself does not move: contentBounds() is where the fitted box lies. With word
    // wrap the width stays and only the height follows.
    AutoSize autoSize() const { return autoSize_; }
    void setAutoSize(AutoSize v);
    bool background() const { return background_; }
    void setBackground(bool v);
    uint32_t backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(uint32_t rgb);
    bool border() const { return border_; }
    void setBorder(bool v);
    uint32_t borderColor() const { return borderColor_; }
    void setBorderColor(uint32_t rgb);
    bool selectable() const { return selectable_; }
    void setSelectable(bool v) { selectable_ = v; }

    // The box: with auto size, the size that fits the text (plus a 2-pixel gutter).
    double fieldWidth() const;
    double fieldHeight() const;
    // The box's left edge in the field's coordinates: 0 but with centre or right auto size.
    double boxLeft() const;
    // The box as designed; auto size fits the text against it.
    void setWidth(double v) override;
    void setHeight(double v) override;
    // The size of the laid out text itself.
    double textWidth() const;
    double textHeight() const;
    int numLines() const;
    // Each line as drawn: its text and the box of its glyphs in the field's own space
    // (empty for a blank line). What lies outside contentBounds() is cut off.
    struct DrawnLine {
        std::string text;
        Rect ink;
    };
    std::vector<DrawnLine> drawnLines() const;

    bool hitTestContent(Point local, bool shapeFlag) const override;
    bool isInteractive() const override { return true; }
    const char* typeName() const override { return "TextField"; }

    // The box, at (boxLeft(), 0) with fieldWidth() by fieldHeight().
    Rect contentBounds() const override;
    // Draws background, border (a 1-pixel line inside the box) and text, clipped to the
    // box, into the context in the field's coordinates. Opacity and colour transforms are
    // the renderer's.
    void render(cairo_t* cr) const;

private:
    void changed();
    bool wraps() const { return multiline_ && wordWrap_; }
    const TextLayout& layout() const;
    // Where the laid out text starts inside the box, from the box's left edge.
    double textLeft() const;

    std::string text_;
    TextFormat format_;
    bool multiline_ = false;
    bool wordWrap_ = false;
    AutoSize autoSize_ = AutoSize::None;
    bool background_ = false;
    uint32_t backgroundColor_ = 0xFFFFFF;
    bool border_ = false;
    uint32_t borderColor_ = 0x000000;
    bool selectable_ = true;
    double width_ = 100;
    double height_ = 100;
    mutable std::unique_ptr<TextLayout> layout_;
};

using TextFieldPtr = std::shared_ptr<TextField>;

} // namespace platform
