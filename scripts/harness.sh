# Test harness: a private desktop session for the tests. Source it, then call
# harness_start; harness_stop runs on exit. Starts, each in a scratch folder:
#   Xvfb (DISPLAY), a D-Bus session bus, gnome-keyring with an unlocked login
#   keyring (for libsecret), PulseAudio with a null sink and a pipe source.
# Nothing outside the scratch folder is touched. It also sets
# ZO_REQUIRE_SERVICES=1: a C++ test that finds one of these services missing
# then fails instead of skipping (tests/support/service_missing.hpp).

harness_pids=()

harness_start() {
  HARNESS_DIR=$(mktemp -d /tmp/zentrova-harness.XXXXXX)
  export HARNESS_DIR
  export HOME="$HARNESS_DIR/home"
  export XDG_RUNTIME_DIR="$HARNESS_DIR/run"
  export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share" XDG_CACHE_HOME="$HOME/.cache"
  mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
  chmod 700 "$XDG_RUNTIME_DIR"

  # X server on a free display number that the server picks itself and writes when it is ready
  # (harnesses started side by side cannot pick the same one).
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$HARNESS_DIR/display" >"$HARNESS_DIR/xvfb.log" 2>&1 &
  harness_pids+=($!)
  local n=""
  for _ in $(seq 100); do n=$(head -n 1 "$HARNESS_DIR/display" 2>/dev/null); [[ -n $n ]] && break; sleep 0.1; done
  export DISPLAY=":$n"

  # Session bus.
  local bus
  bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1 --nopidfile)
  export DBUS_SESSION_BUS_ADDRESS=$(echo "$bus" | head -n 1)
  harness_pids+=($(echo "$bus" | sed -n 2p))

  # Keyring: a fresh login keyring unlocked with a throw-away password.
  local kr
  kr=$(echo -n "harness" | gnome-keyring-daemon --unlock --components=secrets --daemonize 2>/dev/null || true)
  [[ -n "$kr" ]] && eval "$(echo "$kr" | sed 's/^/export /')"
  [[ -n "${GNOME_KEYRING_PID:-}" ]] && harness_pids+=("$GNOME_KEYRING_PID")

  # Sound server: a null sink, and a pipe source that tests feed through a FIFO.
  if command -v pulseaudio >/dev/null; then
    pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit \
      -L module-native-protocol-unix -L module-null-sink \
      -L "module-pipe-source source_name=pipe file=$XDG_RUNTIME_DIR/pipe format=float32le rate=48000 channels=1" \
      >"$HARNESS_DIR/pulse.log" 2>&1 &
    harness_pids+=($!)
    for _ in $(seq 50); do [[ -S $XDG_RUNTIME_DIR/pulse/native ]] && break; sleep 0.1; done
  fi
  export ZO_REQUIRE_SERVICES=1
  trap harness_stop EXIT
}

harness_stop() {
  local pid
  for pid in "${harness_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${harness_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  harness_pids=()
  [[ -n "${HARNESS_DIR:-}" && -z "${KEEP_HARNESS:-}" ]] && rm -rf "$HARNESS_DIR"
  return 0
}
