// The bridge to the scripts of a web page that hosts the program. This program never
// runs inside a page, so no page is set and every operation does nothing; a host that
// embeds the program in a page would set one with setPage (tests set a fake one).
#pragma once

#include "platform/dyn/Value.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Js {
public:
    // Calls the page function of the given name with one argument.
    using Page = std::function<void(const std::string& function, const platform::Value& argument)>;

    // Whether a page that allows script calls hosts the program.
    static bool available();
    // Installs (or, with none, removes) the page. Class-wide.
    static void setPage(Page page);

    // Each writes its debug line and calls the page function, only while a page is set.
    // "JS CHAMANDO OBJ: name, value"
    static void callObject(const std::string& function, const platform::Value& value);
    // "JS CHAMANDO ARRAY: name, list"; the list is the one argument.
    static void callArray(const std::string& function, const platform::Value& list);
    // "JS CHAMANDO ARRAY: name, values"; the list of values is the one argument.
    static void call(const std::string& function, const std::vector<platform::Value>& values = {});
    static void windowOpen(const std::string& url);
    static void vistrelWindowOpen(const std::string& url, int width = 800, int height = 500);

private:
    static Page& page();
};

} // namespace engine
