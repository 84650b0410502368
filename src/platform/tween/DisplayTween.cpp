// Named display properties as tween accessors.
#include "platform/tween/DisplayTween.h"

#include "platform/Errors.h"

namespace platform {

TweenProp displayProp(DisplayObject& object, const std::string& name, double to) {
    // The lambdas capture this raw pointer and do not check it. The tweener tests whether a held
    // target has expired before it advances a tween; a caller using the result elsewhere must keep
    // the object alive itself.
    DisplayObject* o = &object; // not owned: the tween holds the object weakly
    TweenProp prop;
    prop.name = name;
    prop.to = to;
    // Nothing is read from the object here. The tweener calls get when the tween begins, after any
    // delay, so the start value is the one current then.
    if (name == "x") {
        prop.get = [o] { return o->x(); };
        prop.set = [o](double v) { o->setX(v); };
    } else if (name == "y") {
        prop.get = [o] { return o->y(); };
        prop.set = [o](double v) { o->setY(v); };
    } else if (name == "alpha") {
        prop.get = [o] { return o->alpha(); };
        prop.set = [o](double v) { o->setAlpha(v); };
    } else if (name == "scaleX") {
        prop.get = [o] { return o->scaleX(); };
        prop.set = [o](double v) { o->setScaleX(v); };
    } else if (name == "scaleY") {
        prop.get = [o] { return o->scaleY(); };
        prop.set = [o](double v) { o->setScaleY(v); };
    } else if (name == "rotation") {
        prop.get = [o] { return o->rotation(); };
        prop.set = [o](double v) { o->setRotation(v); };
    } else {
        throw ArgumentError("tweenDisplay: unknown property '" + name + "' of " +
                            object.toString());
    }
    return prop;
}

TweenId tweenDisplay(const DisplayObjectPtr& object,
                     const std::vector<std::pair<std::string, double>>& to, double seconds,
                     Ease ease, TweenOptions options, Tweener& tweener) {
    if (!object) throw ArgumentError("tweenDisplay: the object must not be none");
    std::vector<TweenProp> props;
    props.reserve(to.size());
    // Order is kept and duplicates are not merged: if "x" is listed twice, both are set on each
    // update and the later entry wins.
    for (const auto& [name, value] : to)
        props.push_back(displayProp(*object, name, value));
    return tweener.to(object, std::move(props), seconds, ease, std::move(options));
}

} // namespace platform
