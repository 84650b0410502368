// A field an adult types into, over a field of a window's layout: the typed text inside
// its box, a caret after it while the field has the focus (with the layout's focus ring),
// and dots in place of the letters of a password. It takes no input by itself: its window
// routes the stage's typed text and keys to the focused field. The caret does not blink,
// so that a headless run's pictures are the same at every frame.
#pragma once

#include "platform/display/Container.h"
#include "platform/display/Shape.h"
#include "platform/display/TextField.h"

#include <cstddef>
#include <memory>
#include <string>

namespace game {

class TextEntry {
public:
    static constexpr size_t DEFAULT_MAX_CHARS = 64;
    static constexpr const char* MASK = "•";

    // `field` holds the layout's `label`, `box` and `focus` (windows::account).
    TextEntry(std::shared_ptr<platform::Container> field, bool masked,
              size_t maxChars = DEFAULT_MAX_CHARS);

    void setLabel(const std::string& label);
    const std::string& text() const { return text_; }
    void setText(const std::string& text);
    void setMasked(bool masked);
    bool masked() const { return masked_; }
    // Shows the caret and the ring, or hides both.
    void setFocus(bool focused);
    bool focused() const { return focused_; }

    // Typed text (UTF-8): line breaks and other control characters are left out, and
    // the text stops at maxChars characters.
    void type(const std::string& typed);
    // Removes the last character (a whole UTF-8 sequence).
    void backspace();

    const std::shared_ptr<platform::Container>& field() const { return field_; }
    // What the box shows (the dots of a password).
    std::string shown() const;
    static size_t characters(const std::string& utf8);

private:
    void redraw();

    std::shared_ptr<platform::Container> field_;
    std::shared_ptr<platform::TextField> typed_;
    std::shared_ptr<platform::Shape> caret_;
    std::string text_;
    bool masked_;
    size_t maxChars_;
    bool focused_ = false;
};

} // namespace game
