#pragma once

// Process exit codes of the updater: the studio and support staff read the outcome from them
// as well as from the log.
enum class UpdateExit : int {
    Installed = 0,
    Other = 1,
    BadArguments = 2,
    DigestMismatch = 3,
    StudioStillRunning = 4,
    PackageRefused = 5,
    InstallRestored = 6,
    RestoreFailed = 7,
    CleanupFailed = 8,
    AnotherUpdater = 9,
};
