#pragma once

// Sound settings of player 0, loaded from and saved to the settings store.
struct AudioInfo
{
    bool mute = false;
    int volume = 50;  // 0 to 100
};
