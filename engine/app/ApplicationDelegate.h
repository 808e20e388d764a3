#pragma once

namespace eng {

// The game's side of the run loop. Application::run calls launch once the window and the
// render device exist; the other two follow the window losing and regaining the user
// (focus, minimise) and the phone going to the background and back.
class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;
    // False ends the run before the first frame.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
};

}  // namespace eng
