// Tweens of display objects by property name, the way engine code asks for them:
// tweenDisplay(clip, {{"y", 120}, {"alpha", 0}}, 0.5, Ease::SineInOut).
#pragma once

#include "platform/display/DisplayObject.h"
#include "platform/tween/Tweener.h"

#include <string>
#include <utility>
#include <vector>

namespace platform {

// One of "x", "y", "alpha", "scaleX", "scaleY", "rotation" (degrees) of the object, going to
// `to`. The accessors refer to the object without owning it. Any other name throws
// ArgumentError.
TweenProp displayProp(DisplayObject& object, const std::string& name, double to);

// Starts a tween of the named properties on the object, held weakly (a destroyed object's
// tween ends silently). Its tweens are found again by the object's DisplayObject address:
// tweener.killTweensOf(object.get()). Throws ArgumentError before starting anything when a
// name is unknown.
TweenId tweenDisplay(const DisplayObjectPtr& object,
                     const std::vector<std::pair<std::string, double>>& to, double seconds,
                     Ease ease = DEFAULT_EASE, TweenOptions options = {},
                     Tweener& tweener = Tweener::shared());

} // namespace platform
