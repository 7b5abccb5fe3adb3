#!/usr/bin/env bash
# Installs the Debian 12 packages the desk, its tests and its tools need.
# Idempotent: packages already installed are skipped, and nothing runs
# when everything is present.
set -euo pipefail

PACKAGES=(
  # build
  cmake ninja-build ccache g++ pkg-config clang-format
  # Qt 6.4 and friends
  qt6-base-dev qt6-base-dev-tools qt6-declarative-dev qt6-declarative-dev-tools
  qt6-tools-dev qt6-svg-dev qt6-websockets-dev qt6-multimedia-dev
  qt6-httpserver-dev qt6-webengine-dev qt6-l10n-tools
  # Qt's own texts (file dialogs, standard buttons) in Brazilian Portuguese
  qt6-translations-l10n
  qcoro-qt6-dev qtkeychain-qt6-dev libcups2-dev libgl-dev
  libqt6sql6-sqlite libqt6svg6 qt6-qpa-plugins qt6-wayland
  qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-layouts
  qml6-module-qtquick-templates qml6-module-qtquick-window qml6-module-qtqml-workerscript
  qml6-module-qtquick-dialogs qml6-module-qtqml qml6-module-qtmultimedia
  qml6-module-qtwebengine qml6-module-qtquick-shapes qml6-module-qt-labs-platform
  qml6-module-qtqml-models qml6-module-qttest qml6-module-qt5compat-graphicaleffects
  # the file pickers (product and option photos) are drawn by Qt Quick Dialogs,
  # whose file list needs the folder model: without it the picker crashes
  qml6-module-qt-labs-folderlistmodel
  # the notification sound: Qt's media player needs GStreamer's base elements
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  # fonts and assets
  fonts-inter
  # tests: keyring, virtual display, pdf tools, benchmarks
  dbus dbus-x11 gnome-keyring libsecret-tools xvfb xauth poppler-utils
  # the accessibility test reads the desk over AT-SPI, types with xdotool
  # and takes its screenshots with ImageMagick's import
  at-spi2-core python3-pyatspi xdotool imagemagick
  # the window class check of the launch test (xprop)
  x11-utils
  # desktop integration: URL scheme registration
  xdg-utils desktop-file-utils
  # packages (make package): the .deb's dependencies (dpkg-shlibdeps, and
  # file, which CPack asks which files are programs), the metainfo check;
  # crash reports name the desk's functions with addr2line
  dpkg-dev file appstream binutils
  libbenchmark-dev
  # printing: a private CUPS scheduler in the tests, a PDF printer to try the
  # desk with, and the HTML renderer the ticket benchmark compares with
  cups-daemon cups-client cups-bsd printer-driver-cups-pdf weasyprint
  # fuzzing (make fuzz): clang with its libFuzzer and sanitizer runtimes
  clang libclang-rt-14-dev
  # reference backend
  libsodium-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Instalando pacotes: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
