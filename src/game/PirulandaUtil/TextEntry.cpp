// A field an adult types into: see TextEntry.h.
#include "game/PirulandaUtil/TextEntry.h"

#include "game/contracts/WindowsContract.h"
#include "platform/Errors.h"

namespace game {

namespace account = windows::account;

namespace {

// Edits a UTF-8 string by whole characters and draws it, with a caret, over a box of the layout.
// The constructor adds the text field and the caret to the container; after that a change of text,
// mask or focus alters the state first and then calls redraw, which rewrites the shown text and
// places the caret. text_ keeps the real letters even when masked.
constexpr double PADDING = 16;
constexpr double TEXT_SIZE = 26;
constexpr uint32_t TEXT_COLOR = 0x6B3A5B;
constexpr uint32_t CARET_COLOR = 0xD63C80;

// A byte of the form 10xxxxxx, which follows a lead byte: "é" is C3 A9, and A9 & C0 is 80.
bool continuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

} // namespace

TextEntry::TextEntry(std::shared_ptr<platform::Container> field, bool masked, size_t maxChars)
    : field_(std::move(field)), masked_(masked), maxChars_(maxChars) {
    // The container and its box are required; the label and the ring are optional and looked up at
    // each use.
    if (!field_) throw platform::ArgumentError("[TextEntry] campo ausente");
    auto box = field_->getChildByName(account::FIELD_BOX);
    if (!box) throw platform::Error(std::string("[TextEntry] ") + account::FIELD_BOX + " ausente");
    typed_ = std::make_shared<platform::TextField>();
    platform::TextFormat format;
    format.size = TEXT_SIZE;
    format.bold = true;
    format.color = TEXT_COLOR;
    typed_->setFormat(format);
    typed_->setSelectable(false);
    typed_->setMouseEnabled(false);
    // Measured in the container's own coordinates, since the text and the caret become its
    // children.
    platform::Rect bounds = box->getBounds(field_.get());
    typed_->setX(bounds.x + PADDING);
    typed_->setWidth(bounds.width - 2 * PADDING);
    typed_->setHeight(TEXT_SIZE * 1.5);
    typed_->setY(bounds.y + (bounds.height - TEXT_SIZE * 1.5) / 2);
    caret_ = std::make_shared<platform::Shape>();
    caret_->setMouseEnabled(false);
    platform::Graphics& g = caret_->graphics();
    g.beginFill(CARET_COLOR);
    g.drawRect(0, 0, 3, TEXT_SIZE * 1.1);
    g.endFill();
    caret_->setY(bounds.y + (bounds.height - TEXT_SIZE * 1.1) / 2);
    field_->addChild(typed_);
    field_->addChild(caret_);
    setFocus(false);
}

void TextEntry::setLabel(const std::string& label) {
    if (auto text = std::dynamic_pointer_cast<platform::TextField>(
            field_->getChildByName(account::FIELD_LABEL)))
        text->setText(label);
}

void TextEntry::setText(const std::string& text) {
    // Goes through type, so the control filter and the character limit hold here too.
    text_.clear();
    type(text);
}

void TextEntry::setMasked(bool masked) {
    masked_ = masked;
    redraw();
}

void TextEntry::setFocus(bool focused) {
    focused_ = focused;
    if (auto ring = field_->getChildByName(account::FIELD_FOCUS)) ring->setVisible(focused);
    redraw();
}

size_t TextEntry::characters(const std::string& utf8) {
    size_t n = 0;
    for (unsigned char byte : utf8)
        if (!continuation(byte)) ++n;
    return n;
}

void TextEntry::type(const std::string& typed) {
    size_t count = characters(text_);
    for (size_t i = 0; i < typed.size();) {
        unsigned char lead = static_cast<unsigned char>(typed[i]);
        size_t length = 1;
        // Gathers one whole character. With maxChars 3 and "ab" held, "çd" adds both bytes of "ç"
        // and stops before "d".
        while (i + length < typed.size() &&
               continuation(static_cast<unsigned char>(typed[i + length])))
            ++length;
        bool control = lead < 0x20 || lead == 0x7F;
        if (!control && !continuation(lead)) {
            if (count >= maxChars_) break;
            text_.append(typed, i, length);
            ++count;
        }
        i += length;
    }
    redraw();
}

void TextEntry::backspace() {
    if (text_.empty()) return;
    size_t end = text_.size() - 1;
    // Back to the lead byte: for "aé" (61 C3 A9) end goes from 2 to 1, and "a" is left.
    while (end > 0 && continuation(static_cast<unsigned char>(text_[end])))
        --end;
    text_.erase(end);
    redraw();
}

std::string TextEntry::shown() const {
    if (!masked_) return text_;
    std::string dots;
    for (size_t i = 0, n = characters(text_); i < n; ++i)
        dots += MASK;
    return dots;
}

void TextEntry::redraw() {
    typed_->setText(shown());
    caret_->setVisible(focused_);
    double width = text_.empty() ? 0 : typed_->textWidth();
    double room = typed_->width();
    // Text wider than its field leaves the caret at the right edge: width 300 in a room of 200
    // gives x + 202.
    caret_->setX(typed_->x() + std::min(width, room) + 2);
}

} // namespace game
