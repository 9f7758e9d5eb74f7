#!/usr/bin/env bash
# The game as a player gets it: installed into a prefix that is then moved (mode "prefix"), or
# packaged as a .deb that is unpacked with dpkg -x (mode "deb"). Either way the programs start
# from another working folder, find their content by themselves and win level 1; the desktop
# entry and the metainfo pass their validators, and the files a desktop needs are in place.
# Usage: InstallTest.sh prefix|deb BUILD_DIR SOURCE_DIR VERSION SANITIZED(0|1)
set -euo pipefail
mode=$1 build=$2 source=$3 version=$4 sanitized=$5

work=$(mktemp -d "${TMPDIR:-/tmp}/brackwin-install-XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

case "$mode" in
  prefix)
    cmake --install "$build" --prefix "$work/first" --strip >"$work/install.log" || { cat "$work/install.log"; fail "cmake --install"; }
    mv "$work/first" "$work/moved"
    root="$work/moved"
    ;;
  deb)
    (cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/pkg") >"$work/cpack.log" 2>&1 ||
      { cat "$work/cpack.log"; fail "cpack -G DEB"; }
    deb=$(ls "$work"/pkg/brackwin_"$version"_*.deb 2>/dev/null | head -1)
    [ -n "$deb" ] || { ls -R "$work/pkg"; fail "no brackwin_${version}_ARCH.deb written"; }
    dpkg-deb -c "$deb" | awk '{print $NF}' | sed 's|^\./|/|' >"$work/list"
    for f in /usr/bin/brackwin /usr/bin/brackwin-level /usr/share/brackwin/build_settings.json \
             /usr/share/brackwin/levels/level_01.json /usr/share/brackwin/levels/level_12.json \
             /usr/share/brackwin/fonts/DejaVuSans.ttf /usr/share/brackwin/fonts/DejaVuSans-Bold.ttf \
             /usr/share/brackwin/fonts/LICENSE /usr/share/applications/com.velmor.brackwin.desktop \
             /usr/share/metainfo/com.velmor.brackwin.metainfo.xml \
             /usr/share/icons/hicolor/64x64/apps/com.velmor.brackwin.png \
             /usr/share/icons/hicolor/128x128/apps/com.velmor.brackwin.png \
             /usr/share/icons/hicolor/256x256/apps/com.velmor.brackwin.png \
             /usr/share/icons/hicolor/512x512/apps/com.velmor.brackwin.png \
             /usr/share/man/man6/brackwin.6.gz /usr/share/man/man1/brackwin-level.1.gz; do
      grep -qx "$f" "$work/list" || { cat "$work/list"; fail "the package lacks $f"; }
    done
    ! grep -E '\.(cpp|h)$' "$work/list" || fail "the package carries sources"
    depends=$(dpkg-deb -f "$deb" Depends)
    for lib in libc6 libstdc++6 libsdl2-2.0-0 libbullet libsqlite3-0 libcurl4 libgmp10 libgl1; do
      [[ "$depends" == *"$lib"* ]] || fail "Depends lacks $lib: $depends"
    done
    [ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version is not $version"
    dpkg -x "$deb" "$work/unpacked"
    root="$work/unpacked/usr"
    ;;
  *) fail "unknown mode $mode" ;;
esac

# The files a desktop reads.
for f in bin/brackwin bin/brackwin-level share/brackwin/build_settings.json share/brackwin/fonts/DejaVuSans.ttf \
         share/man/man6/brackwin.6.gz share/man/man1/brackwin-level.1.gz; do
  [ -s "$root/$f" ] || fail "$f is missing"
done
[ "$(ls "$root"/share/brackwin/levels/level_*.json | wc -l)" = 12 ] || fail "not twelve level definitions"
[ -z "$(find "$root/share/brackwin" -name '*.cpp' -o -name '*.h' -o -name CMakeLists.txt)" ] || fail "sources installed"
desktop-file-validate "$root/share/applications/com.velmor.brackwin.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$root/share/metainfo/com.velmor.brackwin.metainfo.xml" >"$work/as.log" 2>&1 ||
  { cat "$work/as.log"; fail "appstreamcli validate"; }
grep -q "release version=\"$version\"" "$root/share/metainfo/com.velmor.brackwin.metainfo.xml" ||
  fail "the metainfo's release is not $version"
for size in 64 128 256 512; do
  png="$root/share/icons/hicolor/${size}x${size}/apps/com.velmor.brackwin.png"
  [ "$(head -c 8 "$png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "$png is no PNG"
  # The width and the height, big-endian at bytes 16 and 20 of the header.
  read -r w h < <(od -An -tu1 -j16 -N8 "$png" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
  [ "$w $h" = "$size $size" ] || fail "$png is $w x $h, not $size"
done
zcat "$root/share/man/man6/brackwin.6.gz" | grep -q 'autoplay' || fail "the manual page lacks the options"
zcat "$root/share/man/man1/brackwin-level.1.gz" | grep -q 'verify' || fail "brackwin-level's manual page lacks its commands"

# Nothing of the build machine's folders is left in the programs (a sanitizer's build keeps its
# source locations by design).
if [ "$sanitized" != 1 ]; then
  for p in brackwin brackwin-level; do
    if strings "$root/bin/$p" | grep -F -e "$source" -e "$build"; then fail "$p holds a path of the build machine"; fi
  done
fi

# Started from elsewhere, with an empty home: the content is found beside the programs.
mkdir -p "$work/elsewhere" "$work/home"
cd "$work/elsewhere"
export HOME="$work/home" XDG_DATA_HOME="$work/home/data" XDG_CACHE_HOME="$work/home/cache"
first=$("$root/bin/brackwin" --version | head -1)
[ "$first" = "brackwin $version" ] || fail "brackwin --version says \"$first\""
first=$("$root/bin/brackwin-level" --version | head -1)
[ "$first" = "brackwin-level $version" ] || fail "brackwin-level --version says \"$first\""
"$root/bin/brackwin" --headless --autoplay --runs 1 --data-dir "$work/data" >"$work/run.out" 2>"$work/run.err" ||
  { cat "$work/run.out" "$work/run.err"; fail "the installed game did not run"; }
grep -q '^run 1 level 1 won' "$work/run.out" || { cat "$work/run.out"; fail "level 1 was not won"; }
grep -q '^autoplay: 1 runs, 1 won, 0 lost' "$work/run.out" || { cat "$work/run.out"; fail "the bot's tally"; }
"$root/bin/brackwin-level" check "$root/share/brackwin/levels/level_01.json" >"$work/check.out" ||
  { cat "$work/check.out"; fail "brackwin-level check"; }
# A program copied away from its content says where it looked, and runs with --content.
if [ "$mode" = prefix ]; then
  mkdir -p "$work/lone/bin"
  cp "$root/bin/brackwin" "$work/lone/bin/"
  if "$work/lone/bin/brackwin" --headless --frames 2 --data-dir "$work/data" >"$work/lone.out" 2>&1; then
    fail "a program without its content started"
  fi
  grep -qF "no game content in $work/lone/share/brackwin;" "$work/lone.out" || { cat "$work/lone.out"; fail "the message"; }
  "$work/lone/bin/brackwin" --headless --autoplay --runs 1 --content "$root/share/brackwin" --data-dir "$work/data2" \
    >"$work/lone.out" 2>&1 || { cat "$work/lone.out"; fail "--content"; }
  grep -q '^run 1 level 1 won' "$work/lone.out" || { cat "$work/lone.out"; fail "level 1 with --content"; }
fi
# The window needs the font from the content: one short screenshot run where there is a display.
if [ -n "${DISPLAY:-}" ]; then
  SDL_AUDIODRIVER=dummy "$root/bin/brackwin" --screenshot "$work/shot.png" --frames 3 --data-dir "$work/data" \
    >"$work/shot.out" 2>&1 || { cat "$work/shot.out"; fail "the installed game's window"; }
  [ -s "$work/shot.png" ] || fail "no screenshot"
fi
echo "ok: $mode"
