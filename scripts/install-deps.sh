#!/usr/bin/env bash
# Installs every Debian package the build, the tests, the benchmarks and the fuzzers need.
# Idempotent: when everything is already present it only asks dpkg and returns.
set -euo pipefail

PACKAGES=(
  cmake ninja-build ccache pkg-config g++ clang libclang-rt-14-dev lld
  libwxgtk3.2-dev wx3.2-headers libgtk-3-dev libglib2.0-dev libxtst-dev libxcb1-dev
  libcdio-dev libiso9660-dev libcdio-cdda-dev libcdio-paranoia-dev libmpg123-dev libchm-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xauth x11-utils fonts-liberation imagemagick poppler-utils ghostscript
  genisoimage xorriso lame sox locales libicu-dev libcurl4-openssl-dev python3
  zlib1g-dev libjpeg-dev libtag1-dev
  libcddb2-dev
  libdiscid-dev
  librsvg2-bin
  zip unzip libexpat1-dev
  xdotool openbox desktop-file-utils appstream shared-mime-info libglib2.0-bin
  # The other window managers the window tests run under; xfwm4 starts only with a session bus,
  # which dbus-run-session (dbus-daemon) gives it.
  fluxbox metacity xfwm4 dbus-daemon
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  SUDO=""
  if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi
  echo "install-deps: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# Tests fix their collation and number locales explicitly; make sure the ones they name exist.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf8$'; then
  SUDO=""
  if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi
  if [[ -f /etc/locale.gen ]]; then
    $SUDO sed -i -E 's/^# *(de_DE\.UTF-8 UTF-8)/\1/; s/^# *(en_US\.UTF-8 UTF-8)/\1/' /etc/locale.gen
    $SUDO locale-gen >/dev/null 2>&1 || true
  fi
fi
