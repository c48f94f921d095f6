#pragma once

// The program's identity towards the system.  The launcher sets the same
// three names and opens the same store, so both programs share the settings
// store, the application-data folder and the log file.
namespace ProgramIdentity {

constexpr char kApplicationName[] = "NEVKO DASHCAM VIEWER";
constexpr char kOrganizationName[] = "com.dorvu.orvilo3.trelvis";
constexpr char kOrganizationDomain[] = "com.dorvu.orvilo3.trelvis";

// Organisation and application of the per-user settings store.
constexpr char kStoreOrganization[] = "dorvu";
constexpr char kStoreApplication[] = "trelvis";

constexpr char kProgramVersion[] = "1.0.8";

}  // namespace ProgramIdentity
