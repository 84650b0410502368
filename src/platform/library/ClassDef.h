// The parsed form of an asset library: class definitions that say how to build display
// objects (clips, sprites, containers, shapes, buttons, text fields, bitmaps) and which
// sound files the library holds. Parsing is strict; creating objects never fails on
// content that parsed, except for references to classes that no loaded library defines.
#pragma once

#include "platform/display/Clip.h"
#include "platform/display/TextField.h"
#include "platform/geom/Matrix.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct ClassDef;

// One vector item of a shape: a figure with its fill and stroke.
struct ShapeItem {
    enum class Figure { Rect, RoundRect, Ellipse, Circle, Polygon, Path } figure = Figure::Rect;
    std::vector<double>
        numbers;               // rect x y w h; roundRect x y w h r; ellipse x y w h; circle cx cy r
    std::vector<Point> points; // polygon
    std::string path;          // SVG path data
    std::optional<FillStyle> fill;
    std::optional<LineStyle> stroke;
};

// A child placed inside a class: another class by name, or a definition of its own.
struct ChildDef {
    std::string name;
    std::string className; // empty when `inline` is set
    std::shared_ptr<ClassDef> inlineDef;
    int firstFrame = 1, lastFrame = 0; // 0: to the last frame of the parent
    double x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0, alpha = 1;
    bool visible = true;
    std::optional<bool> mouseEnabled;
    std::optional<uint32_t> tint;
    std::string mask; // the instance name of a sibling that masks this child
    std::vector<Keyframe> keyframes;
};

struct ClassDef {
    enum class Kind {
        Clip,
        Sprite,
        Container,
        Shape,
        Button,
        Text,
        Bitmap,
        Sound
    } kind = Kind::Clip;
    std::string name;
    std::vector<ShapeItem> graphics; // clip, sprite, shape
    std::vector<ChildDef> children;  // clip, sprite, container
    int frames = 1;                  // clip
    std::vector<std::pair<std::string, int>> labels;
    std::vector<FrameAction> actions;
    // Button states: up, over, down, hit (each a child definition; over/down/hit optional).
    std::optional<ChildDef> up, over, down, hit;
    // Text fields.
    std::string text;
    TextFormat format;
    double width = 100, height = 30;
    bool multiline = false, wordWrap = false;
    AutoSize autoSize = AutoSize::None;
    std::optional<uint32_t> background;
    // Bitmaps and sounds: the file, relative to the library's folder.
    std::string file;
    bool music = false;
    bool buttonMode = false;
};

} // namespace platform
