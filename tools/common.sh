# Sourced by the tools' scripts: the repository root as the working directory, Wine's settings,
# and how to run a program of the win32 build on this system (directly on Windows, else Wine).
cd "$(dirname "${BASH_SOURCE[0]}")/.."
ROOT=$(pwd)
BUILD=${BK_WIN32_BUILD:-$ROOT/build/win32}

case "$(uname -s)" in
  MINGW* | MSYS* | CYGWIN*)
    ON_WINDOWS=1
    run_windows() { "$@"; }
    ;;
  *)
    ON_WINDOWS=0
    export WINEPREFIX=${WINEPREFIX:-$ROOT/build/wineprefix}
    export WINEDEBUG=${WINEDEBUG:--all}
    export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}  # no installer dialogs on a fresh prefix
    mkdir -p "$WINEPREFIX"
    run_windows() { wine "$@"; }
    ;;
esac

need_program() {
  if [ ! -f "$BUILD/$1" ]; then
    echo "$(basename "$0"): $BUILD/$1 is missing: run ./dev build first" >&2
    exit 1
  fi
}
