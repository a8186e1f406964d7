#!/usr/bin/env bash
# Installs the Debian packages the build needs, once, naming each as it goes. Quiet when all are
# present.
set -euo pipefail

PACKAGES=(
  cmake g++ make pkg-config clang-format
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libbullet-dev libopenal-dev libsndfile1-dev
  nlohmann-json3-dev libfmt-dev libstb-dev libepoxy-dev
  libegl-dev libgl-dev libopengl-dev libgl1-mesa-dri libsqlite3-dev libgsl-dev
  libavcodec-dev libavformat-dev libswscale-dev
  clang-14 libclang-rt-14-dev jq strace sqlite3
  fonts-wqy-microhei xvfb xauth
)

missing=()
for package in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

install_line="apt-get install -y --no-install-recommends ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages. Run as root:"
  echo "  apt-get update && $install_line"
  exit 1
fi
echo "deps.sh: installing ${#missing[@]} packages: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
echo "deps.sh: updating the package lists"
apt-get update -qq >/dev/null
# apt's own lines, one per package fetched, unpacked and set up, so a long install shows it moves.
$install_line -o Dpkg::Use-Pty=0 2>&1 | sed -u -n -e 's/^Get:[0-9]* [^ ]* [^ ]* [^ ]* \([^ ]*\) .*/deps.sh: fetching \1/p' \
  -e 's/^Unpacking \([^ ]*\) .*/deps.sh: unpacking \1/p' -e 's/^Setting up \([^ ]*\) .*/deps.sh: setting up \1/p' \
  -e '/^E: /p'
echo "deps.sh: done"
