#pragma once

#include "FileInfor.h"

#include <QString>

// Play state of the current recording.
namespace PlayState {
enum : int { Ready = 0, Playing = 1, Paused = 2, Idle = 3 };
}

// The shared play record: the current recording, its play state, times and
// the telemetry texts shown to the user.  Read and written directly by the
// panels on the GUI thread; changes are announced by the controller.
struct PlayInfo
{
    FileInfor fileInfo;
    int state = PlayState::Idle;
    double totalTime = 0;     // ms
    double currentTime = 0;   // ms
    bool isFileLoaded = false;
    bool hasTelemetry = false;
    double position = 0;      // 0 to 1
    int speedIndex = 2;       // 1..4: rates 0.5, 1.0, 1.5, 2.0
    QString gSensorX;
    QString gSensorY;
    QString gSensorZ;
    QString latitude;
    QString longitude;
    QString speed;
};
