#!/usr/bin/env bash
# Makes the Debian package (cpack in the build folder), installs it with apt on a fresh Debian 12
# that debootstrap makes from Debian's archive in a scratch folder, and there starts the game with
# its menu entry's command: headless through a run, and in a window when $DISPLAY is given
# (screenshot in BUILD_DIR/package-window.png). Needs root (debootstrap, chroot) and the archive.
# FLAPCLIMB_DEBIAN_BASE names a pristine debootstrap folder to copy instead of making one.
# Usage: tools/check-package.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build"}
[ "$(id -u)" -eq 0 ] || { echo "check-package: debootstrap and chroot need root" >&2; exit 1; }
missing=()
for t in debootstrap:debootstrap dpkg-shlibdeps:dpkg-dev; do command -v "${t%%:*}" >/dev/null || missing+=("${t#*:}"); done
[ ${#missing[@]} -eq 0 ] || DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
[ -x "$build/flapclimb" ] || bash "$root/tools/build.sh" "$build"
rm -f "$build"/flapclimb_*.deb
(cd "$build" && cpack >/dev/null)
deb=$(ls "$build"/flapclimb_*.deb)

system=$(mktemp -d)
chmod 755 "$system"  # apt downloads as its own user
cleanup() {
  for m in proc tmp/.X11-unix; do mountpoint -q "$system/$m" && umount "$system/$m"; done
  rm -rf "$system"
}
trap cleanup EXIT
if [ -n "${FLAPCLIMB_DEBIAN_BASE:-}" ]; then
  cp -a "$FLAPCLIMB_DEBIAN_BASE/." "$system/"
else
  debootstrap --variant=minbase bookworm "$system" http://deb.debian.org/debian >/dev/null
fi
cp "$deb" "$system/tmp/"
mount -t proc proc "$system/proc"
in_system() { chroot "$system" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root "$@"; }
in_system apt-get update -qq
in_system env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "/tmp/$(basename "$deb")" >/dev/null
command=$(sed -n 's/^Exec=//p' "$system/usr/share/applications/com.flapclimb.FlapClimb.desktop")
echo "check-package: installed $(basename "$deb"); the menu entry runs \"$command\""

cat >"$system/tmp/play.txt" <<'PLAY'
{"cmd":"advance","seconds":2.1}
{"cmd":"click","path":"Canvas/MainMenu/Play"}
{"cmd":"advance","seconds":1}
{"cmd":"static","name":"GameManager.Enable"}
{"cmd":"quit"}
PLAY
replies=$(in_system sh -c "cd /tmp && $command --headless --automation --seed 1 < /tmp/play.txt")
grep -q '"value":true' <<<"$replies" || { echo "check-package: the installed game did not play a run: $replies" >&2; exit 1; }
echo "check-package: the installed game played a run headless"

if [ -n "${DISPLAY:-}" ] && [ -d /tmp/.X11-unix ]; then
  mkdir -p "$system/tmp/.X11-unix"
  mount --bind /tmp/.X11-unix "$system/tmp/.X11-unix"
  in_system env DISPLAY="$DISPLAY" SDL_AUDIODRIVER=dummy sh -c "$command --frames 240 --screenshot /tmp/window.png"
  cp "$system/tmp/window.png" "$build/package-window.png"
  echo "check-package: the installed game opened its window ($build/package-window.png)"
fi
