#pragma once

// Outcomes of an update run. The updater ends with exit code 0 whatever happened (the studio
// starts it detached and reads nothing back); the outcome is the last line of its log.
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
    RestartFailed = 10,
};

// The outcome as the log names it.
inline const char *updateOutcomeName(UpdateExit outcome)
{
    switch (outcome) {
    case UpdateExit::Installed: return "installed";
    case UpdateExit::Other: return "not installed";
    case UpdateExit::BadArguments: return "no package given";
    case UpdateExit::DigestMismatch: return "package digest refused";
    case UpdateExit::StudioStillRunning: return "studio still running";
    case UpdateExit::PackageRefused: return "package refused";
    case UpdateExit::InstallRestored: return "install failed, folder restored";
    case UpdateExit::RestoreFailed: return "install failed, restore incomplete";
    case UpdateExit::CleanupFailed: return "installed, clean-up incomplete";
    case UpdateExit::AnotherUpdater: return "another updater runs";
    case UpdateExit::RestartFailed: return "installed, studio not restarted";
    }
    return "unknown";
}
