#!/usr/bin/env bash
# The shared table on a network share: a GlusterFS volume of this machine
# mounted twice (scripts/glusterfs_volume.sh, performance translators off).
# First the shared figures of table_bench (append, seek, walk) on a local
# folder and on the volume, side by side, the two alternately; then the full
# multi-process run: 8 workstations x 10,000 mixed operations, half on each
# client, repeated (default 10 runs), each checked by the engine's sort
# comparison and the independent checker (bench/table_stress.sh with the
# test that starts its own volume). Needs root.
# Usage: bench/table_share.sh [records] [passes] [runs] [operations per process]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
records=${1:-2000}
passes=${2:-2}
runs=${3:-10}
ops=${4:-10000}

release="$root/build/release"
cmake -S "$root" -B "$release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUIVO_TESTS=OFF >/dev/null
cmake --build "$release" -j 8 --target table_bench >/dev/null

work=$(mktemp -d /tmp/quivo-share-bench-XXXXXX)
volume="$work/volume"
local_dir="$work/local"
mkdir -p "$local_dir"
(
  trap 'bash "$root/scripts/glusterfs_volume.sh" stop "$volume"' EXIT
  owner=$BASHPID
  mounts=$(QUIVO_GLUSTER_OWNER=$owner bash "$root/scripts/glusterfs_volume.sh" start "$volume")
  mount1=${mounts%%$'\n'*}
  for pass in $(seq 1 "$passes"); do
    TMPDIR="$local_dir" "$release/bench/table_bench" 0 "$records" 1 0 0 | grep -v peak_memory |
      sed "s/^shared_\([a-z_]*\)_run1/local_shared_\1_run$pass/"
    TMPDIR="$mount1" "$release/bench/table_bench" 0 "$records" 1 0 0 | grep -v peak_memory |
      sed "s/^shared_\([a-z_]*\)_run1/volume_shared_\1_run$pass/"
  done
)
rm -rf "$work"

bash "$root/bench/table_stress.sh" "$runs" "$ops" 'NetworkShare.WorkstationsOnTwoClients*'
