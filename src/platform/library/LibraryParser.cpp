// Strict parsing of library JSON, with the JSON path of every fault.
#include "platform/library/LibraryParser.h"

#include "platform/Errors.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <unordered_set>

namespace platform {

namespace {

using json = nlohmann::ordered_json;

// Turns the JSON text of a library into class definitions, refusing unknown members and reporting
// a fault with the file label and its JSON path. Reader walks the JSON tree: a class record leads
// to figures and children, and a child may define a class inline, which leads back to the same
// code. parseLibrary handles a text in one call. LibraryParse spreads the work: its constructor
// uses Scanner to find where the class definitions lie, and repeated step calls parse them until
// one answers true. If the cut or a class fails, it falls back to parseLibrary on the full text.
class Reader {
public:
    explicit Reader(std::string file) : file_(std::move(file)) {}

    // Does not return, which is why value functions such as color and oneOf may end in a call to
    // it without a return statement.
    [[noreturn]] void fail(const std::string& path, const std::string& why) const {
        throw ArgumentError(file_ + ": " + path + ": " + why);
    }

    // The reference points into the parsed document and is valid only while that document lives;
    // callers use it at once and keep copies of what they read.
    const json& member(const json& o, const std::string& path, const char* key) const {
        if (!o.contains(key)) fail(path, std::string("missing member \"") + key + "\"");
        return o.at(key);
    }
    // Art lies within a few screens of the stage; larger values are faults, not art.
    static constexpr double LIMIT = 1e6;
    // Bounds what integer accepts, which here means frame numbers and frame counts.
    static constexpr int64_t FRAME_LIMIT = 100000;

    double number(const json& v, const std::string& path) const {
        if (!v.is_number()) fail(path, "expected a number");
        double d = v.get<double>();
        // Written as a negated range test so that a value which compares false with everything,
        // such as NaN, is refused too.
        if (!(d >= -LIMIT && d <= LIMIT)) fail(path, "number outside -1000000..1000000");
        return d;
    }
    // A number written as 5.0 or 1e3 is floating point to the JSON library and is refused, even
    // though its value is whole. The range is tested on 64 bits, so the cast to int afterwards
    // loses nothing.
    int integer(const json& v, const std::string& path) const {
        if (!v.is_number_integer()) fail(path, "expected a whole number");
        int64_t i = v.get<int64_t>();
        if (i < -FRAME_LIMIT || i > FRAME_LIMIT) fail(path, "whole number outside -100000..100000");
        return static_cast<int>(i);
    }
    bool boolean(const json& v, const std::string& path) const {
        if (!v.is_boolean()) fail(path, "expected true or false");
        return v.get<bool>();
    }
    std::string text(const json& v, const std::string& path) const {
        if (!v.is_string()) fail(path, "expected a text");
        return v.get<std::string>();
    }
    // Accepts a JSON integer or a text. JSON has no hexadecimal numbers, so 0xFF8800 is written
    // either as the text "0xFF8800" or as the integer 16746496. An integer keeps its low 24 bits.
    uint32_t color(const json& v, const std::string& path) const {
        if (v.is_number_integer()) return static_cast<uint32_t>(v.get<int64_t>()) & 0xFFFFFF;
        if (!v.is_string()) fail(path, "expected a colour such as \"0xFF8800\"");
        try {
            return parseLibraryColor(v.get<std::string>());
        } catch (const ArgumentError& e) {
            // parseLibraryColor knows neither the file nor the place, so its message is thrown
            // again with both in front.
            fail(path, e.what());
        }
    }
    // The length must match exactly, so callers can index the result up to count without a check
    // of their own.
    std::vector<double> numbers(const json& v, const std::string& path, size_t count) const {
        if (!v.is_array() || v.size() != count)
            fail(path, "expected a list of " + std::to_string(count) + " numbers");
        std::vector<double> out;
        for (size_t i = 0; i < count; ++i)
            out.push_back(number(v[i], path + "[" + std::to_string(i) + "]"));
        return out;
    }
    // Makes a misspelt member a fault instead of a silently ignored setting. A new member has to
    // be added to the list of its record here as well as to the code that reads it.
    void onlyKeys(const json& o, const std::string& path,
                  std::initializer_list<const char*> keys) const {
        for (auto it = o.begin(); it != o.end(); ++it) {
            bool known = false;
            for (const char* k : keys)
                known = known || it.key() == k;
            if (!known) fail(path, "unknown member \"" + it.key() + "\"");
        }
    }

    // A bare text or integer is a solid colour, an object with "color" is a solid colour with an
    // optional alpha, and an object without it has to describe a gradient. The solid forms return
    // early, so "stops" and "box" are required of gradients alone.
    FillStyle fill(const json& v, const std::string& path) const {
        FillStyle f;
        if (v.is_string() || v.is_number_integer()) {
            f.kind = FillStyle::Kind::Solid;
            f.color = color(v, path);
            return f;
        }
        if (!v.is_object()) fail(path, "expected a colour or a gradient");
        onlyKeys(v, path, {"color", "alpha", "linear", "radial", "stops", "box"});
        if (v.contains("color")) {
            f.kind = FillStyle::Kind::Solid;
            f.color = color(v["color"], path + ".color");
            if (v.contains("alpha")) f.alpha = number(v["alpha"], path + ".alpha");
            return f;
        }
        f.kind = FillStyle::Kind::Gradient;
        // A gradient is linear unless "radial" is present and true; "radial": false gives a linear
        // one as well.
        f.gradient.type = v.contains("radial") && boolean(v["radial"], path + ".radial")
                              ? GradientType::Radial
                              : GradientType::Linear;
        const json& stops = member(v, path, "stops");
        if (!stops.is_array() || stops.size() < 2)
            fail(path + ".stops", "expected at least two stops");
        for (size_t i = 0; i < stops.size(); ++i) {
            std::string sp = path + ".stops[" + std::to_string(i) + "]";
            const json& s = stops[i];
            if (!s.is_array() || s.size() < 2 || s.size() > 3)
                fail(sp, "expected [ratio 0..255, colour, alpha]");
            // A stop of two elements has no alpha and counts as opaque: [0, "0xFF0000"] gets alpha
            // 1.
            GradientStop g{number(s[0], sp + "[0]"), color(s[1], sp + "[1]"),
                           s.size() == 3 ? number(s[2], sp + "[2]") : 1.0};
            f.gradient.stops.push_back(g);
        }
        const json& boxJson = member(v, path, "box");
        if (!boxJson.is_array() || boxJson.size() < 4 || boxJson.size() > 5)
            fail(path + ".box", "expected [x, y, width, height, rotation in degrees]");
        // The rotation is the optional fifth element; a box of four numbers leaves it at zero.
        double b[5] = {0, 0, 0, 0, 0};
        for (size_t i = 0; i < boxJson.size(); ++i)
            b[i] = number(boxJson[i], path + ".box[" + std::to_string(i) + "]");
        // The JSON order is x, y, width, height, rotation, while Gradient::box takes the size
        // first, then the angle in radians, then the position. A rotation of 90 becomes about
        // 1.5708.
        f.gradient.matrix = Gradient::box(b[2], b[3], b[4] * 3.141592653589793 / 180, b[0], b[1]);
        return f;
    }

    ShapeItem shapeItem(const json& v, const std::string& path) const {
        if (!v.is_object()) fail(path, "expected a figure record");
        onlyKeys(v, path,
                 {"rect", "roundRect", "ellipse", "circle", "polygon", "path", "fill", "alpha",
                  "stroke"});
        ShapeItem item;
        // The figure tests below are separate ifs and not an else chain, so a record with both
        // "rect" and "circle" reaches a count of 2 and is refused rather than read as one of them.
        // A new kind of figure must raise this count too.
        int figures = 0;
        if (v.contains("rect")) {
            item.figure = ShapeItem::Figure::Rect, figures++;
            item.numbers = numbers(v["rect"], path + ".rect", 4);
        }
        if (v.contains("roundRect")) {
            item.figure = ShapeItem::Figure::RoundRect, figures++;
            item.numbers = numbers(v["roundRect"], path + ".roundRect", 5);
        }
        if (v.contains("ellipse")) {
            item.figure = ShapeItem::Figure::Ellipse, figures++;
            item.numbers = numbers(v["ellipse"], path + ".ellipse", 4);
        }
        if (v.contains("circle")) {
            item.figure = ShapeItem::Figure::Circle, figures++;
            item.numbers = numbers(v["circle"], path + ".circle", 3);
        }
        if (v.contains("polygon")) {
            item.figure = ShapeItem::Figure::Polygon, figures++;
            const json& pts = v["polygon"];
            // Two points enclose no area, so three is the least. Points go into their own list of
            // pairs, while the other measured figures use the flat list of numbers.
            if (!pts.is_array() || pts.size() < 3)
                fail(path + ".polygon", "expected at least three [x, y] points");
            for (size_t i = 0; i < pts.size(); ++i) {
                auto xy = numbers(pts[i], path + ".polygon[" + std::to_string(i) + "]", 2);
                item.points.push_back({xy[0], xy[1]});
            }
        }
        if (v.contains("path")) {
            item.figure = ShapeItem::Figure::Path, figures++;
            item.path = text(v["path"], path + ".path");
            try {
                // The path is drawn once into a scratch Graphics that is thrown away, just to have
                // its syntax checked. A bad path thus fails while the library loads, with its JSON
                // path, and not when the shape is first drawn.
                Graphics probe;
                probe.drawSvgPath(item.path);
            } catch (const ArgumentError& e) {
                fail(path + ".path", e.what());
            }
        }
        if (figures != 1)
            fail(path, "expected exactly one of rect, roundRect, ellipse, circle, polygon, path");
        if (v.contains("fill")) {
            item.fill = fill(v["fill"], path + ".fill");
            // Applied after the fill has been read, so an alpha on the figure replaces one given
            // inside the fill. It does not touch the stroke, which has an alpha of its own.
            if (v.contains("alpha")) item.fill->alpha = number(v["alpha"], path + ".alpha");
        }
        if (v.contains("stroke")) {
            const json& s = v["stroke"];
            std::string sp = path + ".stroke";
            if (!s.is_object()) fail(sp, "expected {width, color, alpha}");
            onlyKeys(s, sp, {"width", "color", "alpha"});
            LineStyle l;
            // The width is the one required member of a stroke; colour and alpha keep the defaults
            // of LineStyle when absent.
            l.thickness = number(member(s, sp, "width"), sp + ".width");
            if (s.contains("color")) l.color = color(s["color"], sp + ".color");
            if (s.contains("alpha")) l.alpha = number(s["alpha"], sp + ".alpha");
            item.stroke = l;
        }
        // With neither, the figure would draw nothing, which is taken as a mistake in the library.
        if (!item.fill && !item.stroke) fail(path, "a figure needs a fill or a stroke");
        return item;
    }

    std::vector<ShapeItem> graphics(const json& v, const std::string& path) const {
        if (!v.is_array()) fail(path, "expected a list of figures");
        std::vector<ShapeItem> out;
        for (size_t i = 0; i < v.size(); ++i)
            out.push_back(shapeItem(v[i], path + "[" + std::to_string(i) + "]"));
        return out;
    }

    // Reads one moment of a child's animation. Properties that are not given stay empty, which
    // keeps "not set here" distinct from a value of zero.
    Keyframe keyframe(const json& v, const std::string& path) const {
        if (!v.is_object()) fail(path, "expected a keyframe record");
        onlyKeys(v, path,
                 {"frame", "x", "y", "scaleX", "scaleY", "scale", "rotation", "alpha", "tween"});
        Keyframe k;
        k.frame = integer(member(v, path, "frame"), path + ".frame");
        if (k.frame < 1) fail(path + ".frame", "frames count from 1");
        // Writes the target only when the member is present, so an absent one leaves the optional
        // without a value.
        auto opt = [&](const char* key, std::optional<double>& out) {
            if (v.contains(key)) out = number(v[key], path + "." + key);
        };
        opt("x", k.x);
        opt("y", k.y);
        opt("scaleX", k.scaleX);
        opt("scaleY", k.scaleY);
        // Read after the single axes and therefore the stronger one in a keyframe: scaleX 3 with
        // scale 2 ends as 2 on both axes.
        if (v.contains("scale")) k.scaleX = k.scaleY = number(v["scale"], path + ".scale");
        opt("rotation", k.rotation);
        opt("alpha", k.alpha);
        if (v.contains("tween")) k.tween = boolean(v["tween"], path + ".tween");
        return k;
    }

    // Reads one placed object. It takes its content either from a class by name, which is not
    // looked up here, or from an inline definition that is parsed on the spot. The owner is the
    // name of the enclosing class and serves to build a name for the inline one.
    ChildDef child(const json& v, const std::string& path, const std::string& owner) const {
        if (!v.is_object()) fail(path, "expected a child record");
        onlyKeys(v, path,
                 {"name", "class", "define", "frames", "x", "y", "scale", "scaleX", "scaleY",
                  "rotation", "alpha", "visible", "mouseEnabled", "tint", "keyframes", "mask"});
        ChildDef c;
        if (v.contains("name")) c.name = text(v["name"], path + ".name");
        if (v.contains("class")) {
            c.className = text(v["class"], path + ".class");
            // Refusing an empty name here lets the tests below use an empty className to mean that
            // no class was given.
            if (c.className.empty()) fail(path + ".class", "the class name is empty");
        }
        if (v.contains("define")) {
            if (!c.className.empty())
                fail(path, "a child names a class or defines its own, not both");
            // The inline class is named after its owner: child "bar" in class "Win" becomes
            // "Win.bar", and an unnamed one "Win.child". Deeper definitions extend the name
            // further, as in "Win.bar.dot".
            c.inlineDef = std::make_shared<ClassDef>(classDef(
                v["define"], path + ".define", owner + "." + (c.name.empty() ? "child" : c.name)));
            // Tested after parsing because the kind is known only then. Music is covered as well,
            // since it is stored with the Sound kind.
            if (c.inlineDef->kind == ClassDef::Kind::Bitmap ||
                c.inlineDef->kind == ClassDef::Kind::Sound)
                fail(path + ".define.type",
                     "pictures and sounds are classes of their own; place them by \"class\"");
        }
        if (c.className.empty() && !c.inlineDef)
            fail(path, "a child needs \"class\" or \"define\"");
        if (v.contains("frames")) {
            const json& f = v["frames"];
            // A single number means one frame: 3 gives first and last frame 3, the same as [3, 3].
            if (f.is_number_integer()) {
                c.firstFrame = c.lastFrame = integer(f, path + ".frames");
            } else {
                if (!f.is_array() || f.size() != 2)
                    fail(path + ".frames", "expected [first, last]");
                c.firstFrame = integer(f[0], path + ".frames[0]");
                c.lastFrame = integer(f[1], path + ".frames[1]");
            }
            // Frames count from 1 and the range includes both ends. The upper bound depends on the
            // clip, which is not known here, so checkChildren tests it later.
            if (c.firstFrame < 1 || c.lastFrame < c.firstFrame)
                fail(path + ".frames", "expected 1 <= first <= last");
        }
        if (v.contains("x")) c.x = number(v["x"], path + ".x");
        if (v.contains("y")) c.y = number(v["y"], path + ".y");
        // Read before the single axes, which can then refine it: scale 2 with scaleX 3 gives 3
        // across and 2 down.
        if (v.contains("scale")) c.scaleX = c.scaleY = number(v["scale"], path + ".scale");
        if (v.contains("scaleX")) c.scaleX = number(v["scaleX"], path + ".scaleX");
        if (v.contains("scaleY")) c.scaleY = number(v["scaleY"], path + ".scaleY");
        if (v.contains("rotation")) c.rotation = number(v["rotation"], path + ".rotation");
        if (v.contains("alpha")) c.alpha = number(v["alpha"], path + ".alpha");
        if (v.contains("visible")) c.visible = boolean(v["visible"], path + ".visible");
        if (v.contains("mouseEnabled"))
            c.mouseEnabled = boolean(v["mouseEnabled"], path + ".mouseEnabled");
        if (v.contains("tint")) c.tint = color(v["tint"], path + ".tint");
        if (v.contains("mask")) c.mask = text(v["mask"], path + ".mask");
        if (v.contains("keyframes")) {
            const json& ks = v["keyframes"];
            if (!ks.is_array()) fail(path + ".keyframes", "expected a list of keyframes");
            for (size_t i = 0; i < ks.size(); ++i) {
                c.keyframes.push_back(
                    keyframe(ks[i], path + ".keyframes[" + std::to_string(i) + "]"));
                // The order must be strict, so two keyframes on one frame are refused as well:
                // frames 1, 5, 5 fail at index 2.
                if (i > 0 && c.keyframes[i].frame <= c.keyframes[i - 1].frame)
                    fail(path + ".keyframes[" + std::to_string(i) + "].frame",
                         "keyframes must be in frame order");
            }
        }
        return c;
    }

    std::vector<ChildDef> children(const json& v, const std::string& path,
                                   const std::string& owner) const {
        if (!v.is_array()) fail(path, "expected a list of children");
        std::vector<ChildDef> out;
        for (size_t i = 0; i < v.size(); ++i)
            out.push_back(child(v[i], path + "[" + std::to_string(i) + "]", owner));
        return out;
    }

    // Reads one class record, whether it stands at the top of the library or inside a child. The
    // type is read first because it decides which members are allowed; each branch calls onlyKeys
    // with its own list. The parts shared by several types are read after the branches, and the
    // children are checked last, once the kind and frame count are settled.
    ClassDef classDef(const json& v, const std::string& path, const std::string& name) const {
        if (!v.is_object()) fail(path, "expected a class record");
        ClassDef d;
        d.name = name;
        std::string type = text(member(v, path, "type"), path + ".type");
        if (type == "clip") {
            clipDef(v, path, d);
        } else if (type == "sprite" || type == "container") {
            d.kind = type == "sprite" ? ClassDef::Kind::Sprite : ClassDef::Kind::Container;
            onlyKeys(v, path, {"type", "graphics", "children", "buttonMode"});
            // "graphics" is in the allowed list above on purpose, so that a container with
            // graphics gets this hint instead of the plain unknown-member message.
            if (d.kind == ClassDef::Kind::Container && v.contains("graphics"))
                fail(path + ".graphics", "a container has no graphics of its own (use a sprite)");
        } else if (type == "shape") {
            d.kind = ClassDef::Kind::Shape;
            onlyKeys(v, path, {"type", "graphics"});
        } else if (type == "button") {
            buttonDef(v, path, name, d);
        } else if (type == "text") {
            textDef(v, path, d);
        } else if (type == "bitmap" || type == "sound" || type == "music") {
            fileDef(v, path, type, d);
        } else {
            fail(path + ".type",
                 "unknown type \"" + type +
                     "\" (clip, sprite, container, shape, button, text, bitmap, sound, music)");
        }
        // These members need no test of the type: where a type may not have them, onlyKeys has
        // already refused the record.
        if (v.contains("graphics")) d.graphics = graphics(v["graphics"], path + ".graphics");
        if (v.contains("children")) d.children = children(v["children"], path + ".children", name);
        if (v.contains("buttonMode")) d.buttonMode = boolean(v["buttonMode"], path + ".buttonMode");
        // Has to follow the children and the clip's frame count, since it compares the two.
        checkChildren(path, d);
        return d;
    }

private:
    void clipDef(const json& v, const std::string& path, ClassDef& d) const {
        d.kind = ClassDef::Kind::Clip;
        onlyKeys(v, path,
                 {"type", "frames", "labels", "actions", "graphics", "children", "buttonMode"});
        // Read before the labels and actions because both are checked against it. Without the
        // member the default of ClassDef stands and goes through the same test.
        if (v.contains("frames")) d.frames = integer(v["frames"], path + ".frames");
        if (d.frames < 1) fail(path + ".frames", "a clip has at least one frame");
        if (v.contains("labels")) {
            const json& ls = v["labels"];
            if (!ls.is_object()) fail(path + ".labels", "expected {label: frame}");
            for (auto it = ls.begin(); it != ls.end(); ++it) {
                int f = integer(it.value(), path + ".labels." + it.key());
                if (f < 1 || f > d.frames)
                    fail(path + ".labels." + it.key(), "frame outside the clip");
                // Labels are kept as a list in the order in which the JSON gives them, not sorted
                // by frame.
                d.labels.emplace_back(it.key(), f);
            }
        }
        if (v.contains("actions")) {
            const json& as = v["actions"];
            if (!as.is_array()) fail(path + ".actions", "expected a list of actions");
            for (size_t i = 0; i < as.size(); ++i)
                d.actions.push_back(
                    frameAction(as[i], path + ".actions[" + std::to_string(i) + "]", d.frames));
        }
    }

    // Reads what a clip does on reaching a frame. The frame count is passed in so that an action
    // on a frame the clip does not have is refused: frame 12 in a clip of 10 fails.
    FrameAction frameAction(const json& a, const std::string& ap, int frames) const {
        if (!a.is_object()) fail(ap, "expected {frame, do}");
        onlyKeys(a, ap, {"frame", "do", "notice"});
        FrameAction fa;
        fa.frame = integer(member(a, ap, "frame"), ap + ".frame");
        if (fa.frame < 1 || fa.frame > frames) fail(ap + ".frame", "frame outside the clip");
        std::string what = text(member(a, ap, "do"), ap + ".do");
        if (what == "stop") {
            fa.kind = FrameAction::Kind::Stop;
        } else if (what == "notice") {
            fa.kind = FrameAction::Kind::Notice;
            // The notice text is required for this kind alone; member makes its absence a fault.
            fa.notice = text(member(a, ap, "notice"), ap + ".notice");
        } else if (what == "removeSelf") {
            fa.kind = FrameAction::Kind::RemoveSelf;
        } else {
            fail(ap + ".do", "expected \"stop\", \"notice\" or \"removeSelf\"");
        }
        return fa;
    }

    // A button's states are read as ordinary children, so each may name a class or define one
    // inline. Only "up" is required. Inline states take the button's name as their owner.
    void buttonDef(const json& v, const std::string& path, const std::string& name,
                   ClassDef& d) const {
        d.kind = ClassDef::Kind::Button;
        onlyKeys(v, path, {"type", "up", "over", "down", "hit"});
        d.up = child(member(v, path, "up"), path + ".up", name);
        if (v.contains("over")) d.over = child(v["over"], path + ".over", name);
        if (v.contains("down")) d.down = child(v["down"], path + ".down", name);
        if (v.contains("hit")) d.hit = child(v["hit"], path + ".hit", name);
    }

    // One of the names, by its index in `names`; anything else fails with `expected`.
    template <class E, size_t N>
    E oneOf(const json& v, const std::string& path, const std::pair<const char*, E> (&names)[N],
            const char* expected) const {
        // The comparison is exact, so "Left" does not match "left". The value paired with the
        // matching word is returned.
        std::string given = text(v, path);
        for (const auto& [word, value] : names)
            if (given == word) return value;
        fail(path, expected);
    }

    void textDef(const json& v, const std::string& path, ClassDef& d) const {
        static constexpr std::pair<const char*, TextAlign> ALIGNS[] = {
            {"left", TextAlign::Left},
            {"center", TextAlign::Center},
            {"right", TextAlign::Right},
            {"justify", TextAlign::Justify}};
        static constexpr std::pair<const char*, AutoSize> AUTO_SIZES[] = {
            {"none", AutoSize::None},
            {"left", AutoSize::Left},
            {"center", AutoSize::Center},
            {"right", AutoSize::Right}};
        d.kind = ClassDef::Kind::Text;
        onlyKeys(v, path,
                 {"type", "text", "font", "size", "color", "bold", "italic", "align", "width",
                  "height", "multiline", "wordWrap", "autoSize", "background", "leading"});
        if (v.contains("text")) d.text = text(v["text"], path + ".text");
        if (v.contains("font")) d.format.font = text(v["font"], path + ".font");
        if (v.contains("size")) d.format.size = number(v["size"], path + ".size");
        // Tested even when no size was given, so the default size in ClassDef must lie within
        // 1..400 too or texts without a size would be refused.
        if (d.format.size < 1 || d.format.size > 400)
            fail(path + ".size", "text size outside 1..400");
        if (v.contains("color")) d.format.color = color(v["color"], path + ".color");
        if (v.contains("bold")) d.format.bold = boolean(v["bold"], path + ".bold");
        if (v.contains("italic")) d.format.italic = boolean(v["italic"], path + ".italic");
        if (v.contains("leading")) d.format.leading = number(v["leading"], path + ".leading");
        if (v.contains("align"))
            d.format.align = oneOf(v["align"], path + ".align", ALIGNS,
                                   "expected left, center, right or justify");
        if (v.contains("autoSize"))
            d.autoSize = oneOf(v["autoSize"], path + ".autoSize", AUTO_SIZES,
                               "expected none, left, center or right");
        if (v.contains("width")) d.width = number(v["width"], path + ".width");
        if (v.contains("height")) d.height = number(v["height"], path + ".height");
        // Like the size, this also tests the defaults, and it reports the path of the whole record
        // because either side may be the one at fault.
        if (d.width < 0 || d.width > 8000 || d.height < 0 || d.height > 8000)
            fail(path, "text box outside 0..8000");
        if (v.contains("multiline")) d.multiline = boolean(v["multiline"], path + ".multiline");
        if (v.contains("wordWrap")) d.wordWrap = boolean(v["wordWrap"], path + ".wordWrap");
        if (v.contains("background")) d.background = color(v["background"], path + ".background");
    }

    void fileDef(const json& v, const std::string& path, const std::string& type,
                 ClassDef& d) const {
        // Sound and music share one kind and differ in the music flag alone, so code that asks for
        // the Sound kind gets both.
        d.kind = type == "bitmap" ? ClassDef::Kind::Bitmap : ClassDef::Kind::Sound;
        d.music = type == "music";
        onlyKeys(v, path, {"type", "file"});
        d.file = text(member(v, path, "file"), path + ".file");
        // The empty test must come first, since front() on an empty text is undefined. Two dots
        // are refused anywhere in the text, so a name such as "a..b.png" fails as well.
        if (d.file.empty() || d.file.front() == '/' || d.file.find("..") != std::string::npos)
            fail(path + ".file", "expected a path inside the library's folder");
    }

    // Masks name a sibling; only clips give their children frames, and within the clip's.
    void checkChildren(const std::string& path, const ClassDef& d) const {
        // Children are checked together after the whole list is read, because a mask may name a
        // sibling that comes later in it.
        for (size_t i = 0; i < d.children.size(); ++i) {
            const ChildDef& c = d.children[i];
            std::string cp = path + ".children[" + std::to_string(i) + "]";
            if (!c.mask.empty()) {
                bool found = false;
                // The child itself is left out by address, so it cannot be its own mask even when
                // the name matches.
                for (const ChildDef& other : d.children)
                    found = found || (&other != &c && other.name == c.mask);
                if (!found) fail(cp + ".mask", "no sibling named \"" + c.mask + "\"");
            }
            // First frame 1 with last frame 0 stands for "no range given". A range that was read
            // cannot look like this, because child requires the last frame to be at least the
            // first.
            if (d.kind != ClassDef::Kind::Clip && (c.firstFrame != 1 || c.lastFrame != 0))
                fail(cp + ".frames", "only clips have frames");
            // Outside a clip nothing would play them: the child would stand still at an
            // arbitrary moment of its animation.
            if (d.kind != ClassDef::Kind::Clip && !c.keyframes.empty())
                fail(cp + ".keyframes", "only the children of a clip have keyframes");
            // Testing the last frame is enough, as the first is not beyond it: [8, 12] in a clip
            // of 10 frames fails. A child without a range has 0 here and passes.
            if (c.lastFrame > d.frames) fail(cp + ".frames", "frame outside the clip");
        }
    }

    // The label put in front of fault messages.
    std::string file_;
};

} // namespace

// Reads "0xFF8800", "0XFF8800" and "#FF8800" as hexadecimal and a text without prefix as decimal,
// so "255" is 0x0000FF and "FF8800" is refused.
uint32_t parseLibraryColor(const std::string& t) {
    std::string s = t;
    int base = 10;
    if (s.rfind("0x", 0) == 0 || s.rfind("0X", 0) == 0) {
        s = s.substr(2);
        base = 16;
    } else if (!s.empty() && s[0] == '#') {
        s = s.substr(1);
        base = 16;
    }
    // Catches an empty text as well as a prefix with nothing behind it; strtoul would answer 0 for
    // these, which is black. The message quotes the text as it was given, prefix included.
    if (s.empty()) throw ArgumentError("expected a colour such as \"0xFF8800\", got \"" + t + "\"");
    char* end = nullptr;
    // The base is passed explicitly, so a leading zero does not switch to octal: "010" is 10.
    unsigned long v = std::strtoul(s.c_str(), &end, base);
    // The end pointer stops at the first character that is not a digit, which catches "0xFF88ZZ".
    // A number too large for strtoul comes back as the greatest unsigned long and fails the range
    // test.
    if (*end != '\0' || v > 0xFFFFFF)
        throw ArgumentError("expected a colour such as \"0xFF8800\", got \"" + t + "\"");
    return static_cast<uint32_t>(v);
}

// Parses and checks a library in one go, throwing ArgumentError at the first fault met. Classes
// are visited in the order of the text, because ordered_json keeps the members of an object as
// they were written.
ParsedLibrary parseLibrary(const std::string& fileLabel, std::string_view jsonText) {
    Reader r(fileLabel);
    json doc;
    try {
        // The syntax error is caught ahead of its base class below, because it alone carries the
        // byte position.
        doc = json::parse(jsonText.begin(), jsonText.end());
    } catch (const json::parse_error& e) {
        throw ArgumentError(fileLabel + ": not valid JSON at byte " + std::to_string(e.byte) +
                            ": " + e.what());
    } catch (const json::exception& e) {
        // A number too large to hold, for one.
        throw ArgumentError(fileLabel + ": not valid JSON: " + e.what());
    }
    if (!doc.is_object()) r.fail("$", "expected {\"library\": ..., \"classes\": {...}}");
    r.onlyKeys(doc, "$", {"library", "classes", "comment"});
    ParsedLibrary lib;
    lib.key = r.text(r.member(doc, "$", "library"), "$.library");
    const json& classes = r.member(doc, "$", "classes");
    if (!classes.is_object()) r.fail("$.classes", "expected {class name: definition}");
    for (auto it = classes.begin(); it != classes.end(); ++it) {
        std::string path = "$.classes." + it.key();
        if (it.key().empty()) r.fail(path, "a class name is empty");
        lib.classes[it.key()] = std::make_shared<ClassDef>(r.classDef(it.value(), path, it.key()));
        // The order of the names is kept beside the lookup by name, so the sequence of the file is
        // not lost.
        lib.order.push_back(it.key());
    }
    return lib;
}

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The bounds of JSON values in a text, found without parsing them: only the structure
// (strings, brackets, separators) is followed. Anything unexpected answers false.
struct Scanner {
    // A view, not a copy: the text it looks at must outlive the scanner and stay unchanged.
    std::string_view text;
    // The next character to look at. After a false answer its place has no meaning, and the caller
    // gives up the scan.
    size_t at = 0;

    void skipSpace() {
        while (at < text.size() && isSpace(text[at]))
            ++at;
    }
    // Skips white space and consumes the character if it is there; peek does the same test without
    // consuming it.
    bool expect(char c) {
        skipSpace();
        if (at >= text.size() || text[at] != c) return false;
        ++at;
        return true;
    }
    bool peek(char c) {
        skipSpace();
        return at < text.size() && text[at] == c;
    }
    // Starts exactly on the opening quote, without skipping white space, and ends just behind the
    // closing one.
    bool string() {
        if (at >= text.size() || text[at] != '"') return false;
        for (++at; at < text.size(); ++at) {
            if (text[at] == '\\') {
                ++at;
            } else if (text[at] == '"') {
                ++at;
                return true;
            }
        }
        return false;
    }
    // Moves past one value.
    bool value() {
        skipSpace();
        if (at >= text.size()) return false;
        char c = text[at];
        if (c == '"') return string();
        // Numbers, true, false and null run up to the next separator. Their spelling is not
        // examined here.
        if (c != '{' && c != '[') {
            while (at < text.size() && !isSpace(text[at]) && text[at] != ',' && text[at] != '}' &&
                   text[at] != ']')
                ++at;
            return true;
        }
        // Counts open brackets: {"a":[1]} goes 1, 2, 1, 0 and ends at the 0. Both bracket kinds
        // share one count, so a mismatched pair is not noticed here; in a class definition the
        // real parse fails on it later.
        int depth = 0;
        while (at < text.size()) {
            char d = text[at];
            // Strings are skipped as a unit, since a bracket inside a text must not change the
            // depth.
            if (d == '"') {
                if (!string()) return false;
                continue;
            }
            if (d == '{' || d == '[') ++depth;
            if (d == '}' || d == ']') --depth;
            ++at;
            if (depth == 0) return true;
        }
        return false;
    }
    // The key of an object's member, decoded, and the colon after it.
    bool key(std::string& out) {
        skipSpace();
        size_t begin = at;
        if (!string()) return false;
        try {
            out =
                json::parse(text.begin() + long(begin), text.begin() + long(at)).get<std::string>();
        } catch (const json::exception&) {
            return false;
        }
        return expect(':');
    }
};

} // namespace

// Takes over the text and finds the class bounds at once, which reads through the full text; the
// parsing of classes is left to step.
LibraryParse::LibraryParse(std::string fileLabel, std::string jsonText)
    : fileLabel_(std::move(fileLabel)), text_(std::move(jsonText)) {
    cutUp_ = cut();
    // A cut that broke off may have left some spans behind. They are dropped, and step will use
    // the whole parse instead.
    if (!cutUp_) classes_.clear();
}

// Finds the spans of the class definitions and reads the library key. A false answer is not a
// fault in itself: it means that the quick way does not apply, and the whole parse then accepts
// the text or words the fault.
bool LibraryParse::cut() {
    Scanner s{text_};
    if (!s.expect('{')) return false;
    bool haveKey = false, haveClasses = false;
    std::unordered_set<std::string> names;
    bool first = true;
    while (!s.peek('}')) {
        // A comma is expected before each member but the first. A trailing comma is refused too,
        // because after it key finds a bracket where a quote should be.
        if (!first && !s.expect(',')) return false;
        first = false;
        std::string name;
        if (!s.key(name)) return false;
        s.skipSpace();
        // White space is skipped before the place is noted, so the span starts on the value
        // itself.
        size_t begin = s.at;
        if (name == "classes") {
            if (haveClasses || !s.expect('{')) return false;
            haveClasses = true;
            bool firstClass = true;
            while (!s.peek('}')) {
                if (!firstClass && !s.expect(',')) return false;
                firstClass = false;
                std::string className;
                if (!s.key(className)) return false;
                s.skipSpace();
                size_t valueBegin = s.at;
                if (!s.value()) return false;
                // A name given twice is left to the whole parse (which checks both texts).
                if (!names.insert(className).second) return false;
                // Offsets into text_, so the text must not change until the last class has been
                // parsed.
                classes_.push_back(Span{className, valueBegin, s.at});
            }
            // The loop ended because peek found the closing bracket, which is still unread; this
            // moves past it.
            ++s.at;
            continue;
        }
        if (!s.value()) return false;
        if (name == "library") {
            if (haveKey) return false;
            haveKey = true;
            try {
                json key = json::parse(text_.begin() + long(begin), text_.begin() + long(s.at));
                // A key that is not a text is left to the whole parse, which names the fault with
                // its path.
                if (!key.is_string()) return false;
                lib_.key = key.get<std::string>();
            } catch (const json::exception&) {
                return false;
            }
        } else if (name != "comment") {
            return false;
        }
    }
    ++s.at;
    s.skipSpace();
    // A missing library key, missing classes or anything but white space behind the closing
    // bracket all send the text to the whole parse.
    return haveKey && haveClasses && s.at == text_.size();
}

// Replaces whatever the steps have gathered so far with a fresh result, so no class is entered
// twice. If parseLibrary throws, done_ stays false and the exception goes on to the caller of
// step.
bool LibraryParse::whole() {
    lib_ = parseLibrary(fileLabel_, text_);
    classes_.clear();
    done_ = true;
    return true;
}

// Parses classes until about the given number of bytes is covered and answers whether the library
// is finished. Calls after the end answer true without doing anything. When the text could not be
// cut, the first call does all the work and the byte limit has no effect.
bool LibraryParse::step(size_t bytes) {
    if (done_) return true;
    if (!cutUp_) return whole();
    Reader r(fileLabel_);
    // Counted in the text's bytes, names and separators with the classes: the progress.
    const size_t from = position();
    size_t read = 0;
    try {
        // The read == 0 part lets one class through whatever its size, so a class larger than the
        // slice, or a slice of 0, still moves forward. With 500 bytes from position 1000 and
        // classes ending at 1200, 1450 and 1600, read becomes 200, 450 and 600, and the call stops
        // after the third.
        while (next_ < classes_.size() && (read == 0 || read < bytes)) {
            const Span& c = classes_[next_];
            std::string path = "$.classes." + c.name;
            if (c.name.empty()) r.fail(path, "a class name is empty");
            // Just this class's part of the text is parsed, and its tree is dropped at the end of
            // the round, so the JSON tree of the full library is not built on this way.
            json v = json::parse(text_.begin() + long(c.begin), text_.begin() + long(c.end));
            lib_.classes[c.name] = std::make_shared<ClassDef>(r.classDef(v, path, c.name));
            lib_.order.push_back(c.name);
            read = c.end - from;
            // Advanced only after the class is stored, so next_ counts finished classes.
            ++next_;
        }
    } catch (const std::exception&) {
        // The whole text tells the fault as it always has (the first in the file).
        return whole();
    }
    if (next_ < classes_.size()) return false;
    // The spans are no longer needed; from here on done_ answers further calls.
    classes_.clear();
    done_ = true;
    return true;
}

} // namespace platform
