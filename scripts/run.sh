#!/usr/bin/env bash
# Installs what is missing, builds, and starts the system on a demo shop
# database. On the first run it creates the database (an SQLite file with the
# demo masters) and a settings file that points a shop terminal at it; later
# runs keep both and only bring the database's tables up to date. Nothing
# is checked, configured or upgraded again that has not changed since.
#   scripts/run.sh [arguments for the program]
#   scripts/run.sh PROGRAM [arguments]   that program (ReceptionApp 2, ...)
# SHOP_RUN_BUILD   build folder (default: build)
# SHOP_SETTINGS    settings file to use (default: ~/.config/Pelion/Pelion.ini)
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${SHOP_RUN_BUILD:-$top/build}"

# The package check runs again only when the installed packages or the list
# of the needed ones changed since it last passed.
stamp="$build/.deps-checked"
if [ ! -e "$stamp" ] || [ /var/lib/dpkg/status -nt "$stamp" ] || [ "$top/scripts/deps.sh" -nt "$stamp" ]; then
  "$top/scripts/deps.sh"
  mkdir -p "$build"
  touch "$stamp"
fi

# Only the programs and the database tool (the target `programs`); the tests,
# benchmarks and fuzzers are built by scripts/test.sh. A configured folder
# is only built: ninja re-runs cmake itself when a CMakeLists.txt changed.
if [ -e "$build/build.ninja" ] && [ -e "$build/CMakeCache.txt" ]; then
  ninja -C "$build" programs
else
  SHOP_BUILD_TARGETS=programs "$top/scripts/build.sh" "$build"
fi
shopdb="$build/schema/shopdb"

data="${XDG_DATA_HOME:-$HOME/.local/share}/Pelion"
db="$data/shop.db"
cs="Provider=SQLite;Data Source=$db"
mkdir -p "$data"
# The tables change only with the database tool: the upgrade runs again when
# the tool was built anew or another database is used.
upgraded="$build/.demo-db-upgraded"
if [ ! -e "$db" ]; then
  "$shopdb" create "$cs" --demo
  echo "$db" >"$upgraded"
elif [ "$shopdb" -nt "$upgraded" ] || [ "$(cat "$upgraded" 2>/dev/null)" != "$db" ]; then
  "$shopdb" upgrade "$cs"
  echo "$db" >"$upgraded"
fi

settings="${SHOP_SETTINGS:-${XDG_CONFIG_HOME:-$HOME/.config}/Pelion/Pelion.ini}"
export SHOP_SETTINGS="$settings"
if [ ! -e "$settings" ]; then
  mkdir -p "$(dirname "$settings")"
  ini_value() { local v="${1//\\/\\\\}"; printf '"%s"' "${v//\"/\\\"}"; }
  {
    echo '[Mizar\Common]'
    echo "area=$(ini_value 1)"
    echo "DBPARMC=$(ini_value "$cs")"
    echo "DBPARMS=$(ini_value "")"
    echo "KIGYO=$(ini_value 000010)"
    echo "termcd=$(ini_value 001)"
    echo "prtbtn=$(ini_value 1)"
    echo
    echo '[Mizar\Customize]'
  } >"$settings"
  echo "wrote settings $settings"
fi

# Without a printer, printed vouchers, slips, cards and lists go to PDF
# files in a folder (one file a job).
if [ -z "${SHOP_PRINT_TO_PDF:-}" ] && ! lpstat -d 2>/dev/null | grep -q ':'; then
  export SHOP_PRINT_TO_PDF="${XDG_DATA_HOME:-$HOME/.local/share}/Pelion/prints"
  echo "no printer: printed pages go to $SHOP_PRINT_TO_PDF"
fi

# A program named first starts with the arguments after it; otherwise the
# first program that exists starts; the others follow as they are written.
programs=(CustCallApp SlipEntryApp ListPrintApp CondPickApp NameMergeApp PettyCashApp CustEntryApp ReceptionApp)
if [ $# -gt 0 ]; then
  for program in "${programs[@]}"; do
    if [ "$1" = "$program" ]; then
      shift
      exe="$(find "$build" -type f -perm -u+x -name "$program" -print -quit 2>/dev/null || true)"
      if [ -z "$exe" ]; then
        echo "$program is not built" >&2
        exit 1
      fi
      exec "$exe" "$@"
    fi
  done
fi
for program in "${programs[@]}"; do
  exe="$(find "$build" -type f -perm -u+x -name "$program" -print -quit 2>/dev/null || true)"
  if [ -n "$exe" ]; then
    # The roster call-up starts only with the menu's start token.
    if [ "$program" = CustCallApp ] && [ $# -eq 0 ]; then
      exec "$exe" qk7tw
    fi
    exec "$exe" "$@"
  fi
done

echo "no program is built yet; the demo database $db holds:"
for table in MSTORE CBASE CMENTE_T; do
  "$shopdb" sql "$cs" "SELECT '$table' AS TABLE_NAME, COUNT(*) AS CNT FROM $table" 2>/dev/null | tail -n +2 || true
done
