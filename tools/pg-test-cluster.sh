#!/usr/bin/env bash
# Starts or stops the throwaway PostgreSQL cluster that the service's tests use: a private socket
# directory, no TCP port, trust authentication inside that directory only.
#   tools/pg-test-cluster.sh start DIR    (prints the libpq address)
#   tools/pg-test-cluster.sh stop DIR
# FIRESTEP_NO_POSTGRES=1 turns both into no-ops, for a machine without PostgreSQL (the tests that need
# the cluster then skip themselves; without that variable they fail).
set -euo pipefail
verb=${1:?start or stop}
dir=${2:?directory}
if [ "${FIRESTEP_NO_POSTGRES:-}" = "1" ]; then
  echo "pg-test-cluster: FIRESTEP_NO_POSTGRES=1, not starting PostgreSQL"
  exit 0
fi
bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1 || true)
if [ -z "$bin" ] || [ ! -x "$bin/initdb" ]; then
  echo "pg-test-cluster: PostgreSQL is not installed (tools/install-deps.sh installs it;" \
       "FIRESTEP_NO_POSTGRES=1 skips its tests)" >&2
  exit 1
fi
# initdb refuses to run as root, so as root the cluster belongs to the postgres user.
run=()
if [ "$(id -u)" -eq 0 ]; then run=(runuser -u postgres --); fi

stop() {
  if [ -f "$dir/data/postmaster.pid" ]; then
    "${run[@]}" "$bin/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
  fi
  rm -rf "$dir"
}

case "$verb" in
  start)
    stop
    mkdir -p "$dir"
    chmod 700 "$dir"
    if [ "$(id -u)" -eq 0 ]; then chown postgres: "$dir"; fi
    "${run[@]}" "$bin/initdb" -D "$dir/data" -U postgres --auth=trust -E UTF8 --no-sync >"$dir/initdb.log" 2>&1 ||
      { cat "$dir/initdb.log" >&2; exit 1; }
    "${run[@]}" "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w \
      -o "-k $dir -c listen_addresses= -F -c max_connections=200" start >/dev/null ||
      { cat "$dir/server.log" >&2; exit 1; }
    echo "postgresql:///postgres?host=$dir&user=postgres"
    ;;
  stop) stop ;;
  *) echo "pg-test-cluster: unknown verb $verb" >&2; exit 2 ;;
esac
