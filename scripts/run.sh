#!/usr/bin/env bash
# Installs what is missing, builds, and starts the system on a demo shop
# database. On the first run it creates the database (an SQLite file with the
# demo masters) and a settings file that points a shop terminal at it; later
# runs keep both and only bring the database's tables up to date.
#   scripts/run.sh [arguments for the program]
#   scripts/run.sh PROGRAM [arguments]   that program (ReceptionApp 2, ...)
# SHOP_RUN_BUILD   build folder (default: build)
# SHOP_SETTINGS    settings file to use (default: ~/.config/Pelion/Pelion.ini)
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
"$top/scripts/deps.sh"

build="${SHOP_RUN_BUILD:-$top/build}"
# Only the programs and the database tool (the target `programs`); the tests,
# benchmarks and fuzzers are built by scripts/test.sh.
SHOP_BUILD_TARGETS=programs "$top/scripts/build.sh" "$build"
shopdb="$build/schema/shopdb"

data="${XDG_DATA_HOME:-$HOME/.local/share}/Pelion"
db="$data/shop.db"
cs="Provider=SQLite;Data Source=$db"
mkdir -p "$data"
if [ -e "$db" ]; then
  "$shopdb" upgrade "$cs"
else
  "$shopdb" create "$cs" --demo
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
