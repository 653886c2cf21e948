#!/usr/bin/env bash
# Installs the build into a temporary prefix and runs the installed prm-cli from there with
# nothing but the installed files to find; validates the menu entry, the AppStream metainfo and
# the manual page; builds the Debian package and checks that it holds what the installation
# holds and names the Qt and font packages it needs.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=$(realpath "${PRM_BUILD_DIR:-build}")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
cmake --install "$BUILD_DIR" --prefix "$prefix" >/dev/null

fail() { echo "check-install: $*" >&2; exit 1; }

for file in bin/prm bin/prm-cli lib/prm/prmpdf.so share/prm/prm.ini share/prm/prm.hlp share/applications/prm.desktop \
    share/man/man1/prm-cli.1 share/icons/hicolor/scalable/apps/prm.svg \
    share/icons/hicolor/{16x16,22x22,24x24,32x32,48x48,64x64,128x128,256x256}/apps/prm.png; do
  [ -s "$prefix/$file" ] || fail "$file is not installed"
done
metainfo=("$prefix"/share/metainfo/*.metainfo.xml)
[ -s "${metainfo[0]}" ] || fail "no AppStream metainfo is installed"

# An empty user's folder and a working directory of its own: the installed default must be
# found relative to the installed binary, from PATH.
mkdir -p "$work/config" "$work/home" "$work/run"
(
  cd "$work/run"
  export XDG_CONFIG_HOME=$work/config HOME=$work/home PATH=$prefix/bin:$PATH
  prm-cli --version
  prm-cli check
  prm-cli calc --nmax 125000 --m 10,50,10,25 --principle 1 --device 1 --chipset 3 >"$work/calc.txt"
  tail -n 1 "$work/calc.txt"
  # The PDF plugin found from the installed prm-cli, and Qt quiet about it.
  prm-cli calc --nmax 125000 --m 10,50,10,25 --principle 1 --device 1 --chipset 3 --output "$work/r.pdf" \
    2>"$work/pdf.err"
  [ ! -s "$work/pdf.err" ] || fail "prm-cli wrote a PDF with words on stderr: $(cat "$work/pdf.err")"
  [ "$(head -c 4 "$work/r.pdf")" = "%PDF" ] || fail "the installed prm-cli wrote no PDF"
)

desktop-file-validate "$prefix/share/applications/prm.desktop"
appstreamcli validate --no-net "${metainfo[0]}"
manual_warnings=$(groff -K utf8 -man -Tutf8 -z -ww "$prefix/share/man/man1/prm-cli.1" 2>&1)
[ -z "$manual_warnings" ] || fail "the manual page: $manual_warnings"

rm -f "$BUILD_DIR"/prm_*.deb
(cd "$BUILD_DIR" && cpack -G DEB >/dev/null)
deb=("$BUILD_DIR"/prm_*.deb)
[ -s "${deb[0]}" ] || fail "cpack made no package"
# The package holds the installation's files, under /usr.
diff <(cd "$prefix" && find . -type f | sed 's|^\./|./usr/|' | sort) \
     <(dpkg-deb -c "${deb[0]}" | awk '$1 !~ /^d/ {print $6}' | sort) ||
  fail "the package and the installation differ"
depends=$(dpkg-deb -f "${deb[0]}" Depends)
for needed in libqt6widgets6 libqt6gui6 libqt6core6 qt6-qpa-plugins fonts-liberation2 fonts-dejavu-core; do
  [[ ", $depends," == *", $needed"[\ ,]* ]] || fail "the package does not depend on $needed: $depends"
done
echo "check-install: $(basename "${deb[0]}") and the installed tree are in order"
