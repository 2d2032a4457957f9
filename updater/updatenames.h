#pragma once

// Names shared by the studio, the updater and the crash reporter. The studio's update
// hand-over and crash handler take the program names from here, so the three agree.
namespace VXUpdateNames {

// File name of the studio program in the install folder; also the process the updater ends.
inline constexpr char kStudioProgram[] = "Quorbix";
// Root folder inside an update package, and the data-folder word.
inline constexpr char kProductWord[] = "Quorbix";
// The updater, relative to the studio's program folder.
inline constexpr char kUpdaterProgram[] = "update/Update";
// Crash-report window, beside the studio program.
inline constexpr char kCrashReporterProgram[] = "VXQuorbixCrashReporter";
// The only accepted package suffix, compared ignoring case.
inline constexpr char kPackageSuffix[] = "zip";

// Seed of the single-instance keys: every updater build that must exclude the others
// uses the same text.
inline constexpr char kGuardSeed[] = "8pY3HumCdHsCtjv+FnUdgJuuOrlkZjc3I/Js";
inline constexpr char kSharedMemSuffix[] = "_sharedMemKey";
inline constexpr char kMemLockSuffix[] = "_memLockKey";

} // namespace VXUpdateNames
