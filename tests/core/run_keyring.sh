#!/bin/sh
# Runs a test on a private session bus with an unlocked gnome-keyring-daemon as its Secret
# Service. Its keyrings live in a temporary home; without the daemon the test skips itself.
set -u
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_DATA_HOME="$home/.local/share" XDG_CONFIG_HOME="$home/.config" \
    XDG_RUNTIME_DIR="$home/run"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 0700 "$XDG_RUNTIME_DIR"
if ! command -v dbus-run-session >/dev/null || ! command -v gnome-keyring-daemon >/dev/null \
    || ! command -v dbus-send >/dev/null; then
    exec "$@"
fi
# The daemon runs in the foreground, as our child, and is ended with the test. Left to fork
# away, it outlived a test that ended at once (before it watched the bus), holding every
# descriptor it inherited: the sanitizer run's port lock among them, which then blocked
# every later run on the machine.
exec dbus-run-session -- sh -c '
    printf "keyring-test" | gnome-keyring-daemon --foreground --unlock --components=secrets \
        >/dev/null 2>&1 &
    daemon=$!
    # Serving once it owns the Secret Service name (within ten seconds).
    i=0
    while [ "$i" -lt 100 ] && ! dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
        org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null \
        | grep -q "boolean true"; do
        sleep 0.1
        i=$((i + 1))
    done
    "$@"
    rc=$?
    kill "$daemon" 2>/dev/null
    wait "$daemon" 2>/dev/null
    exit "$rc"' sh "$@"
