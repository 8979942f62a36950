#pragma once
// Application: what the game may ask of the program around it. The menu's back leaves the game:
// how depends on the platform, which the host says (a desktop window asks first, a phone leaves
// at once, a page has nothing to leave to). Quit() asks the host to end after this frame.
//
//   if (Application::leaveStyle == LeaveStyle::Direct) Application::Quit();
//
// Main thread only.
namespace tf {

enum class LeaveStyle {
    Ask,     // ask the player first (a desktop window; the default)
    Direct,  // leave at once (a phone's back)
    Never,   // the game cannot leave (a page)
};

struct Application {
    static inline LeaveStyle leaveStyle = LeaveStyle::Ask;

    static void Quit() { quitRequested_ = true; }
    static bool QuitRequested() { return quitRequested_; }
    static void ClearQuit() { quitRequested_ = false; }  // a new world, a new session

private:
    static inline bool quitRequested_ = false;
};

}  // namespace tf
