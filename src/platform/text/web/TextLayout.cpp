// The layout of one text field in the browser: the canvas measures runs of text and draws
// them; the lines are broken and aligned here as Pango breaks and aligns them (at spaces,
// a word too long for the width at its characters; the logical extents of the widest
// line), and the drawn pixels are composited by Cairo. Ascent and descent come from the
// font files' own metrics, which the page reads when it loads the fonts: the canvas rounds
// its own to whole pixels, and Pango does not.
#include "platform/text/TextLayout.h"

#include "platform/text/FontFamilies.h"

#include <cairo.h>
#include <emscripten.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <vector>

// clang-format off
EM_JS(double, pirulanda_text_width, (const char* font, const char* text, double spacing), {
    return Module.pirulandaText.width(UTF8ToString(font), UTF8ToString(text), spacing);
});
EM_JS(void, pirulanda_text_ink, (const char* font, const char* text, double spacing, double* out), {
    var box = Module.pirulandaText.ink(UTF8ToString(font), UTF8ToString(text), spacing);
    for (var i = 0; i < 4; i++) HEAPF64[(out >> 3) + i] = box[i];
});
EM_JS(double, pirulanda_text_metric, (const char* family, int which), {
    return Module.pirulandaText.metric(UTF8ToString(family), which);
});
EM_JS(int, pirulanda_text_has_family, (const char* family), {
    return Module.pirulandaText.hasFamily(UTF8ToString(family)) ? 1 : 0;
});
EM_JS(void, pirulanda_text_draw, (const char* font, const char* lines, double spacing,
                                  uint32_t rgb, double scale, int width, int height,
                                  uint8_t* out), {
    Module.pirulandaText.draw(UTF8ToString(font), JSON.parse(UTF8ToString(lines)), spacing,
                              rgb, scale, width, height, HEAPU8.subarray(out, out + width * height * 4));
});
// clang-format on

namespace platform {

namespace {

// Valid UTF-8: each bad byte becomes U+FFFD.
std::string validUtf8(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        bool ok = n > 0 && i + n <= text.size();
        for (size_t k = 1; ok && k < n; ++k)
            ok = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        if (ok) {
            out.append(text, i, n);
            i += n;
        } else {
            out += "\xEF\xBF\xBD";
            ++i;
        }
    }
    return out;
}

std::string shownText(const std::string& text, bool singleLine) {
    std::string shown = validUtf8(text);
    std::string out;
    out.reserve(shown.size());
    for (size_t i = 0; i < shown.size(); ++i) {
        char c = shown[i];
        if (c == '\r' && i + 1 < shown.size() && shown[i + 1] == '\n') {
            if (singleLine) continue;
            continue; // \r\n is one break
        }
        if (c == '\r' || c == '\n') {
            out += singleLine ? ' ' : '\n';
            continue;
        }
        out += c;
    }
    return out;
}

bool sameLayout(const TextFormat& a, const TextFormat& b) {
    return a.font == b.font && a.size == b.size && a.bold == b.bold && a.italic == b.italic &&
           a.align == b.align && a.leading == b.leading && a.letterSpacing == b.letterSpacing;
}

// The CSS font of a format: "italic bold 14px 'Liberation Sans'".
std::string cssFont(const TextFormat& format, const std::string& family) {
    std::string css;
    if (format.italic) css += "italic ";
    if (format.bold) css += "bold ";
    char size[32];
    std::snprintf(size, sizeof size, "%.4fpx", std::max(1.0, format.size));
    return css + size + " '" + family + "'";
}

size_t utf8Length(unsigned char c) {
    return c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
}

std::string jsonString(const std::string& s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
            out += buffer;
        } else {
            out += char(c);
        }
    }
    return out + "\"";
}

} // namespace

struct TextLayout::Layout {
    struct Line {
        std::string text;
        double x = 0;
        double width = 0;
    };
    std::vector<Line> lines;
    std::string css;
    std::string family;
    double ascent = 0, descent = 0, spacing = 0, letterSpacing = 0;

    double measure(const std::string& s) const {
        return s.empty() ? 0 : pirulanda_text_width(css.c_str(), s.c_str(), letterSpacing);
    }
    double lineHeight() const { return ascent + descent; }

    // The lines of one paragraph, broken to fit the width (0: no breaking): at the last
    // space that fits, a word wider than the width at its last character that fits. The
    // spaces at a break stay on the line before it, as Pango keeps them.
    void breakParagraph(const std::string& text, double wrapWidth) {
        if (wrapWidth <= 0 || measure(text) <= wrapWidth) {
            lines.push_back({text, 0, measure(text)});
            return;
        }
        size_t start = 0;
        while (start < text.size()) {
            size_t end = start, lastSpace = std::string::npos;
            size_t fitEnd = start;
            while (end < text.size()) {
                size_t next = end + utf8Length(static_cast<unsigned char>(text[end]));
                bool space = text[end] == ' ';
                std::string candidate = text.substr(start, next - start);
                // Trailing spaces may hang past the width.
                std::string visible = candidate;
                while (!visible.empty() && visible.back() == ' ')
                    visible.pop_back();
                if (!space && measure(visible) > wrapWidth) break;
                if (space) lastSpace = next;
                end = next;
                fitEnd = end;
            }
            if (end >= text.size()) {
                std::string rest = text.substr(start);
                lines.push_back({rest, 0, measure(rest)});
                return;
            }
            size_t cut = lastSpace != std::string::npos && lastSpace > start ? lastSpace : fitEnd;
            if (cut == start) cut = start + utf8Length(static_cast<unsigned char>(text[start]));
            std::string line = text.substr(start, cut - start);
            // The space a line was broken at takes no room (Pango gives the final space of a
            // wrapped line no width): a centred or right-aligned line sits by its words.
            std::string room = line;
            if (room.size() > 1 && room.back() == ' ') room.pop_back();
            lines.push_back({line, 0, measure(room)});
            start = cut;
        }
    }
};

void TextLayout::LayoutDeleter::operator()(Layout* layout) const {
    delete layout;
}

TextLayout::TextLayout() : layout_(new Layout) {}

TextLayout::~TextLayout() = default;

std::string TextLayout::familyFor(const std::string& requested) {
    static std::map<std::string, std::string> resolved;
    auto cached = resolved.find(requested);
    if (cached != resolved.end()) return cached->second;
    std::string family = aliasedFamily(requested);
    if (!pirulanda_text_has_family(family.c_str())) family = FALLBACK_FAMILY;
    resolved.emplace(requested, family);
    return family;
}

bool TextLayout::update(const std::string& text, const TextFormat& format, double wrapWidth,
                        bool singleLine) {
    if (wrapWidth <= 0) wrapWidth = 0;
    if (laidOut_ && text == text_ && sameLayout(format, format_) && wrapWidth == wrapWidth_ &&
        singleLine == singleLine_)
        return false;
    laidOut_ = true;
    text_ = text;
    format_ = format;
    wrapWidth_ = wrapWidth;
    singleLine_ = singleLine;

    Layout& l = *layout_;
    l.family = familyFor(format.font);
    l.css = cssFont(format, l.family);
    l.letterSpacing = format.letterSpacing;
    l.spacing = format.leading;
    double size = std::max(1.0, format.size);
    l.ascent = pirulanda_text_metric(l.family.c_str(), 0) * size;
    l.descent = pirulanda_text_metric(l.family.c_str(), 1) * size;
    l.lines.clear();
    std::string shown = shownText(text, singleLine);
    size_t start = 0;
    while (true) {
        size_t end = shown.find('\n', start);
        l.breakParagraph(
            shown.substr(start, end == std::string::npos ? std::string::npos : end - start),
            wrapWidth);
        if (end == std::string::npos) break;
        start = end + 1;
    }

    // Aligned within the wrap width, or within the widest line when nothing wraps.
    double widest = 0;
    for (const Layout::Line& line : l.lines)
        widest = std::max(widest, line.width);
    double box = wrapWidth > 0 ? wrapWidth : widest;
    double minX = 0, maxX = 0;
    bool first = true;
    for (Layout::Line& line : l.lines) {
        double free = box - line.width;
        if (format.align == TextAlign::Center)
            line.x = free / 2;
        else if (format.align == TextAlign::Right)
            line.x = free;
        else
            line.x = 0;
        if (first || line.x < minX) minX = line.x;
        if (first || line.x + line.width > maxX) maxX = line.x + line.width;
        first = false;
    }
    size_t n = std::max<size_t>(1, l.lines.size());
    width_ = maxX - minX;
    left_ = minX;
    height_ = double(n) * l.lineHeight() + double(n - 1) * l.spacing;
    return true;
}

int TextLayout::lineCount() const {
    return int(std::max<size_t>(1, layout_->lines.size()));
}

std::vector<TextLayout::Line> TextLayout::lines() const {
    const Layout& l = *layout_;
    std::vector<Line> out;
    for (size_t i = 0; i < l.lines.size(); ++i) {
        const Layout::Line& line = l.lines[i];
        Line ink;
        ink.text = line.text;
        if (!line.text.empty()) {
            // The canvas's ink box: left of the pen, right of it, above and below the baseline.
            double box[4] = {0, 0, 0, 0};
            pirulanda_text_ink(l.css.c_str(), line.text.c_str(), l.letterSpacing, box);
            double baseline = double(i) * (l.lineHeight() + l.spacing) + l.ascent;
            ink.x = line.x - box[0];
            ink.width = box[0] + box[1];
            ink.y = baseline - box[2];
            ink.height = box[2] + box[3];
        }
        out.push_back(std::move(ink));
    }
    if (out.empty()) out.push_back({});
    return out;
}

namespace {

// The canvas's straight RGBA as a Cairo surface (premultiplied, native-endian ARGB).
cairo_surface_t* surfaceOf(const std::vector<uint8_t>& rgba, int width, int height) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    for (int row = 0; row < height; ++row) {
        uint32_t* dst = reinterpret_cast<uint32_t*>(data + size_t(row) * size_t(stride));
        const uint8_t* src = rgba.data() + size_t(row) * size_t(width) * 4;
        for (int col = 0; col < width; ++col, src += 4) {
            uint32_t a = src[3];
            uint32_t r = (src[0] * a + 127) / 255, g = (src[1] * a + 127) / 255,
                     b = (src[2] * a + 127) / 255;
            dst[col] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    cairo_surface_mark_dirty(surface);
    return surface;
}

// One line as the canvas's JSON: [{"x":..,"y":..,"t":".."}].
std::string lineJson(double x, double y, const std::string& text) {
    char pos[64];
    std::snprintf(pos, sizeof pos, "[{\"x\":%.4f,\"y\":%.4f,\"t\":", x, y);
    return pos + jsonString(text) + "}]";
}

} // namespace

void TextLayout::draw(cairo_t* cr, double x, double y, uint32_t rgb) const {
    const Layout& l = *layout_;
    if (l.lines.empty() || width_ <= 0) return;
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    double scale = std::clamp(std::max(std::hypot(m.xx, m.yx), std::hypot(m.xy, m.yy)), 0.05, 16.0);
    // A margin for the glyphs that reach past their logical box (italics, accents).
    const double margin = 2 + l.lineHeight() * 0.25;
    int pw = std::max(1, int(std::ceil((width_ + 2 * margin) * scale)) + 2);
    int ph = std::max(1, int(std::ceil((l.lineHeight() + 2 * margin) * scale)) + 2);
    if (double(pw) * ph > 16.0 * 1024 * 1024) return;
    bool upright = m.xy == 0 && m.yx == 0 && m.xx > 0 && m.yy > 0;
    std::vector<uint8_t> rgba(size_t(pw) * size_t(ph) * 4);
    for (size_t i = 0; i < l.lines.size(); ++i) {
        const Layout::Line& line = l.lines[i];
        if (line.text.empty()) continue;
        double top = double(i) * (l.lineHeight() + l.spacing);
        // Upright, each line starts on a whole device pixel and the canvas draws it with its
        // baseline on a whole pixel row (its glyphs move in fractions of a pixel only
        // across); Cairo then places it at the baseline's fraction of a pixel down, as Pango
        // places a baseline. Turned or mirrored, the line is drawn in its own space.
        double ox = x + line.x, oy = y + top + l.ascent;
        double dx = ox, dy = oy;
        cairo_user_to_device(cr, &dx, &dy);
        double left = upright ? std::floor(dx) - std::ceil(margin * scale) : 0;
        double baseline = std::ceil((margin + l.ascent) * scale);
        double fraction = upright ? dy - std::floor(dy) : 0;
        double drawX = upright ? (dx - left) / scale : margin;
        pirulanda_text_draw(l.css.c_str(), lineJson(drawX, baseline / scale, line.text).c_str(),
                            l.letterSpacing, rgb, scale, pw, ph, rgba.data());
        cairo_surface_t* surface = surfaceOf(rgba, pw, ph);
        if (!surface) return;
        cairo_save(cr);
        if (upright) {
            cairo_identity_matrix(cr);
            cairo_set_source_surface(cr, surface, left, std::floor(dy) - baseline + fraction);
        } else {
            cairo_translate(cr, ox - margin, oy - baseline / scale);
            cairo_scale(cr, 1 / scale, 1 / scale);
            cairo_set_source_surface(cr, surface, 0, 0);
        }
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_surface_destroy(surface);
    }
}

int TextLayout::unknownGlyphCount() const {
    return 0;
}

std::string TextLayout::resolvedFamily() const {
    return layout_->family;
}

} // namespace platform
