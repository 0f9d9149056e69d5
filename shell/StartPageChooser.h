#pragma once
// The start-page chooser of root frame 2: five buttons, each of which stores its page as the
// start page and then goes to it. The jump follows a completed write only: a button whose write
// fails leaves the app on the chooser.

#include "stage/Events.h"

#include <array>
#include <functional>

namespace stage {
class Container;
}

namespace shell {

class StartPage;

class StartPageChooser {
public:
    struct Choice {
        const char* button;  // a child of the root on frame 2
        const char* handler; // the root timeline's click handler
        int pageCode;
    };
    static constexpr int kChoices = 5;
    static const std::array<Choice, kChoices>& choices();

    // jump: the root timeline's go-to-and-stop.
    StartPageChooser(StartPage& startPage, std::function<void(int frame)> jump);

    // Attaches each button's click handler (handlers in the order of choices()), keyed by owner
    // and handler name.
    void wire(const stage::Container& root, const void* owner,
              const std::array<stage::Handler, kChoices>& handlers) const;

    // Writes the page code and, once written, goes to its frame. False when the write failed.
    bool choose(int pageCode) const;

private:
    StartPage& startPage_;
    std::function<void(int)> jump_;
};

} // namespace shell
