// The Pango layout of one text field, over one shared cairo font map. The family mapping
// lives in code rather than in a fontconfig alias so that it holds whatever the machine's
// fontconfig set-up says.
#include "platform/text/TextLayout.h"

#include "platform/text/FontFamilies.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cctype>
#include <map>

namespace platform {

namespace {

// Shapes and measures one text through Pango and paints it with cairo. Every layout is created
// from a single shared context, built when the first one is constructed. update() pushes text,
// font and paragraph settings into the PangoLayout and stores its logical extents; the line, glyph
// and drawing calls then read whatever the last update() left there, so it has to run first. Font
// names go through familyFor(), whose answers are cached for all layouts together.
struct GObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};

// One font map and context for every layout, made on first use and kept for the run.
// Hinted metrics would tie glyph advances to the pixel grid of the machine's settings;
// with them off (and unrounded glyph positions) a text measures the same everywhere.
struct FontContext {
    std::unique_ptr<PangoFontMap, GObjectUnref> fontMap;
    std::unique_ptr<PangoContext, GObjectUnref> context;
    std::map<std::string, std::string> installed; // lowered name -> name as installed
    std::map<std::string, std::string> resolved;  // requested family -> family used

    FontContext() {
        fontMap.reset(pango_cairo_font_map_new());
        // The resolution converts point sizes to pixels; update() sets absolute sizes, which
        // bypass it.
        pango_cairo_font_map_set_resolution(PANGO_CAIRO_FONT_MAP(fontMap.get()), 96.0);
        context.reset(pango_font_map_create_context(fontMap.get()));

        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        pango_cairo_context_set_font_options(context.get(), options);
        cairo_font_options_destroy(options);
        pango_context_set_round_glyph_positions(context.get(), FALSE);

        PangoFontFamily** families = nullptr;
        int count = 0;
        pango_font_map_list_families(fontMap.get(), &families, &count);
        for (int i = 0; i < count; ++i) {
            std::string name = pango_font_family_get_name(families[i]);
            // emplace keeps the first entry, so of two installed names that differ only in case
            // the one listed first is used.
            installed.emplace(loweredFamily(name), name);
        }
        // Only the array is freed; the families in it belong to the font map.
        g_free(families);
    }
};

FontContext& fontContext() {
    static FontContext shared;
    return shared;
}

// Justify maps to left because Pango takes justification as a separate flag, which update() sets;
// lines that are not stretched then sit at the left.
PangoAlignment pangoAlignment(TextAlign align) {
    switch (align) {
    case TextAlign::Center:
        return PANGO_ALIGN_CENTER;
    case TextAlign::Right:
        return PANGO_ALIGN_RIGHT;
    case TextAlign::Left:
    case TextAlign::Justify:
        break;
    }
    return PANGO_ALIGN_LEFT;
}

// Valid UTF-8 (bad bytes become U+FFFD rather than an empty layout), and for a single
// line field every line break (\r\n, \r or \n) as one space.
std::string shownText(const std::string& text, bool singleLine) {
    gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
    std::string shown(valid);
    g_free(valid);
    if (!singleLine) return shown;
    std::string out;
    out.reserve(shown.size());
    for (size_t i = 0; i < shown.size(); ++i) {
        char c = shown[i];
        // Dropping the \r of a pair leaves its \n to become the one space: "a\r\nb" gives "a b",
        // while "a\n\nb" gives two spaces.
        if (c == '\r' && i + 1 < shown.size() && shown[i + 1] == '\n') continue;
        out += (c == '\r' || c == '\n') ? ' ' : c;
    }
    return out;
}

// Whether two formats lay out the same glyphs (the colour only changes drawing).
bool sameLayout(const TextFormat& a, const TextFormat& b) {
    return a.font == b.font && a.size == b.size && a.bold == b.bold && a.italic == b.italic &&
           a.align == b.align && a.leading == b.leading && a.letterSpacing == b.letterSpacing;
}

} // namespace

struct TextLayout::Layout {
    PangoLayout* pango;
};

void TextLayout::LayoutDeleter::operator()(Layout* layout) const {
    // The reference has to be dropped before the struct that holds the pointer is deleted.
    g_object_unref(layout->pango);
    delete layout;
}

TextLayout::TextLayout() : layout_(new Layout{pango_layout_new(fontContext().context.get())}) {}

TextLayout::~TextLayout() = default;

std::string TextLayout::familyFor(const std::string& requested) {
    FontContext& fc = fontContext();
    auto cached = fc.resolved.find(requested);
    if (cached != fc.resolved.end()) return cached->second;

    // The alias is applied first, then the lowered name is looked up to recover the installed
    // spelling. Fallback answers are cached too, under the name as requested, so each distinct
    // spelling is resolved once per run.
    auto found = fc.installed.find(loweredFamily(aliasedFamily(requested)));
    std::string family = found != fc.installed.end() ? found->second : FALLBACK_FAMILY;
    fc.resolved.emplace(requested, family);
    return family;
}

bool TextLayout::update(const std::string& text, const TextFormat& format, double wrapWidth,
                        bool singleLine) {
    // Every non-positive width means no wrapping; folding them to 0 keeps a change from -1 to 0
    // from causing a new layout.
    if (wrapWidth <= 0) wrapWidth = 0;
    // Colour is left out of the comparison since draw() receives it as an argument, so a change of
    // colour alone returns false.
    if (laidOut_ && text == text_ && sameLayout(format, format_) && wrapWidth == wrapWidth_ &&
        singleLine == singleLine_)
        return false;
    laidOut_ = true;
    text_ = text;
    format_ = format;
    wrapWidth_ = wrapWidth;
    singleLine_ = singleLine;

    PangoLayout* layout = layout_->pango;
    std::string shown = shownText(text, singleLine);
    pango_layout_set_text(layout, shown.data(), static_cast<int>(shown.size()));

    PangoFontDescription* desc = pango_font_description_new();
    pango_font_description_set_family(desc, familyFor(format.font).c_str());
    // Sizes below 1 are raised to 1, then converted to Pango units, 1024 to the pixel: 12 becomes
    // 12288.
    pango_font_description_set_absolute_size(desc, std::max(1.0, format.size) * PANGO_SCALE);
    pango_font_description_set_weight(desc, format.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(desc, format.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    pango_layout_set_font_description(layout, desc);
    pango_font_description_free(desc);

    if (format.letterSpacing != 0) {
        PangoAttrList* attrs = pango_attr_list_new();
        // The list takes ownership of the attribute, and the layout holds its own reference to the
        // list, hence the unref below.
        pango_attr_list_insert(attrs, pango_attr_letter_spacing_new(
                                          static_cast<int>(format.letterSpacing * PANGO_SCALE)));
        pango_layout_set_attributes(layout, attrs);
        pango_attr_list_unref(attrs);
    } else {
        // The PangoLayout is reused between updates, so spacing from an earlier format must be
        // cleared explicitly.
        pango_layout_set_attributes(layout, nullptr);
    }
    pango_layout_set_spacing(layout, static_cast<int>(format.leading * PANGO_SCALE));
    // Pango reads -1 as no wrapping; lines are then aligned within the widest one.
    pango_layout_set_width(layout, wrapWidth > 0 ? static_cast<int>(wrapWidth * PANGO_SCALE) : -1);
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR); // long words still break
    pango_layout_set_alignment(layout, pangoAlignment(format.align));
    pango_layout_set_justify(layout, format.align == TextAlign::Justify);

    PangoRectangle logical;
    // Logical extents include line height and advances, not just inked pixels. Their x is the
    // offset alignment causes: a 40 pixel line centred in a width of 100 gives a left_ of 30.
    pango_layout_get_extents(layout, nullptr, &logical);
    width_ = static_cast<double>(logical.width) / PANGO_SCALE;
    height_ = static_cast<double>(logical.height) / PANGO_SCALE;
    left_ = static_cast<double>(logical.x) / PANGO_SCALE;
    return true;
}

int TextLayout::lineCount() const {
    return pango_layout_get_line_count(layout_->pango);
}

std::vector<TextLayout::Line> TextLayout::lines() const {
    std::vector<Line> out;
    const char* text = pango_layout_get_text(layout_->pango);
    PangoLayoutIter* iter = pango_layout_get_iter(layout_->pango);
    // Even an empty text has one line in Pango, so the body can run before the first advance.
    do {
        PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iter);
        PangoRectangle ink;
        pango_layout_iter_get_line_extents(iter, &ink, nullptr);
        Line l;
        // start_index and length count bytes in the text held by Pango, which is the cleaned text
        // and may differ from text_.
        if (line && text) l.text.assign(text + line->start_index, size_t(line->length));
        l.x = double(ink.x) / PANGO_SCALE;
        l.y = double(ink.y) / PANGO_SCALE;
        l.width = double(ink.width) / PANGO_SCALE;
        l.height = double(ink.height) / PANGO_SCALE;
        out.push_back(std::move(l));
    } while (pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);
    return out;
}

void TextLayout::draw(cairo_t* cr, double x, double y, uint32_t rgb) const {
    cairo_save(cr);
    cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                         (rgb & 0xFF) / 255.0);
    // The point is the layout's top left corner, not a baseline; alignment offsets are applied by
    // Pango itself.
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, layout_->pango);
    cairo_restore(cr);
}

int TextLayout::unknownGlyphCount() const {
    return pango_layout_get_unknown_glyphs_count(layout_->pango);
}

std::string TextLayout::resolvedFamily() const {
    std::string family;
    PangoLayoutIter* iter = pango_layout_get_iter(layout_->pango);
    PangoLayoutRun* run = pango_layout_iter_get_run_readonly(iter);
    // Looks only at the first run of the first line, so it reports the font Pango really chose
    // there, which may differ from familyFor(). An empty first line has no run and gives an empty
    // string.
    if (run && run->item && run->item->analysis.font) {
        PangoFontDescription* desc = pango_font_describe(run->item->analysis.font);
        // The name belongs to the description, so it is copied before that is freed.
        if (const char* name = pango_font_description_get_family(desc)) family = name;
        pango_font_description_free(desc);
    }
    pango_layout_iter_free(iter);
    return family;
}

} // namespace platform
