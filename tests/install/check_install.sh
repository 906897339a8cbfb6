#!/usr/bin/env bash
# Usage: check_install.sh BUILD_DIR EXPECT_GUI(0|1)
set -euo pipefail
build="$1"
expect_gui="$2"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

root="$scratch/root"
DESTDIR="$root" cmake --install "$build" --prefix /usr >/dev/null

[ -x "$root/usr/bin/quorvane-cli" ] || fail "quorvane-cli not installed in bin/"
if [ "$expect_gui" = 1 ]; then
  [ -x "$root/usr/bin/quorvane" ] || fail "quorvane not installed in bin/"
  [ -f "$root/usr/share/man/man1/quorvane.1" ] || fail "quorvane manual page missing"
fi
[ -f "$root/usr/share/man/man1/quorvane-cli.1" ] || fail "quorvane-cli manual page missing"
for page in "$root"/usr/share/man/man1/*.1; do
  warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' man --warnings -l -E UTF-8 "$page" 2>&1 >/dev/null || true)
  [ -z "$warnings" ] || fail "manual page $(basename "$page"): $warnings"
done

desktop="$root/usr/share/applications/quorvane.desktop"
if [ -f "$desktop" ]; then
  desktop-file-validate "$desktop" || fail "desktop file does not validate"
  grep -q '^MimeType=application/x-quorvane;$' "$desktop" || fail "desktop file lacks the data file type"
  grep -q '^Categories=Office;Calendar;$' "$desktop" || fail "desktop file categories"
else
  fail "no desktop file"
fi

mime="$root/usr/share/mime"
[ -f "$mime/packages/quorvane.xml" ] || fail "no shared-mime-info type"
update-mime-database "$mime" >/dev/null 2>&1 || fail "shared-mime-info type does not parse"
grep -q 'application/x-quorvane' "$mime/globs2" 2>/dev/null && grep -q '\*\.qrv' "$mime/globs2" ||
  fail "*.qrv is not mapped to application/x-quorvane"

icons="$root/usr/share/icons/hicolor"
[ -f "$icons/scalable/apps/quorvane.svg" ] || fail "no scalable icon"
for size in 16 24 32 48 64 128 256; do
  png="$icons/${size}x${size}/apps/quorvane.png"
  if [ -f "$png" ]; then
    file "$png" | grep -q "PNG image data, $size x $size" || fail "$png is not ${size}x${size}"
  else
    fail "missing icon $png"
  fi
done

# The Debian package.
(cd "$build" && cpack -G DEB -B "$scratch/pkg" >/dev/null) || fail "cpack failed"
deb=$(ls "$scratch"/pkg/*.deb 2>/dev/null | head -n 1)
if [ -n "$deb" ]; then
  depends=$(dpkg-deb -f "$deb" Depends)
  echo "package depends: $depends"
  echo "$depends" | grep -q 'libc6' || fail "package does not depend on libc6"
  if [ "$expect_gui" = 1 ]; then
    echo "$depends" | grep -q 'libqt6widgets6' || fail "package does not depend on the Qt 6 runtime"
  fi
  unpacked="$scratch/unpacked"
  dpkg-deb -x "$deb" "$unpacked"
  help=$("$unpacked/usr/bin/quorvane-cli" --help) || fail "installed quorvane-cli --help failed"
  echo "$help" | grep -q '^Usage: quorvane-cli' || fail "installed quorvane-cli --help says no usage"
else
  fail "no .deb was built"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "install and package checks passed"
