#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when some are missing.
# Sourced by run.sh and test.sh.
set -euo pipefail

QUORVANE_PACKAGES=(
  build-essential cmake pkg-config git python3
  qt6-base-dev qt6-base-dev-tools libgl1-mesa-dev
  libgtest-dev libgmock-dev libbenchmark-dev libical-dev nlohmann-json3-dev libicu-dev
  clang libclang-rt-14-dev clang-format clang-tidy
  xvfb xauth xdotool libx11-dev fonts-dejavu-core time
  dbus poppler-utils desktop-file-utils libglib2.0-bin shared-mime-info dpkg-dev file man-db lintian appstream
  libcurl4-openssl-dev libexpat1-dev libsecret-1-dev radicale python3-caldav
  python3-recurring-ical-events python3-icalendar
  at-spi2-core python3-pyatspi gir1.2-atspi-2.0
  gettext qt6-translations-l10n
)

quorvane_install_deps() {
  local missing=()
  for package in "${QUORVANE_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
      missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing Debian packages: ${missing[*]}" >&2
    echo "Install them (as root: apt-get install -y ${missing[*]}) and run this again." >&2
    return 1
  fi
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${missing[@]}" >/dev/null
}
