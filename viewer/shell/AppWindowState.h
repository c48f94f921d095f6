#pragma once

// The main window's state, shared by the whole viewer.  Only the main window
// writes it; the map and the sub-scene area allow dragging in full screen.
class AppWindowState
{
public:
    AppWindowState() = delete;

    enum : int { Normal = 0, Minimized = 1, Maximized = 2, FullScreen = 3 };

    static int currentState;
    static int preState;  // state before the last transition
};
