#!/usr/bin/env bash
# Starts or stops a throw-away PostgreSQL server for the tests.
#   eval "$(scripts/pg.sh start DIR)"   prints the SHOP_TEST_PG connection string to export
#   scripts/pg.sh stop DIR
# SHOP_PG_OPTIONS adds server settings (the benches: "-c shared_buffers=1GB").
# PostgreSQL refuses to run as root, so the server runs as the postgres user.
set -euo pipefail
cmd="$1"; dir="$2"
bindir="$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n 1)"

as_pg() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}

case "$cmd" in
  start)
    mkdir -p "$dir"
    if [ "$(id -u)" -eq 0 ]; then chown postgres "$dir"; fi
    rm -rf "$dir/data"
    as_pg "$bindir/initdb" -D "$dir/data" -U postgres -A trust -E UTF8 --locale=C.UTF-8 >"$dir/initdb.log" 2>&1
    # A free port: a fresh machine may have no script language to ask the
    # system for one, so try random ports until the server starts on one.
    started=0
    for _ in $(seq 1 20); do
      port=$(( 20000 + RANDOM % 40000 ))
      if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then continue; fi
      if as_pg "$bindir/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w \
           -o "-p $port -k $dir -c listen_addresses=127.0.0.1 -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=200 ${SHOP_PG_OPTIONS:-}" \
           start >/dev/null; then
        started=1
        break
      fi
    done
    if [ "$started" -ne 1 ]; then
      echo "PostgreSQL did not start; see $dir/server.log" >&2
      exit 1
    fi
    echo "export SHOP_TEST_PG='host=127.0.0.1 port=$port user=postgres dbname=postgres'"
    ;;
  stop)
    if [ -d "$dir/data" ]; then
      as_pg "$bindir/pg_ctl" -D "$dir/data" -m fast stop >/dev/null 2>&1 || true
    fi
    ;;
esac
