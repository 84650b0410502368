// Building display objects from class definitions.
#include "platform/library/AssetLibrary.h"

#include "platform/Errors.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Shape.h"
#include "platform/display/SimpleButton.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace platform {

namespace {

// Draws the items in list order, so later figures lie over earlier ones. Line style and fill are
// state of g: they are set afresh for each item and cleared at the end, so nothing leaks from one
// item into the next.
void drawItems(Graphics& g, const std::vector<ShapeItem>& items) {
    for (const ShapeItem& it : items) {
        if (it.stroke) {
            g.lineStyle(it.stroke->thickness, it.stroke->color, it.stroke->alpha);
        } else {
            // Without this an item with no stroke would keep the outline of the item before it.
            g.lineStyle();
        }
        if (it.fill) {
            if (it.fill->kind == FillStyle::Kind::Gradient) {
                g.beginGradientFill(it.fill->gradient);
            } else {
                g.beginFill(it.fill->color, it.fill->alpha);
            }
        }
        // Read by index with no check of the length, so the definition must hold enough for its
        // figure: four for a rectangle or ellipse, five for a round rectangle, three for a circle.
        const auto& n = it.numbers;
        switch (it.figure) {
        case ShapeItem::Figure::Rect:
            g.drawRect(n[0], n[1], n[2], n[3]);
            break;
        case ShapeItem::Figure::RoundRect:
            // The definition gives the corner radius, while the call takes the corner's full
            // width: a radius of 8 is passed as 16.
            g.drawRoundRect(n[0], n[1], n[2], n[3], n[4] * 2);
            break;
        case ShapeItem::Figure::Ellipse:
            g.drawEllipse(n[0], n[1], n[2], n[3]);
            break;
        case ShapeItem::Figure::Circle:
            g.drawCircle(n[0], n[1], n[2]);
            break;
        case ShapeItem::Figure::Polygon:
            g.drawPolygon(it.points);
            break;
        case ShapeItem::Figure::Path:
            g.drawSvgPath(it.path);
            break;
        }
        if (it.fill) g.endFill();
    }
    g.lineStyle();
}

// Masks name siblings: set once every child of the first frame is in place.
void applyMasks(Container& parent, const std::vector<ChildDef>& defs) {
    // A pair is skipped silently when either sibling is not in the parent at this moment.
    for (const ChildDef& c : defs) {
        if (c.mask.empty() || c.name.empty()) continue;
        auto masked = parent.getChildByName(c.name);
        auto mask = parent.getChildByName(c.mask);
        if (masked && mask) masked->setMask(mask);
    }
}

// Scale, rotation and alpha at their defaults are left alone, so a child keeps what its own
// creation gave it; position and visibility are always overwritten. A given mouseEnabled also
// overrides the one set in build, which is how a text label can be made to take presses.
void place(DisplayObject& o, const ChildDef& c) {
    if (!c.name.empty()) o.setName(c.name);
    o.setPosition(c.x, c.y);
    if (c.scaleX != 1) o.setScaleX(c.scaleX);
    if (c.scaleY != 1) o.setScaleY(c.scaleY);
    if (c.rotation != 0) o.setRotation(c.rotation);
    if (c.alpha != 1) o.setAlpha(c.alpha);
    o.setVisible(c.visible);
    if (c.mouseEnabled) o.setMouseEnabled(*c.mouseEnabled);
    if (c.tint) o.setColorTransform(ColorTransform::tint(*c.tint));
}

// Binary mode keeps the bytes as they are, line endings included.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw IOError("cannot read asset library " + path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

AssetLibrary::AssetLibrary(ParsedLibrary parsed, std::string folder)
    : parsed_(std::move(parsed)), folder_(std::move(folder)) {}

std::shared_ptr<AssetLibrary> AssetLibrary::loadFile(const std::string& path) {
    // A path without a directory gives an empty folder, and the pictures are then looked for
    // relative to the working directory.
    std::string folder = std::filesystem::path(path).parent_path().string();
    return fromText(path, readFile(path), folder);
}

std::shared_ptr<AssetLibrary> AssetLibrary::fromText(const std::string& fileLabel,
                                                     std::string_view text, std::string folder) {
    return fromParsed(fileLabel, parseLibrary(fileLabel, text), std::move(folder));
}

std::shared_ptr<AssetLibrary> AssetLibrary::fromParsed(const std::string& fileLabel,
                                                       ParsedLibrary parsed, std::string folder) {
    // The library must be owned by a shared_ptr from the start: build calls weak_from_this to let
    // clips keep it alive.
    auto lib = std::make_shared<AssetLibrary>(std::move(parsed), std::move(folder));
    try {
        lib->loadPictures();
    } catch (const Error& e) {
        // Whatever kind of Error a picture raises, the caller gets an ArgumentError that starts
        // with the library's label.
        throw ArgumentError(fileLabel + ": " + e.what());
    }
    return lib;
}

void AssetLibrary::loadPictures() {
    for (const auto& [name, def] : parsed_.classes) {
        std::string path = (std::filesystem::path(folder_) / def->file).string();
        // Sounds are read when first played: a missing or broken one plays silently
        // there (engine::SoundAssets) instead of failing the whole library.
        if (def->kind == ClassDef::Kind::Bitmap) pictures_[name] = BitmapData::loadPng(path);
    }
}

void AssetLibrary::drawInto(Graphics& g, const ClassDef& def) const {
    if (def.graphics.empty()) return;
    // Keyed by the definition's address, which stays valid because parsed_ owns the definitions,
    // inline ones included. The figures are drawn once, at the first object, and later objects
    // share them.
    auto& made = graphics_[&def];
    if (!made) {
        made = std::make_shared<Graphics>();
        drawItems(*made, def.graphics);
    }
    g.shareFrom(*made);
}

std::shared_ptr<const ClassDef> AssetLibrary::classDef(const std::string& name) const {
    auto it = parsed_.classes.find(name);
    // Null for an unknown name, which create and soundPath both rely on.
    return it == parsed_.classes.end() ? nullptr : it->second;
}

std::string AssetLibrary::soundPath(const std::string& name) const {
    auto def = classDef(name);
    if (!def || def->kind != ClassDef::Kind::Sound) return "";
    return (std::filesystem::path(folder_) / def->file).string();
}

namespace {

// The classes being built right now, outermost first: a class that places itself, directly
// or through others, would otherwise build forever.
thread_local std::vector<std::string> building;

// Holds one entry of the list for as long as a create call runs, and removes it also when a nested
// build throws.
struct BuildGuard {
    explicit BuildGuard(const std::string& name) {
        // If A places B and B places A, the second A is found here and the message reads A -> B ->
        // A. Nesting 64 deep is refused in the same way. The throw comes before the push, and the
        // destructor of a guard that failed to construct does not run, so the list stays balanced.
        if (std::find(building.begin(), building.end(), name) != building.end() ||
            building.size() >= 64) {
            std::string chain;
            for (const auto& n : building)
                chain += n + " -> ";
            throw ArgumentError("class \"" + name + "\" places itself: " + chain + name);
        }
        building.push_back(name);
    }
    ~BuildGuard() { building.pop_back(); }
    BuildGuard(const BuildGuard&) = delete;
    BuildGuard& operator=(const BuildGuard&) = delete;
};

} // namespace

DisplayObjectPtr AssetLibrary::create(const std::string& name, const Resolver& resolver) const {
    auto def = classDef(name);
    // Null rather than an exception, so that the caller can tell which class and child asked for
    // it.
    if (!def || def->kind == ClassDef::Kind::Sound) return nullptr;
    // The library's key is part of the entry, so classes of the same name in two libraries with
    // different keys do not look like a cycle.
    BuildGuard guard(key() + ":" + name);
    Resolver own =
        resolver ? resolver : Resolver([this](const std::string& n) { return create(n); });
    DisplayObjectPtr o = build(*def, own);
    o->setClassName(name);
    return o;
}

DisplayObjectPtr AssetLibrary::buildChild(const ChildDef& c, const std::string& owner,
                                          const Resolver& resolver) const {
    DisplayObjectPtr o;
    if (c.inlineDef) {
        // An inline definition does not pass through create, so it gets neither a class name nor a
        // guard entry of its own.
        o = build(*c.inlineDef, resolver);
    } else {
        o = resolver(c.className);
        if (!o) {
            throw ArgumentError("class \"" + c.className + "\" used by " + owner +
                                (c.name.empty() ? "" : " for child \"" + c.name + "\"") +
                                " is not defined by any loaded library");
        }
    }
    // Placed last, so the values of this placement win over those the object was built with.
    place(*o, c);
    return o;
}

DisplayObjectPtr AssetLibrary::build(const ClassDef& def, const Resolver& resolver) const {
    switch (def.kind) {
    case ClassDef::Kind::Shape: {
        auto s = std::make_shared<Shape>();
        drawInto(s->graphics(), def);
        return s;
    }
    case ClassDef::Kind::Sprite:
    case ClassDef::Kind::Container: {
        auto s = std::make_shared<Sprite>();
        drawInto(s->graphics(), def);
        s->setButtonMode(def.buttonMode);
        for (const ChildDef& c : def.children)
            s->addChild(buildChild(c, def.name, resolver));
        applyMasks(*s, def.children);
        return s;
    }
    case ClassDef::Kind::Clip: {
        // Each clip gets a timeline of its own: its children are made through the resolver
        // of this creation (a class space may come and go while the library stays loaded),
        // and the library's definitions never point back at the objects or spaces.
        auto t = std::make_shared<Timeline>();
        t->totalFrames = def.frames;
        t->labels = def.labels;
        t->actions = def.actions;
        for (const ChildDef& c : def.children) {
            TimelineChild tc;
            tc.name = c.name;
            tc.firstFrame = c.firstFrame;
            // In a clip of 24 frames, a last frame of 0 becomes 24.
            tc.lastFrame = c.lastFrame == 0 ? def.frames : c.lastFrame;
            tc.keyframes = c.keyframes;
            // The clip keeps the library (and so `c`) alive for as long as it may enter frames.
            tc.create = [keep = weak_from_this().lock(), this, &c, owner = def.name, resolver] {
                // Runs whenever the timeline asks for the child, so a class that cannot be
                // resolved may throw here after build has returned.
                return buildChild(c, owner, resolver);
            };
            t->children.push_back(std::move(tc));
        }
        auto clip = std::make_shared<Clip>();
        drawInto(clip->graphics(), def);
        clip->setButtonMode(def.buttonMode);
        clip->setTimeline(t);
        // Done once, after the timeline is set: a child that is not yet in the clip now gets no
        // mask from this call.
        applyMasks(*clip, def.children);
        return clip;
    }
    case ClassDef::Kind::Button: {
        // A state that is not defined becomes a null pointer in the button.
        auto state = [&](const std::optional<ChildDef>& c) -> DisplayObjectPtr {
            return c ? buildChild(*c, def.name, resolver) : nullptr;
        };
        return std::make_shared<SimpleButton>(state(def.up), state(def.over), state(def.down),
                                              state(def.hit));
    }
    case ClassDef::Kind::Text: {
        auto t = std::make_shared<TextField>();
        t->setFormat(def.format);
        t->setMultiline(def.multiline);
        t->setWordWrap(def.wordWrap);
        t->setWidth(def.width);
        t->setHeight(def.height);
        t->setAutoSize(def.autoSize);
        if (def.background) {
            t->setBackground(true);
            t->setBackgroundColor(*def.background);
        }
        t->setSelectable(false);
        // The art's texts are labels: a press on one goes to what lies beneath it.
        t->setMouseEnabled(false);
        // Set last, when the format, wrapping and size already hold.
        t->setText(def.text);
        return t;
    }
    case ClassDef::Kind::Bitmap: {
        // Pictures are stored under the name of the class in the library, so def.name has to match
        // it; without a match the Bitmap is made with no data. Objects of one class share the
        // decoded pixels.
        auto it = pictures_.find(def.name);
        BitmapDataPtr data = it == pictures_.end() ? nullptr : it->second;
        return std::make_shared<Bitmap>(data, PixelSnapping::Auto, true);
    }
    case ClassDef::Kind::Sound:
        break;
    }
    // create turns sounds away before building, so only an inline definition of that kind comes
    // here.
    throw IllegalOperationError("class \"" + def.name + "\" is a sound, not a display object");
}

} // namespace platform
