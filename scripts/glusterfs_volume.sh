#!/usr/bin/env bash
# A GlusterFS volume of one brick on this machine, mounted twice through FUSE:
# the two mounts stand for two client machines, each with its own kernel cache
# of the files. The share's own caching (the performance translators) is off,
# as the README asks of a site. Needs root and the packages scripts/setup.sh
# installs.
#
#   glusterfs_volume.sh start DIR   starts it; prints the two mount points
#   glusterfs_volume.sh start DIR cached
#                                   the same with the performance translators
#                                   left as the daemon sets them (a site that
#                                   skipped the README)
#   glusterfs_volume.sh stop DIR    unmounts, stops what start started, removes DIR
#
# The daemons run in a network namespace of their own (the management daemon
# wants its standard port and an address other than loopback), so volumes of
# several callers run side by side, beside any daemon of the machine's own;
# the mounts are the machine's. Everything of a volume lives under DIR (daemon
# state, brick, logs, mounts), but for what the daemon keeps by the system's
# own paths (the brick's pid file, socket and log, the command history),
# removed by stop. A volume whose owner died (the process QUIVO_GLUSTER_OWNER
# names, by default the caller of start) is stopped by the next start.
set -euo pipefail
# The servers the set-up installs live in the system's folders, which a
# user's PATH may leave out.
export PATH="$PATH:/usr/sbin:/sbin"

command=${1:-}
dir=${2:-}
cached=${3:-}
[ -n "$command" ] && [ -n "$dir" ] || { echo "usage: $0 start DIR [cached] | stop DIR" >&2; exit 2; }
state=/run/quivo-glusterfs
host=10.213.0.1

# The names of DIR's volume and namespace.
names() {
  local id
  id=$(printf %s "$1" | md5sum | cut -c1-10)
  volume=qv$id
  netns=quivo-$id
}

in_netns() { nsenter --net="/run/netns/$netns" "$@"; }

# Starts a daemon in the namespace without the descriptors this script was
# given (a caller's lock or pipe among them), which it would otherwise hold
# for as long as it runs.
detached() {
  (
    for fd in /proc/$BASHPID/fd/*; do
      fd=${fd##*/}
      [ "$fd" -gt 2 ] && eval "exec $fd>&-"
    done 2>/dev/null
    exec nsenter --net="/run/netns/$netns" "$@"
  )
}

pid_alive() { [ -n "$1" ] && kill -0 "$1" 2>/dev/null; }

end_pid() {
  local pid=$1
  pid_alive "$pid" || return 0
  kill "$pid" 2>/dev/null || true
  for _ in $(seq 1 50); do pid_alive "$pid" || return 0; sleep 0.1; done
  kill -9 "$pid" 2>/dev/null || true
}

stop_volume() {
  local d=$1
  names "$d"
  local g=(gluster --mode=script --glusterd-sock="$d/run/glusterd.socket" --log-file="$d/log/cli.log")
  # A mount whose client died answers no stat (mountpoint cannot tell it),
  # so the mount table says what is mounted.
  for m in "$d/m1" "$d/m2"; do
    if [ -n "$d" ] && awk -v m="$m" '$2 == m { found = 1 } END { exit !found }' /proc/self/mounts; then
      umount "$m" 2>/dev/null || umount -l "$m" 2>/dev/null || true
    fi
  done
  for p in "$d/m1.pid" "$d/m2.pid"; do [ -f "$p" ] && end_pid "$(cat "$p")"; done
  # The brick: its pid file names it; its socket is on its command line.
  local brickpids=() sockets=()
  for p in /var/run/gluster/vols/$volume/*.pid; do
    [ -f "$p" ] || continue
    local bp
    bp=$(cat "$p")
    if pid_alive "$bp" && tr '\0' ' ' <"/proc/$bp/cmdline" 2>/dev/null | grep -q -- "--brick-name $d/brick"; then
      brickpids+=("$bp")
      sockets+=("$(tr '\0' '\n' <"/proc/$bp/cmdline" | grep -A1 -x -- '-S' | tail -1 || true)")
    fi
  done
  if [ -f "$d/glusterd.pid" ] && pid_alive "$(cat "$d/glusterd.pid")"; then
    timeout 60 "${g[@]}" volume stop "$volume" force >/dev/null 2>&1 || true
  fi
  for bp in "${brickpids[@]}"; do end_pid "$bp"; done
  for sock in "${sockets[@]}"; do [ -n "$sock" ] && rm -f "$sock"; done
  [ -f "$d/glusterd.pid" ] && end_pid "$(cat "$d/glusterd.pid")"
  [ -e "/run/netns/$netns" ] && ip netns del "$netns" 2>/dev/null || true
  rm -rf "/var/run/gluster/vols/$volume"
  rm -f "/var/log/glusterfs/bricks/$(echo "${d#/}/brick" | tr / -).log"
  rm -rf "$d"
  rm -f "$state/$volume"
  # The daemons' history of commands, which they keep in the system's log
  # folder, goes with the last of these volumes when one of them began it.
  if [ -f "$state/own-history" ] && ! ls "$state"/qv* >/dev/null 2>&1; then
    rm -f /var/log/glusterfs/cmd_history.log "$state/own-history"
  fi
}

case "$command" in
start)
  # Exit 77: this machine (a container, a user without root) cannot give
  # what the volume needs; the tests skip then, except in CI.
  [ "$(id -u)" -eq 0 ] || { echo "glusterfs_volume: needs root" >&2; exit 77; }
  for c in glusterd gluster glusterfs ip nsenter; do
    command -v "$c" >/dev/null || { echo "glusterfs_volume: $c is missing (scripts/setup.sh installs it)" >&2; exit 1; }
  done
  [ -e /dev/fuse ] || { echo "glusterfs_volume: /dev/fuse is missing" >&2; exit 77; }
  { : <>/dev/fuse; } 2>/dev/null || { echo "glusterfs_volume: /dev/fuse cannot be opened here" >&2; exit 77; }
  mkdir -p "$state"
  # Volumes whose callers are gone.
  for r in "$state"/qv*; do
    [ -f "$r" ] || continue
    read -r leftover owner <"$r" || true
    [ -n "$leftover" ] || { rm -f "$r"; continue; }
    pid_alive "$owner" || stop_volume "$leftover"
  done
  mkdir -p "$dir"
  dir=$(cd "$dir" && pwd)
  names "$dir"
  [ -e /var/log/glusterfs/cmd_history.log ] || touch "$state/own-history"
  echo "$dir ${QUIVO_GLUSTER_OWNER:-$PPID}" >"$state/$volume"
  # A step that fails says which it was, with the tails of the logs, before
  # everything started is stopped again.
  trap 'echo "glusterfs_volume: line $LINENO failed: $BASH_COMMAND" >&2; tail -n 15 "$dir"/log/*.log >&2 2>/dev/null; stop_volume "$dir"' ERR
  gluster=(gluster --mode=script --glusterd-sock="$dir/run/glusterd.socket" --log-file="$dir/log/cli.log")
  mkdir -p "$dir/lib" "$dir/run" "$dir/log" "$dir/brick" "$dir/m1" "$dir/m2"
  # The namespace, whole: made, its loopback up and given the daemon's
  # address. Any step of it may be refused where the machine gives no
  # namespaces (a container, a chroot whose / is no mount point); then
  # what was made goes again, the bind mount that ip keeps its namespaces
  # on among it, and the volume is skipped.
  netns_mounted=0
  awk '$2 == "/run/netns" { found = 1 } END { exit !found }' /proc/self/mounts && netns_mounted=1
  if ! { ip netns add "$netns" && in_netns ip link set lo up && in_netns ip addr add "$host/32" dev lo; } \
       2>"$dir/log/netns.log"; then
    trap - ERR
    echo "glusterfs_volume: no network namespace here: $(head -c 300 "$dir/log/netns.log")" >&2
    stop_volume "$dir"
    if [ "$netns_mounted" = 0 ] && [ -z "$(ls -A /run/netns 2>/dev/null)" ] &&
       awk '$2 == "/run/netns" { found = 1 } END { exit !found }' /proc/self/mounts; then
      umount /run/netns 2>/dev/null || umount -l /run/netns 2>/dev/null || true
    fi
    exit 77
  fi
  cat >"$dir/glusterd.vol" <<EOF
volume management
    type mgmt/glusterd
    option working-directory $dir/lib
    option glusterd-sockfile $dir/run/glusterd.socket
    option transport-type socket
    option transport.socket.listen-port 24007
    option transport.socket.bind-address $host
    option ping-timeout 0
    option event-threads 1
end-volume
EOF
  detached glusterd -f "$dir/glusterd.vol" -p "$dir/glusterd.pid" -l "$dir/log/glusterd.log"
  for _ in $(seq 1 100); do
    in_netns "${gluster[@]}" volume list >/dev/null 2>&1 && break
    sleep 0.2
  done
  in_netns "${gluster[@]}" volume create "$volume" "$host:$dir/brick" force >"$dir/log/step.out" 2>&1 || { cat "$dir/log/step.out" >&2; false; }
  for option in write-behind io-cache quick-read stat-prefetch read-ahead open-behind readdir-ahead nl-cache; do
    [ "$cached" = cached ] && break
    in_netns "${gluster[@]}" volume set "$volume" "performance.$option" off >"$dir/log/step.out" 2>&1 || { cat "$dir/log/step.out" >&2; false; }
  done
  # The daemon starts the brick: it is to hold nothing of this script either.
  detached "${gluster[@]}" volume start "$volume" >"$dir/log/step.out" 2>&1 || { cat "$dir/log/step.out" >&2; false; }
  # The clients mount only once the brick answers, or they would start
  # without it and fail their first calls.
  for _ in $(seq 1 100); do
    in_netns "${gluster[@]}" volume status "$volume" detail 2>/dev/null | grep -q '^Online.*: Y' && break
    sleep 0.2
  done
  for m in m1 m2; do
    detached glusterfs --volfile-server="$host" --volfile-id="$volume" --pid-file="$dir/$m.pid" -l "$dir/log/$m.log" "$dir/$m"
  done
  for m in m1 m2; do
    for _ in $(seq 1 100); do
      mountpoint -q "$dir/$m" && [ "$(stat -f -c %t "$dir/$m")" = 65735546 ] && break
      sleep 0.1
    done
    [ "$(stat -f -c %t "$dir/$m")" = 65735546 ] || { echo "glusterfs_volume: $dir/$m did not mount" >&2; false; }
  done
  trap - ERR
  echo "$dir/m1"
  echo "$dir/m2"
  ;;
stop)
  [ -d "$dir" ] && dir=$(cd "$dir" && pwd)
  stop_volume "$dir"
  ;;
*)
  echo "usage: $0 start|stop DIR" >&2
  exit 2
  ;;
esac
