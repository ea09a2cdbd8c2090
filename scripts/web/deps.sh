#!/usr/bin/env bash
# Builds the libraries the web build links with Debian's emscripten, from
# Debian's source packages, into a prefix cached outside the clone:
#
#   ${TB_WEB_CACHE:-~/.cache/twinblade-web}/deps-<key>/{include,lib}
#
# The key covers the source package versions, the compiler's version and this
# script (so every flag below): a later run with the same key does nothing.
# Prints the prefix on standard output; progress goes to standard error.
#
# Only what the engine uses is built: SDL2 (video, events, audio, game
# controllers; no threads, haptics, sensors, power, locale or misc), SDL_image
# with SVG only, SDL_mixer with WAVE only, freetype without its optional
# codecs, harfbuzz (no subsetter), SDL_ttf over both, Box2D, and SQLite's
# single-file source without threads, WAL or extension loading.
#
# The source lists come from a private apt configuration in the cache folder;
# the machine's apt setup is not changed. Jobs: $TB_WEB_JOBS, else nproc.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
cache="${TB_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/twinblade-web}"
jobs="${TB_WEB_JOBS:-$(nproc 2>/dev/null || echo 2)}"
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"

# Source package = upstream version the flags below were written for.
sources=(
  "libsdl2=2.26.5"
  "libsdl2-image=2.6.3"
  "libsdl2-mixer=2.6.2"
  "freetype=2.12.1"
  "harfbuzz=6.0.0"
  "libsdl2-ttf=2.20.1"
  "box2d=2.4.1"
  "sqlite3=3.40.1"
)

emver="$(emcc --version | head -n1)"
# SDL2's configure checks, recorded for one compiler version (see the file).
sdl2_checks="$here/sdl2-checks-emscripten-3.1.6.cmake"
case "$emver" in *" 3.1.6 "* | *" 3.1.6") ;; *) sdl2_checks="" ;; esac
key="$( (echo "$emver"; printf '%s\n' "${sources[@]}"; cat "$here/deps.sh" ${sdl2_checks:+"$sdl2_checks"}) | sha256sum | cut -c1-16)"
prefix="$cache/deps-$key"
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi
# One build at a time per key (./run.sh --web and ./test.sh may start together).
mkdir -p "$cache"
exec 9>"$cache/deps-$key.lock"
flock 9
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

work="$cache/work-$key"
rm -rf "$work" "$prefix.partial"
mkdir -p "$work/src" "$prefix.partial"
start=$(date +%s)

# --- sources, through a private apt configuration: deb-src entries for the
# Debian archive suites the machine already uses.
apt_dir="$cache/apt"
mkdir -p "$apt_dir/parts" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
: >"$apt_dir/parts/src.sources"
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] || continue
  awk 'BEGIN { RS = ""; ORS = "\n\n" } /URIs:[^\n]*debian/ { sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$f" \
    >>"$apt_dir/parts/src.sources"
done
if [ -f /etc/apt/sources.list ]; then
  sed -n 's/^deb \(.*debian.*\)$/deb-src \1/p' /etc/apt/sources.list >"$apt_dir/parts/src.list"
fi
apt_opts=(
  -o "Dir::Etc::SourceList=/dev/null" -o "Dir::Etc::SourceParts=$apt_dir/parts"
  -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
  -o "Debug::NoLocking=1" -o "APT::Sandbox::User=$(id -un)"
)
names=()
for s in "${sources[@]}"; do names+=("${s%%=*}"); done
fetch_sources() {
  (cd "$work/src" && apt-get "${apt_opts[@]}" -q source --download-only "${names[@]}") >"$work/apt-source.log" 2>&1
}
update_lists() {
  apt-get "${apt_opts[@]}" -q update >"$work/apt-update.log" 2>&1 || {
    cat "$work/apt-update.log" >&2
    exit 1
  }
}
# The lists are kept between runs; stale ones are refreshed when a download fails.
ls "$apt_dir/lists/"*Sources* >/dev/null 2>&1 || update_lists
fetch_sources || { update_lists && fetch_sources; } || {
  cat "$work/apt-source.log" >&2
  exit 1
}
for s in "${sources[@]}"; do
  name="${s%%=*}" version="${s#*=}"
  tarball=$(ls "$work/src/${name}_${version}"*.orig.tar.* 2>/dev/null | grep -v -- '-\(ft2demos\|ft2docs\|www\)\.' |
    grep -v '\.asc$' | head -n1) || true
  if [ -z "$tarball" ]; then
    echo "deps.sh: Debian's $name is no longer upstream $version (see $work/src): update the versions here" >&2
    exit 1
  fi
  mkdir -p "$work/src/$name"
  tar -xf "$tarball" -C "$work/src/$name" --strip-components=1
done

P="$prefix.partial"
cflags="-O2"
cmake_common=(
  -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$P" -DCMAKE_PREFIX_PATH="$P"
  -DCMAKE_FIND_ROOT_PATH="$P" -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=OFF
  -DCMAKE_C_FLAGS_RELEASE="$cflags" -DCMAKE_CXX_FLAGS_RELEASE="$cflags"
)

# Runs one library's build quietly into its log; the log's end on failure.
step() {
  local name="$1"
  shift
  local t0=$(date +%s)
  if "$@" >"$work/$name.log" 2>&1; then
    echo "  $name: $(($(date +%s) - t0)) s" >&2
  else
    echo "  $name: FAILED; the end of $work/$name.log:" >&2
    tail -n 40 "$work/$name.log" >&2
    return 1
  fi
}

cm() {  # cm <source dir> <build dir> cmake-args...
  local src="$1" bld="$2"
  shift 2
  emcmake cmake -S "$src" -B "$bld" "${cmake_common[@]}" "$@" &&
    cmake --build "$bld" -j"$jobs" && cmake --install "$bld"
}

build_sdl2() {
  local preload=()
  [ -z "$sdl2_checks" ] || preload=(-C "$sdl2_checks")
  cm "$work/src/libsdl2" "$work/b-sdl2" "${preload[@]}" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON \
    -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF -DSDL_HAPTIC=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DSDL_LOCALE=OFF \
    -DSDL_MISC=OFF -DSDL_HIDAPI=OFF -DSDL_FILE=ON -DSDL_CPUINFO=OFF -DSDL_LOADSO=OFF -DSDL_ASSEMBLY=OFF \
    -DSDL_RENDER=ON -DSDL_VIDEO=ON -DSDL_AUDIO=ON -DSDL_JOYSTICK=ON -DSDL_EVENTS=ON -DSDL_TIMERS=ON
}
build_freetype() {
  cm "$work/src/freetype" "$work/b-freetype" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}
build_box2d() {
  cm "$work/src/box2d" "$work/b-box2d" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
}
build_sqlite() {
  # The single-file source is made with the host's compiler and tclsh.
  local b="$work/b-sqlite"
  mkdir -p "$b" "$P/include" "$P/lib"
  (cd "$b" && "$work/src/sqlite3/configure" --disable-tcl --disable-readline >/dev/null && make -j"$jobs" sqlite3.c) &&
    emcc $cflags -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_WAL -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_OMIT_DEPRECATED \
      -DSQLITE_DEFAULT_MEMSTATUS=0 -c "$b/sqlite3.c" -o "$b/sqlite3.o" &&
    emar rcs "$P/lib/libsqlite3.a" "$b/sqlite3.o" && cp "$b/sqlite3.h" "$b/sqlite3ext.h" "$P/include/"
}
build_harfbuzz() {
  cm "$work/src/harfbuzz" "$work/b-harfbuzz" -DHB_HAVE_FREETYPE=ON -DHB_BUILD_SUBSET=OFF -DHB_BUILD_UTILS=OFF \
    -DHB_HAVE_GLIB=OFF -DHB_HAVE_ICU=OFF -DHB_HAVE_GOBJECT=OFF -DHB_HAVE_INTROSPECTION=OFF \
    -DFREETYPE_INCLUDE_DIRS="$P/include/freetype2" -DFREETYPE_LIBRARY="$P/lib/libfreetype.a"
}
build_image() {
  local off=()
  for f in AVIF BMP GIF JPG JXL LBM PCX PNG PNM QOI TGA TIF WEBP XCF XPM XV; do off+=("-DSDL2IMAGE_$f=OFF"); done
  cm "$work/src/libsdl2-image" "$work/b-image" -DSDL2IMAGE_SVG=ON "${off[@]}" -DSDL2IMAGE_SAMPLES=OFF \
    -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2_DIR="$P/lib/cmake/SDL2"
}
build_mixer() {
  local off=()
  for f in CMD FLAC MOD MP3 MIDI OPUS VORBIS; do off+=("-DSDL2MIXER_$f=OFF"); done
  cm "$work/src/libsdl2-mixer" "$work/b-mixer" -DSDL2MIXER_WAVE=ON "${off[@]}" -DSDL2MIXER_SAMPLES=OFF \
    -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2_DIR="$P/lib/cmake/SDL2"
}
build_ttf() {
  cm "$work/src/libsdl2-ttf" "$work/b-ttf" -DSDL2TTF_HARFBUZZ=ON -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF \
    -DSDL2_DIR="$P/lib/cmake/SDL2" -DFREETYPE_INCLUDE_DIRS="$P/include/freetype2" \
    -DFREETYPE_LIBRARY="$P/lib/libfreetype.a" -Dharfbuzz_DIR="$P/lib/cmake/harfbuzz" \
    -DHARFBUZZ_INCLUDE_DIRS="$P/include/harfbuzz" -DHARFBUZZ_LIBRARIES="$P/lib/libharfbuzz.a"
}

echo "Building the web libraries into $prefix ($jobs jobs)" >&2
# Independent chains at once (the configure steps are mostly serial, and
# harfbuzz is one large file): SDL2 then its image and mixer libraries;
# freetype then harfbuzz; Box2D; SQLite. SDL_ttf needs the first two.
together() {
  local pids=() failed=0
  for b in "$@"; do
    $b &
    pids+=($!)
  done
  for p in "${pids[@]}"; do wait "$p" || failed=1; done
  return $failed
}
sdl2_chain() { step sdl2 build_sdl2 && together "step image build_image" "step mixer build_mixer"; }
font_chain() { step freetype build_freetype && step harfbuzz build_harfbuzz; }
together sdl2_chain font_chain "step box2d build_box2d" "step sqlite build_sqlite"
step ttf build_ttf

# The header-only libraries the engine uses, copied so the web build sees no
# host include folder.
cp -r /usr/include/glm "$P/include/"
cp -r /usr/include/nlohmann "$P/include/"

rm -rf "$prefix"
mv "$P" "$prefix"
touch "$prefix/.complete"
rm -rf "$work"
echo "Web libraries built in $(($(date +%s) - start)) s" >&2
echo "$prefix"
