#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages needed to build, run and test tombola, when any is missing.
set -euo pipefail

packages=(
  # build (pkg-config: Qt's CMake files look for xkbcommon with it; libxcb1-dev:
  # the start-up window's task bar state on X11)
  cmake g++ make pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-translations-l10n
  libgl-dev libxcb1-dev libcups2-dev
  # the board's voice: Qt Speech through speech-dispatcher and an Italian
  # espeak-ng voice (Qt's TextToSpeech CMake package needs the declarative set)
  qt6-speech-dev qt6-speech-speechd-plugin qt6-declarative-dev
  speech-dispatcher speech-dispatcher-espeak-ng espeak-ng
  # the players' phones: the page's server (Qt HttpServer, Qt WebSockets) and
  # the address's QR code; their end-to-end test in headless Chromium through
  # Selenium, the QR code read back from a screenshot
  qt6-httpserver-dev qt6-websockets-dev libqrencode-dev
  chromium chromium-driver python3-selenium zbar-tools
  # the picture tool (tools/draw-pictures), which also draws the scalable icon
  qt6-svg-dev
  # tests, the sanitizer and fuzz builds, and the style check
  libgtest-dev libgmock-dev clang libclang-rt-14-dev clang-format clang-tidy shellcheck
  # fonts the windows ask for, through metric-compatible substitutes
  fonts-liberation2 fonts-dejavu-core fonts-comic-neue fontconfig
  # printing and PDF checks; zlib for the print benchmark's limit writer; an IPP
  # Everywhere printer simulator (ippeveprinter, ipptool) and the D-Bus daemon it
  # needs for a bus of its own
  cups cups-client poppler-utils zlib1g-dev cups-ipp-utils dbus-daemon
  # end-to-end tests, some under a real window manager
  xvfb xdotool imagemagick x11-utils python3 openbox
  # what a screen reader finds: AT-SPI on a session bus of the test's own
  python3-pyatspi at-spi2-core dbus-bin dbus-daemon
  # checks of the installed desktop entry
  desktop-file-utils
  # the Debian source package, its build, and the checks a distribution
  # makes of it
  dpkg-dev debhelper lintian appstream man-db groff-base
  # the Qt-free core cross-built for Windows, its tests run under Wine
  g++-mingw-w64-x86-64-posix googletest wine64
  # Qt for Windows built from Debian's qt6-base source (tools/windows-kit.sh),
  # the whole program cross-built, its installer and portable zip, and the
  # PostScript pages Wine prints read back
  ninja-build dpkg-dev xz-utils patch nsis zip unzip ghostscript
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
