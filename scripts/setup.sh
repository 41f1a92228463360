#!/bin/sh
# Installs the Debian 12 packages the program needs to build, run and test.
# Only what is missing is installed; a machine that has everything is left alone.
set -e
PKGS="g++ cmake make pkgconf qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libgl-dev
libicu-dev libarchive-dev fonts-ipafont fonts-ipafont-mincho fonts-ipafont-gothic
lhasa poppler-utils xvfb xauth"
missing=""
for p in $PKGS; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed"; then
        missing="$missing $p"
    fi
done
[ -z "$missing" ] && exit 0
echo "installing:$missing"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing
