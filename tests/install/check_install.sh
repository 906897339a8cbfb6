#!/usr/bin/env bash
# Usage: check_install.sh BUILD_DIR EXPECT_GUI(0|1)
# Any error or warning of lintian, appstreamcli or desktop-file-validate fails the check.
set -euo pipefail
build="$1"
expect_gui="$2"
source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
app_id=org.example.quorvane

# The project's licence is the GPL version 3 text, word for word.
cmp -s "$source_dir/LICENSE" /usr/share/common-licenses/GPL-3 ||
  fail "LICENSE is not the text of the GNU GPL version 3"

root="$scratch/root"
DESTDIR="$root" cmake --install "$build" --prefix /usr >/dev/null

[ -x "$root/usr/bin/quorvane-cli" ] || fail "quorvane-cli not installed in bin/"
if [ "$expect_gui" = 1 ]; then
  [ -x "$root/usr/bin/quorvane" ] || fail "quorvane not installed in bin/"
  [ -f "$root/usr/share/man/man1/quorvane.1.gz" ] || fail "quorvane manual page missing"
  # Printing is a module loaded on the first print; the program itself does not bring the
  # printing support library into every start.
  [ -f "$root/usr/lib/quorvane/modules/quorvane-print.so" ] || fail "printing module not installed in lib/quorvane/modules/"
  if readelf -d "$root/usr/bin/quorvane" | grep -q 'NEEDED.*PrintSupport'; then
    fail "quorvane links the printing support library"
  fi
fi
[ -f "$root/usr/share/man/man1/quorvane-cli.1.gz" ] || fail "quorvane-cli manual page missing"
# Completion where each shell looks for it.
for completion in bash-completion/completions/quorvane-cli zsh/site-functions/_quorvane-cli \
                  fish/vendor_completions.d/quorvane-cli.fish; do
  [ -f "$root/usr/share/$completion" ] || fail "shell completion $completion not installed"
done
for page in "$root"/usr/share/man/man1/*; do
  case "$page" in *.1.gz) ;; *) fail "manual page $(basename "$page") is not a gzip-compressed .1" ;; esac
  warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' man --warnings -l -E UTF-8 "$page" 2>&1 >/dev/null || true)
  [ -z "$warnings" ] || fail "manual page $(basename "$page"): $warnings"
done

# The launcher entry and the software-centre metadata belong to the desktop program: their file
# names are the application id, and a validator's warning fails as an error does.
desktop="$root/usr/share/applications/$app_id.desktop"
metainfo="$root/usr/share/metainfo/$app_id.metainfo.xml"
if [ "$expect_gui" = 1 ]; then
  if [ -f "$desktop" ]; then
    if ! report=$(desktop-file-validate "$desktop" 2>&1) || echo "$report" | grep -qiE 'error|warning'; then
      fail "desktop-file-validate: $report"
    fi
    grep -q '^MimeType=application/x-quorvane;$' "$desktop" || fail "desktop file lacks the data file type"
    grep -q '^Categories=Office;Calendar;$' "$desktop" || fail "desktop file categories"
  else
    fail "no desktop file $app_id.desktop"
  fi
  if [ -f "$metainfo" ]; then
    for command in "validate --no-net $metainfo" "validate-tree --no-net $root"; do
      if ! report=$(appstreamcli $command 2>&1) || echo "$report" | grep -qE '^ *[EW]: '; then
        fail "appstreamcli $command: $report"
      fi
    done
    grep -q "<id>$app_id</id>" "$metainfo" || fail "metainfo id is not $app_id"
    grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
      fail "metainfo does not launch $app_id.desktop"
    for provided in '<binary>quorvane</binary>' '<binary>quorvane-cli</binary>' \
                    '<mediatype>application/x-quorvane</mediatype>' \
                    '<project_license>GPL-3.0-or-later</project_license>'; do
      grep -qF "$provided" "$metainfo" || fail "metainfo lacks $provided"
    done
    # The screenshot the repository keeps is the one the metadata describes.
    size=$(sed -n 's/.*<image type="source" width="\([0-9]*\)" height="\([0-9]*\)".*/\1 x \2/p' "$metainfo")
    shot="$source_dir/packaging/screenshots/main-window.png"
    file "$shot" | grep -q "PNG image data, ${size:-none}," ||
      fail "$shot is not a PNG of the metainfo's size (${size:-none})"
  else
    fail "no metainfo $app_id.metainfo.xml"
  fi
else
  [ ! -e "$desktop" ] || fail "launcher entry installed without the desktop program"
  [ ! -e "$metainfo" ] || fail "metainfo installed without the desktop program"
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
  # Debian's own checker: any error (E:) or warning (W:) fails; informational tags may stay.
  if command -v lintian >/dev/null; then
    # Exit status 1 means tags at the error level; anything above is lintian failing to run.
    status=0
    report=$(lintian "$deb" 2>&1) || status=$?
    tags=$(echo "$report" | grep -E '^[EW]: ' || true)
    if [ "$status" -gt 1 ]; then
      fail "lintian did not run (exit status $status): $report"
    elif [ -n "$tags" ]; then
      fail "lintian:"$'\n'"$tags"
    fi
  else
    fail "lintian is not installed"
  fi
  version=$(dpkg-deb -f "$deb" Version)
  unpacked="$scratch/unpacked"
  dpkg-deb -x "$deb" "$unpacked"
  # The release notes and the metadata describe the packaged version.
  zcat "$unpacked/usr/share/doc/quorvane/changelog.gz" >"$scratch/changelog" 2>/dev/null ||
    fail "no changelog.gz"
  noted=$(dpkg-parsechangelog -l "$scratch/changelog" -S Version 2>/dev/null || true)
  [ "$noted" = "$version" ] || fail "changelog is of version '$noted', the package of $version"
  if [ "$expect_gui" = 1 ]; then
    grep -q "<release version=\"$version\"" "$unpacked/usr/share/metainfo/$app_id.metainfo.xml" ||
      fail "metainfo has no release entry for $version"
  fi
  grep -q '^License: GPL-3+$' "$unpacked/usr/share/doc/quorvane/copyright" ||
    fail "copyright file does not name the GPL-3+"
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
