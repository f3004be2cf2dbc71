#!/usr/bin/env bash
# Installs the Debian packages the project needs, only those missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  clang clang-format clang-tidy libclang-rt-14-dev
  libsdl2-dev libsdl2-ttf-dev libfontconfig-dev
  libpng-dev libjpeg62-turbo-dev libsqlite3-dev libpugixml-dev
  nlohmann-json3-dev libcurl4-openssl-dev libzstd-dev liblz4-dev zlib1g-dev
  libcairo2-dev
  libglib2.0-dev dbus-daemon dbus-bin
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libopencv-imgproc-dev
  fonts-comic-neue fonts-quicksand fonts-lobster fonts-dejavu-core
  fonts-wqy-zenhei fonts-material-design-icons-iconfont
  xvfb xdotool x11-utils imagemagick xauth sqlite3
  desktop-file-utils appstream dpkg-dev poppler-utils
  xdg-utils gettext
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then SUDO="sudo"; else
    echo "Missing packages (${missing[*]}) and no root or sudo to install them." >&2
    exit 1
  fi
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
