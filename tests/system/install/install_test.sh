#!/usr/bin/env bash
# The installed tree and the Debian package.
#
#   install_test.sh tree BUILD_DIR SOURCE_DIR DDE_SERVER
#       (under tests/system/with-desktop) installs into a scratch prefix, moves the prefix
#       elsewhere, and runs a DDE conversation and a PLAY through the installed modules.
#   install_test.sh package BUILD_DIR SOURCE_DIR
#       makes the package with cpack, checks it with lintian, lists it, unpacks it into a
#       scratch root and runs vlt --version and man -l on every manual page.
set -uo pipefail

what=$1 build=$2 source=$3
work=$(mktemp -d "${TMPDIR:-/tmp}/brenvik-install.XXXXXX")
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAIL (install $what): $*" >&2
    exit 1
}

# The files every installed tree holds, below its prefix.
expected=(
    bin/veltra bin/vlt bin/vlrun
    lib/brenvik/modules/libbrenvik_dde_module.so lib/brenvik/modules/libbrenvik_sound_module.so
    lib/brenvik/modules/libbrenvik_collation_module.so lib/brenvik/modules/libbrenvik_dialog_module.so
    lib/brenvik/modules/libbrenvik_desktop_module.so lib/brenvik/modules/libbrenvik_key_store_module.so
    lib/brenvik/modules/libbrenvik_gnome_module.so
    share/gnome-shell/extensions/windows@brenvik.org/metadata.json
    share/gnome-shell/extensions/windows@brenvik.org/extension.js
    share/brenvik/docs/README.md share/brenvik/docs/make-exe.md
    share/applications/brenvik.desktop share/applications/brenvik-script.desktop
    share/applications/brenvik-vlt.desktop
    share/mime/packages/brenvik.xml share/metainfo/org.brenvik.Brenvik.metainfo.xml
    share/org.kde.syntax-highlighting/syntax/brenvik.xml
    share/icons/hicolor/16x16/apps/brenvik.png share/icons/hicolor/32x32/apps/brenvik.png
    share/icons/hicolor/48x48/apps/brenvik.png share/icons/hicolor/64x64/apps/brenvik.png
    share/icons/hicolor/128x128/apps/brenvik.png share/icons/hicolor/scalable/apps/brenvik.svg
    share/man/man1/vlt.1.gz share/man/man1/veltra.1.gz share/man/man1/vlrun.1.gz
    share/man/man7/brenvik.7.gz
    share/doc/brenvik/copyright share/doc/brenvik/changelog.gz
)
pages=(man1/vlt.1.gz man1/veltra.1.gz man1/vlrun.1.gz man7/brenvik.7.gz)

case "$what" in
tree)
    server=$4
    cmake --install "$build" --prefix "$work/first" >"$work/install.log" 2>&1 ||
        { cat "$work/install.log" >&2; fail "cmake --install failed"; }
    # Moved after installing: nothing may depend on where it was installed or built.
    mv "$work/first" "$work/moved"
    prefix=$work/moved
    for f in "${expected[@]}"; do [ -f "$prefix/$f" ] || fail "not installed: $f"; done
    [ -x "$prefix/bin/vlrun" ] || fail "vlrun is not executable"
    desktop-file-validate "$prefix"/share/applications/*.desktop || fail "a desktop entry is invalid"
    # KWin's fake input for the programs, asked for by entries that name them by their paths.
    for entry in brenvik:veltra brenvik-vlt:vlt; do
        file=$prefix/share/applications/${entry%%:*}.desktop
        grep -q "^Exec=$work/first/bin/${entry#*:}\( \|$\)" "$file" || fail "$file: $(grep ^Exec "$file")"
        grep -qx 'X-KDE-Wayland-Interfaces=org_kde_kwin_fake_input' "$file" || fail "$file asks KWin for nothing"
    done
    appstreamcli validate --no-net "$prefix/share/metainfo/org.brenvik.Brenvik.metainfo.xml" \
        >"$work/appstream.log" 2>&1 || { cat "$work/appstream.log" >&2; fail "metainfo invalid"; }

    # A DDE conversation through the installed vlt and its module.
    bash "$source/tests/system/dde/dde-test" conversation "$prefix/bin/vlt" "$server" \
        "$source/tests/system/dde" || fail "the DDE conversation failed"
    # PLAY loads the sound module from the installed tree.
    printf 'PLAY bell\nINFO played [@OK()]\n' >"$work/play.vlt"
    LD_DEBUG=files "$prefix/bin/vlt" "$work/play.vlt" >"$work/play.out" 2>"$work/play.err"
    grep -q "file=$prefix/bin/../lib/brenvik/modules/libbrenvik_sound_module.so" "$work/play.err" ||
        fail "PLAY did not load the installed sound module: $(grep -i 'sound' "$work/play.err")"
    grep -q '^played ' "$work/play.out" || fail "the script did not go on after PLAY"
    grep -q "$build" "$work/play.err" && fail "the installed vlt loaded something from the build tree"
    ;;
package)
    cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
        { cat "$work/cpack.log" >&2; fail "cpack failed"; }
    deb=$(ls "$work"/out/brenvik_*.deb) || fail "no package made"
    dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./usr/||' >"$work/contents"
    for f in "${expected[@]}"; do
        grep -qxF "$f" "$work/contents" || fail "the package does not hold usr/$f"
    done
    dpkg-deb -f "$deb" Depends | grep -q 'libqt6widgets6' || fail "no computed dependencies"
    recommends=$(dpkg-deb -f "$deb" Recommends)
    for p in xdg-utils sound-theme-freedesktop; do
        grep -qw "$p" <<<"$recommends" || fail "the package does not recommend $p: $recommends"
    done
    lintian --pedantic -I --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1
    if grep -E '^[EW]: ' "$work/lintian.log"; then fail "lintian reports errors or warnings"; fi
    if grep -E ' hardening-' "$work/lintian.log"; then fail "lintian: built without hardening"; fi
    if grep -E ' copyright' "$work/lintian.log"; then fail "lintian: the copyright file"; fi
    dpkg -x "$deb" "$work/root"
    # The entries that ask KWin for its fake input name the installed programs.
    grep -qx 'Exec=/usr/bin/vlt %f' "$work/root/usr/share/applications/brenvik-vlt.desktop" ||
        fail "brenvik-vlt.desktop does not name /usr/bin/vlt"
    grep -qx 'Exec=/usr/bin/veltra' "$work/root/usr/share/applications/brenvik.desktop" ||
        fail "brenvik.desktop does not name /usr/bin/veltra"
    # Hardened as Debian builds its packages: bound at start, read-only relocations, checked
    # string functions in the programs (lintian's own checks above cover the modules too).
    for p in vlt veltra vlrun; do
        elf=$(readelf -d -l --dyn-syms -W "$work/root/usr/bin/$p")
        grep -q 'BIND_NOW' <<<"$elf" || fail "$p: not bound at start"
        grep -q 'GNU_RELRO' <<<"$elf" || fail "$p: no read-only relocations"
        grep -qE '__[a-z]+_chk@' <<<"$elf" || fail "$p: no checked string functions"
    done
    # The licence: MIT, in the machine-readable copyright file and the metadata.
    copyright=$work/root/usr/share/doc/brenvik/copyright
    head -n1 "$copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
        fail "the copyright file is not machine-readable"
    grep -qx 'Copyright: 2026 The Brenvik developers' "$copyright" || fail "no copyright line"
    [ "$(grep -c '^License: MIT$' "$copyright")" -eq 2 ] || fail "the copyright file grants no MIT licence"
    grep -q '<project_license>MIT</project_license>' \
        "$work/root/usr/share/metainfo/org.brenvik.Brenvik.metainfo.xml" || fail "metainfo: not MIT"
    grep -q 'Copyright (c) 2026 The Brenvik developers' "$source/LICENSE" || fail "no LICENSE"
    "$work/root/usr/bin/vlt" --version | grep -q '^vlt' || fail "vlt --version"
    for p in "${pages[@]}"; do
        out=$(MANWIDTH=80 man -l "$work/root/usr/share/man/$p" 2>"$work/man.err") ||
            fail "man -l $p"
        [ -n "$out" ] && [ ! -s "$work/man.err" ] || fail "man -l $p: $(cat "$work/man.err")"
    done
    ;;
*)
    fail "no such case"
    ;;
esac
echo "ok (install $what)"
