// A text field laid out with Pango: family, size, colour, bold, italic, alignment,
// multiline, word wrap, auto size and a background. The field's width and height are its
// box (setWidth and setHeight change the box, not the scale); with auto size the box
// follows the text. The family "Arial" resolves through fontconfig to a metric-compatible
// sans.
#pragma once

#include "platform/display/DisplayObject.h"

#include <memory>
#include <string>

typedef struct _cairo cairo_t;

namespace platform {

enum class TextAlign { Left, Center, Right, Justify };
enum class AutoSize { None, Left, Center, Right };

struct TextFormat {
    std::string font = "Arial";
    double size = 12; // pixels
    uint32_t color = 0x000000;
    bool bold = false;
    bool italic = false;
    TextAlign align = TextAlign::Left;
    double leading = 0; // extra pixels between lines
    double letterSpacing = 0;
};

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

    bool multiline() const { return multiline_; }
    void setMultiline(bool v);
    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool v);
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
    void setWidth(double v) override;
    void setHeight(double v) override;
    // The size of the laid out text itself.
    double textWidth() const;
    double textHeight() const;
    int numLines() const;

    Rect contentBounds() const override;
    bool hitTestContent(Point local, bool shapeFlag) const override;
    bool isInteractive() const override { return true; }
    const char* typeName() const override { return "TextField"; }

    // Draws background, border and text into the context in the field's coordinates.
    void render(cairo_t* cr) const;

private:
    void changed();
    const TextLayout& layout() const;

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
