#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages that are missing for what you name:
#   build    compile and run the programs (the default)
#   test     run every test and the CI checks (formatting, sanitizers, fuzzers)
#   package  build the .deb and check it
#   bench    the benchmarks and the comparison with find, grep and ripgrep
#   pictures redraw the icons and take the screenshots (scripts/render-icons.sh,
#            scripts/take-screenshots.sh)
# Quiet and quick when everything is present already. As root it installs;
# otherwise through sudo when this user may use it (without a password, or at
# a terminal as a member of the sudo group); else, and when sudo fails, it
# prints what is missing and the command that installs it, and fails.
#   scripts/install-deps.sh build test
set -euo pipefail

build=(
  git g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools qt6-translations-l10n
  libicu-dev libre2-dev shared-mime-info
)
test=(
  libgtest-dev libgmock-dev
  xvfb xauth fonts-dejavu-core
  clang libclang-rt-14-dev clang-format clang-tidy
  appstream desktop-file-utils shared-mime-info libglib2.0-bin man-db
  python3 dbus-daemon at-spi2-core python3-pyatspi xdotool
)
package=(dpkg-dev file fakeroot lintian)
bench=(libbenchmark-dev hyperfine ripgrep fd-find findutils grep time util-linux strace
  linux-source-6.1 bc xz-utils)
pictures=(librsvg2-bin xvfb xauth xdotool imagemagick)

[ $# -eq 0 ] && set -- build
wanted=()
for group in "$@"; do
  case $group in
    build) wanted+=("${build[@]}") ;;
    test) wanted+=("${test[@]}") ;;
    package) wanted+=("${package[@]}") ;;
    bench) wanted+=("${bench[@]}") ;;
    pictures) wanted+=("${pictures[@]}") ;;
    *) echo "install-deps.sh: unknown group '$group' (build, test, package, bench, pictures)" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

command="apt-get install --no-install-recommends ${missing[*]}"
tell_root() {
  echo "These packages are missing: ${missing[*]}" >&2
  echo "Install them as root with:" >&2
  echo "  apt-get update && $command" >&2
  exit 1
}

# Whether sudo can work for this user. "sudo -n true" answers without a
# prompt when no password is needed; a password is asked only at a terminal
# and only of a user whom Debian's sudoers lets in (the sudo group), so that
# nobody is asked for a password that cannot help.
may_use_sudo() {
  command -v sudo >/dev/null || return 1
  sudo -n true 2>/dev/null && return 0
  [ -t 0 ] && id -nG | tr ' ' '\n' | grep -qxE 'sudo|admin|wheel'
}

sudo=()
if [ "$(id -u)" -ne 0 ]; then
  may_use_sudo || tell_root
  sudo=(sudo)
  echo "Installing with sudo: ${missing[*]}"
else
  echo "Installing: ${missing[*]}"
fi
export DEBIAN_FRONTEND=noninteractive
if ! "${sudo[@]}" apt-get update -qq ||
  ! "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null; then
  [ ${#sudo[@]} -gt 0 ] && tell_root
  exit 1
fi
