#pragma once

class LocalSocket;

// Holder of the viewer's one launcher-link client and of whether the link
// works.  GUI thread only.
class LocalNetwork
{
public:
    LocalNetwork() = delete;

    static LocalSocket* localSocket;  // set by the main window before initialize()
    static bool isEnableComm;         // connected and usable; false without a launcher
};
