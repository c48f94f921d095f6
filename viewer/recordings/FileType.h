#pragma once

// Kind of a recording, from the recording code in its file name: "INF"
// continuous, "EVT" event, "PRK" parking, "USR" user; None for any other.
namespace FileType {
enum : int { None = 0, Infinity = 1, Event = 2, Parking = 3, User = 4 };
}

// Bits of the recording list's kind filter; 15 shows every kind.  Rows of
// kind None have no bit and are hidden under every mask.
namespace FileTypeMask {
enum : int { Infinity = 1, Event = 2, Parking = 4, User = 8, All = 15 };
}
