// The page bridge: see Js.h.
#include "engine/web/Js.h"

#include "platform/automation/Log.h"

namespace engine {

using platform::Value;

// Forwards named calls to one page function shared by the whole class. The function lives in a
// static inside page(), empty until setPage fills it. callObject, callArray and call test
// available() before anything else, because invoking an empty std::function throws; the two window
// functions go through callObject and so rely on its test.
Js::Page& Js::page() {
    static Page instance;
    return instance;
}

bool Js::available() {
    return static_cast<bool>(page());
}

void Js::setPage(Page p) {
    page() = std::move(p);
}

void Js::callObject(const std::string& function, const Value& value) {
    if (!available()) return;
    platform::debugLog("JS CHAMANDO OBJ: " + function + ", " + value.asText());
    page()(function, value);
}

void Js::callArray(const std::string& function, const Value& list) {
    if (!available()) return;
    platform::debugLog("JS CHAMANDO ARRAY: " + function + ", " + list.asText());
    page()(function, list);
}

void Js::call(const std::string& function, const std::vector<Value>& values) {
    if (!available()) return;
    // The page function takes a single argument, so the values travel as one list; without values
    // it receives an empty list.
    Value list = Value::list(std::vector<Value>(values));
    platform::debugLog("JS CHAMANDO ARRAY: " + function + ", " + list.asText());
    page()(function, list);
}

void Js::windowOpen(const std::string& url) {
    callObject("window.open", Value(url));
}

void Js::vistrelWindowOpen(const std::string& url, int width, int height) {
    callObject("vistrelWindowOpen",
               Value::object({{"url", url}, {"width", width}, {"height", height}}));
}

} // namespace engine
