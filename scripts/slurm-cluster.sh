#!/usr/bin/env bash
# A private one-node Slurm cluster on this machine, for tests and benchmarks: its own munge
# key and socket, its own slurm.conf, state, spool and log folders, free ports, no systemd and
# no cgroups. Needs root (slurmd runs jobs as their users) and the Debian packages slurmctld,
# slurmd, slurm-client and munge.
#
#   scripts/slurm-cluster.sh start DIR   starts munged, slurmctld and slurmd with everything
#                                        below DIR (an empty or missing folder), waits until the
#                                        node is idle and prints "SLURM_CONF=DIR/slurm.conf";
#                                        sbatch, squeue, scontrol ... use the cluster when
#                                        SLURM_CONF is set so
#   scripts/slurm-cluster.sh stop DIR    cancels every job of the cluster, stops the daemons
#                                        started by "start DIR" (by their pid files) and waits
#                                        until they are gone
#
# A failed start prints the daemons' logs, stops what it started and exits 1; without root it
# exits 77.
set -euo pipefail

usage() { echo "usage: $0 start|stop DIR" >&2; exit 2; }
[ $# -eq 2 ] || usage
action="$1"
dir="$(realpath -m "$2")"
conf="$dir/slurm.conf"
node=ostrelnode

# Prints a TCP port in 20000..59999 that nothing listens on (IPv4 or IPv6) and that is not
# among the arguments.
free_port() {
  local port hex
  while :; do
    port=$((20000 + RANDOM % 40000))
    hex="$(printf '%04X' "$port")"
    case " $* " in *" $port "*) continue ;; esac
    if ! awk -v p=":$hex" '$4 == "0A" && substr($2, length($2) - 4) == p { found = 1 } END { exit !found }' \
        /proc/net/tcp /proc/net/tcp6 2>/dev/null; then
      echo "$port"
      return
    fi
  done
}

# Sends SIGTERM to the process of a pid file and waits up to 20 s for it to end, then SIGKILL.
stop_pid_file() {
  local file="$1" pid i
  [ -s "$file" ] || return 0
  pid="$(cat "$file")"
  kill -TERM "$pid" 2>/dev/null || { rm -f "$file"; return 0; }
  for i in $(seq 200); do
    kill -0 "$pid" 2>/dev/null || { rm -f "$file"; return 0; }
    sleep 0.1
  done
  kill -KILL "$pid" 2>/dev/null || true
  rm -f "$file"
}

stop_cluster() {
  local i
  if [ -s "$dir/run/slurmctld.pid" ] && [ -f "$conf" ]; then
    SLURM_CONF="$conf" scancel --quiet --full --user=root >/dev/null 2>&1 || true
    SLURM_CONF="$conf" scancel --quiet --full >/dev/null 2>&1 || true
    # Jobs end within KillWait; their step daemons end with them.
    for i in $(seq 100); do
      [ -z "$(SLURM_CONF="$conf" squeue -h -o %i 2>/dev/null)" ] && break
      sleep 0.2
    done
  fi
  stop_pid_file "$dir/run/slurmd.pid"
  stop_pid_file "$dir/run/slurmctld.pid"
  stop_pid_file "$dir/run/munged.pid"
}

show_logs() {
  local f
  for f in "$dir"/log/*; do
    [ -f "$f" ] || continue
    echo "--- $f" >&2
    tail -n 30 "$f" >&2
  done
}

start_cluster() {
  if [ "$(id -u)" -ne 0 ]; then
    echo "$0: a private Slurm cluster needs root (slurmd runs the jobs as their users)" >&2
    exit 77
  fi
  local p
  for p in munged mungekey slurmctld slurmd sbatch scontrol sinfo; do
    command -v "$p" >/dev/null || { echo "$0: $p is missing (scripts/deps.sh installs it)" >&2; exit 1; }
  done
  mkdir -p "$dir"
  # The key is readable only by its owner. munged also wants every folder above its socket open
  # for others to enter; a test's cluster lies below a private folder, and only root uses this
  # cluster, so munged is told to go on (--force) where that is all it would refuse.
  install -d -m 0700 "$dir/munge"
  install -d -m 0755 "$dir/socket"
  install -d -m 0755 "$dir/state" "$dir/spool" "$dir/log" "$dir/run"
  mungekey --create --keyfile="$dir/munge/munge.key" --force
  chmod 0600 "$dir/munge/munge.key"

  local ctld_port slurmd_port cpus
  ctld_port="$(free_port)"
  slurmd_port="$(free_port "$ctld_port")"
  cpus="$(nproc)"
  : >"$dir/plugstack.conf"
  cat >"$conf" <<EOF
# A private one-node cluster made by $0.
ClusterName=ostrel$$
SlurmctldHost=localhost(127.0.0.1)
SlurmctldPort=$ctld_port
SlurmdPort=$slurmd_port
SlurmUser=root
SlurmdUser=root
AuthType=auth/munge
CredType=cred/munge
AuthInfo=socket=$dir/socket/munge.socket
StateSaveLocation=$dir/state
SlurmdSpoolDir=$dir/spool
SlurmctldPidFile=$dir/run/slurmctld.pid
SlurmdPidFile=$dir/run/slurmd.pid
SlurmctldLogFile=$dir/log/slurmctld.log
SlurmdLogFile=$dir/log/slurmd.log
PlugStackConfig=$dir/plugstack.conf
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
JobCompType=jobcomp/none
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
SchedulerType=sched/builtin
SchedulerParameters=sched_interval=1
MpiDefault=none
MailProg=/bin/true
ReturnToService=2
SlurmdParameters=config_overrides
KillWait=5
MinJobAge=60
NodeName=$node NodeAddr=127.0.0.1 CPUs=$cpus State=UNKNOWN
PartitionName=ostrel Nodes=$node Default=YES MaxTime=INFINITE State=UP
EOF

  trap 'echo "$0: the cluster did not start" >&2; show_logs; stop_cluster; exit 1' ERR
  munged --force --socket="$dir/socket/munge.socket" --key-file="$dir/munge/munge.key" \
    --pid-file="$dir/run/munged.pid" --seed-file="$dir/munge/munged.seed" \
    --log-file="$dir/log/munged.log"
  SLURM_CONF="$conf" slurmctld -f "$conf"
  SLURM_CONF="$conf" slurmd -f "$conf" -N "$node"

  local i state=""
  for i in $(seq 300); do
    state="$(SLURM_CONF="$conf" sinfo -h -n "$node" -o %t 2>/dev/null || true)"
    [ "$state" = idle ] && break
    sleep 0.2
  done
  if [ "$state" != idle ]; then
    echo "$0: the node is \"${state:-unknown}\", not idle, after 60 s" >&2
    false
  fi
  trap - ERR
  echo "SLURM_CONF=$conf"
}

case "$action" in
  start) start_cluster ;;
  stop) stop_cluster ;;
  *) usage ;;
esac
