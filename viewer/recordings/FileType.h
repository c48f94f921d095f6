#pragma once

// Kind of a recording, from the recording code in its file name.
namespace FileType {
enum : int { None = 0, Infinity = 1, Event = 2, Parking = 3, User = 4 };
}

// Bits of the recording list's kind filter; 15 shows every kind.
namespace FileTypeMask {
enum : int { Infinity = 1, Event = 2, Parking = 4, User = 8, All = 15 };
}
