#!/usr/bin/env bash
# Runs the tests of a 32-bit Windows build folder (scripts/windows.sh) on a
# machine that runs no 32-bit programs (a kernel or hypervisor without 32-bit
# user mode: "Exec format error"), inside a small virtual machine under
# software emulation whose own 64-bit kernel runs them. The machine sees
# this machine's files read-only with a writable layer in its own memory, so
# nothing here changes; it makes wine's prefix, runs every test of the folder
# as CTest defines it (command, environment, folder), several at a time, and
# writes each test's output, its result and its time to the work folder as
# it goes. Exits non-zero when a test fails or does not end in time.
# Installs what it needs when missing (the emulator, a static busybox, wine
# with its 32-bit part) and takes Debian's kernel package into the work
# folder. Under emulation the programs run 5 to 15 times slower than on the
# machine itself: on 6 emulated processors the machine starts in seconds,
# wine's prefix takes about 2 minutes and the whole suite 26, 23 of them the
# end-to-end suite through the DLL, beyond its 20-minute limit in CTest: so
# the limits are multiplied (--timeout-factor).
#   scripts/windows-i686-vm.sh [options] BUILD_DIR
#     --work DIR          kernel, initramfs and results (default BUILD_DIR/vm)
#     --cpus N            processors of the machine, tests run at once
#                         (default: the processors here)
#     --memory SIZE       its memory (default 8G)
#     --timeout-factor F  CTest's limits multiplied by F (default 10)
#     --shard NAME=K      test NAME run as K GoogleTest shards side by side
#     --stop-after S      tests still running after S seconds are ended and
#                         count as not finished, the rest as not run
#     -R REGEX            only the tests whose name matches
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=""
cpus=$(nproc)
memory=8G
factor=10
shards=""
stop_after=0
regex=""
while [ $# -gt 1 ]; do
  case "$1" in
    --work) work=$2; shift 2 ;;
    --cpus) cpus=$2; shift 2 ;;
    --memory) memory=$2; shift 2 ;;
    --timeout-factor) factor=$2; shift 2 ;;
    --shard) shards="$shards $2"; shift 2 ;;
    --stop-after) stop_after=$2; shift 2 ;;
    -R) regex=$2; shift 2 ;;
    *) break ;;
  esac
done
if [ $# -ne 1 ] || [ ! -f "$1/CTestTestfile.cmake" ]; then
  sed -n '/^#   scripts/,/^#.*-R REGEX/s/^# \{0,1\}//p' "$0" >&2
  exit 2
fi
build=$(cd "$1" && pwd)
work=$(mkdir -p "${work:-$build/vm}" && cd "${work:-$build/vm}" && pwd)

# wine's 32-bit part comes from the i386 architecture.
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO=sudo
  $SUDO dpkg --add-architecture i386
  $SUDO apt-get update
fi
"$root/scripts/setup-debian.sh" qemu-system-x86 busybox-static wine wine32:i386 cmake python3

# Debian's current kernel; the drivers of the shared folders and the
# overlay are modules there, loaded by the initramfs's own init.
modules=(virtio_ring virtio virtio_pci_modern_dev virtio_pci_legacy_dev virtio_pci 9pnet 9pnet_virtio netfs
         fscache 9p overlay)
if [ ! -f "$work/kernel/vmlinuz" ]; then
  rm -rf "$work/kernel" "$work/deb"
  mkdir -p "$work/deb" "$work/kernel"
  (cd "$work/deb" && apt-get download linux-image-amd64 2>/dev/null)
  image=$(dpkg-deb -f "$work"/deb/linux-image-amd64_*.deb Depends | sed 's/[ ,(].*//')
  (cd "$work/deb" && apt-get download "$image" 2>/dev/null)
  dpkg-deb -x "$work"/deb/"$image"_*.deb "$work/deb/x"
  cp "$work"/deb/x/boot/vmlinuz-* "$work/kernel/vmlinuz"
  mkdir -p "$work/kernel/modules"
  for m in "${modules[@]}"; do
    f=$(find "$work/deb/x/lib/modules" -name "$m.ko" -o -name "$m.ko.xz" | head -1)
    [ -n "$f" ] || continue # built into the kernel
    case "$f" in
      *.xz) xz -dc "$f" > "$work/kernel/modules/$m.ko" ;;
      *) cp "$f" "$work/kernel/modules/$m.ko" ;;
    esac
  done
  rm -rf "$work/deb"
fi

# The initramfs: busybox, the modules and an init that mounts this machine's
# root (shared read-only) under a layer in memory, with its own /proc, /dev,
# /tmp and /run, and the results' folder (shared writable) at /vmout, runs
# the job there and powers off.
rm -rf "$work/initramfs"
mkdir -p "$work/initramfs/bin" "$work/initramfs/modules" "$work/out"
cp /bin/busybox "$work/initramfs/bin/busybox"
cp "$work"/kernel/modules/*.ko "$work/initramfs/modules/" 2>/dev/null || true
cat > "$work/initramfs/init" <<'EOF'
#!/bin/busybox sh
/bin/busybox --install -s /bin
export PATH=/bin
mkdir -p /proc /sys /dev /lower /upper /newroot /out
mount -t proc proc /proc
mount -t sysfs sys /sys
mount -t devtmpfs dev /dev
# A module waits for those it needs: load until none is left.
left=$(ls /modules)
for pass in 1 2 3 4 5 6; do
  again=""
  for m in $left; do insmod /modules/$m 2>/dev/null || again="$again $m"; done
  left=$again
done
fail() { echo "vm: $*"; sync; reboot -f; }
o9p=trans=virtio,version=9p2000.L,msize=524288
mount -t 9p -o $o9p,ro,cache=loose hostroot /lower || fail "the shared root does not mount"
mount -t tmpfs tmpfs /upper
mkdir -p /upper/u /upper/w
mount -t overlay -o lowerdir=/lower,upperdir=/upper/u,workdir=/upper/w overlay /newroot || fail "no overlay"
mount -t 9p -o $o9p,cache=none vmout /out || fail "the results' folder does not mount"
R=/newroot
mount -t proc proc $R/proc
mount -t sysfs sys $R/sys
mount -t devtmpfs dev $R/dev
mkdir -p $R/dev/pts $R/dev/shm $R/vmout
mount -t devpts -o newinstance,ptmxmode=0666 devpts $R/dev/pts
mount -t tmpfs tmpfs $R/dev/shm
mount -t tmpfs tmpfs $R/tmp
mount -t tmpfs tmpfs $R/run
mount --bind /out $R/vmout
echo "vm: up after $(cut -d' ' -f1 /proc/uptime) s, $(nproc) processors"
chroot $R /usr/bin/env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
  LANG=C.UTF-8 /bin/bash "$vmjob"
echo "vm: the job ended ($?) after $(cut -d' ' -f1 /proc/uptime) s"
sync
umount $R/vmout /out
reboot -f
EOF
chmod +x "$work/initramfs/init"
(cd "$work/initramfs" && find . | busybox cpio -o -H newc 2>/dev/null | gzip -1 > "$work/initramfs.gz")

# The job, run in the virtual machine as root of its layered root.
{
  printf 'build=%q\n' "$build"
  printf 'work=%q\n' "$work"
  printf 'jobs=%q\nfactor=%q\nshards=%q\nstop_after=%q\nregex=%q\n' "$cpus" "$factor" "$shards" "$stop_after" "$regex"
} > "$work/settings"
cat > "$work/job.sh" <<'EOF'
set -u
exec > /vmout/job.log 2>&1
. "$(dirname "$0")/settings"
started=$(date +%s)
echo "32-bit loader: $(/usr/lib/wine/wine --version 2>&1)"
# As scripts/windows.sh: no debugging noise, no .NET or browser engine
# offered; the prefix made, then one server and the prefix's services
# started before the tests start wine in parallel. The prefix lives in the
# machine's memory.
export WINEPREFIX=/run/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wine wineboot --init
wineserver -w
wineserver --persistent
wine wineboot
echo "wine's prefix made in $(( $(date +%s) - started )) s"
(cd "$build" && ctest --show-only=json-v1) > /run/tests.json
stop=0
[ "$stop_after" -gt 0 ] && stop=$(( started + stop_after ))
python3 "$(dirname "$0")/run-tests.py" /run/tests.json /vmout "$jobs" "$factor" "$stop" "$regex" $shards
status=$?
wineserver -k
echo $status > /vmout/status
EOF
cat > "$work/run-tests.py" <<'EOF'
# Runs the tests CTest lists (its JSON), JOBS at a time, the smaller
# programs first; each test's output goes to OUT/logs/NAME.log as it runs,
# its result to OUT/results.txt when it ends, a summary to OUT/summary.txt.
#   run-tests.py TESTS.json OUT JOBS FACTOR STOP_EPOCH REGEX [NAME=SHARDS ...]
import json, os, re, signal, subprocess, sys, time

tests_json, out, jobs, factor, stop, regex = sys.argv[1:7]
jobs, factor, stop = int(jobs), float(factor), int(stop)
shards = dict(s.split("=") for s in sys.argv[7:])
os.makedirs(os.path.join(out, "logs"), exist_ok=True)

def environment(props):
    env = os.environ.copy()
    for item in props.get("ENVIRONMENT", []):
        key, value = item.split("=", 1)
        env[key] = value
    for item in props.get("ENVIRONMENT_MODIFICATION", []):
        key, change = item.split("=", 1)
        op, value = change.split(":", 1)
        if op == "set":
            env[key] = value
        elif op == "unset":
            env.pop(key, None)
        elif op in ("string_append", "path_list_append"):
            sep = os.pathsep if op.startswith("path") and env.get(key) else ""
            env[key] = env.get(key, "") + sep + value
        elif op in ("string_prepend", "path_list_prepend"):
            sep = os.pathsep if op.startswith("path") and env.get(key) else ""
            env[key] = value + sep + env.get(key, "")
        else:
            raise SystemExit(f"environment change {op} not handled")
    return env

def program_size(command):
    sizes = [os.path.getsize(a) for a in command[1:] if a.endswith(".exe") and os.path.isfile(a)]
    return sizes[0] if sizes else 0

queue = []
for order, test in enumerate(json.load(open(tests_json))["tests"]):
    name = test["name"]
    props = {p["name"]: p["value"] for p in test.get("properties", [])}
    if (regex and not re.search(regex, name)) or props.get("DISABLED"):
        continue
    env = environment(props)
    limit = props.get("TIMEOUT", 1500) * factor
    cwd = props.get("WORKING_DIRECTORY", os.getcwd())
    count = int(shards.get(name, 1))
    for index in range(count):
        shard_env = dict(env)
        label = name
        if count > 1:
            shard_env.update(GTEST_TOTAL_SHARDS=str(count), GTEST_SHARD_INDEX=str(index))
            label = f"{name}.shard{index + 1}of{count}"
        queue.append((program_size(test["command"]), order, label, test["command"], shard_env, cwd, limit))
queue.sort(key=lambda t: t[:2])

results = open(os.path.join(out, "results.txt"), "a", buffering=1)
running, outcome = {}, {}

def finish(label, status, seconds, limit):
    outcome[label] = (status, seconds)
    results.write(f"{label}\t{status}\t{seconds:.0f} s\t(limit {limit:.0f} s)\n")

while queue or running:
    now = time.time()
    while queue and len(running) < jobs and not (stop and now >= stop):
        _, _, label, command, env, cwd, limit = queue.pop(0)
        log = open(os.path.join(out, "logs", label + ".log"), "w")
        log.write("$ " + " ".join(command) + "\n")
        log.flush()
        process = subprocess.Popen(command, env=env, cwd=cwd, stdout=log, stderr=subprocess.STDOUT,
                                   stdin=subprocess.DEVNULL, start_new_session=True)
        running[label] = (process, now, limit, log)
    if stop and now >= stop:
        for q in queue:
            finish(q[2], "NOT RUN (out of time)", 0, q[6])
        queue = []
    time.sleep(1)
    now = time.time()
    for label, (process, began, limit, log) in list(running.items()):
        code = process.poll()
        status = None
        if code is not None:
            status = "passed" if code == 0 else f"FAILED (exit {code})"
        elif now - began > limit:
            status = "FAILED (over its limit)"
        elif stop and now >= stop:
            status = "NOT FINISHED (out of time)"
        if status is None:
            continue
        if code is None:
            os.killpg(process.pid, signal.SIGKILL)
            process.wait()
        log.close()
        del running[label]
        finish(label, status, now - began, limit)

with open(os.path.join(out, "summary.txt"), "w") as summary:
    for label, (status, seconds) in outcome.items():
        summary.write(f"{label}: {status}, {seconds:.0f} s\n")
        if status != "passed":
            try:
                lines = open(os.path.join(out, "logs", label + ".log"), errors="replace").read().splitlines()
            except OSError:
                lines = []
            ended = (re.match(r"\[  FAILED  \] ([^ ,]+\.[^ ,]+)", l) for l in lines)
            failed = sorted({m.group(1) for m in ended if m})
            for name in failed:
                summary.write(f"    failed: {name}\n")
sys.exit(0 if all(s == "passed" for s, _ in outcome.values()) else 1)
EOF

rm -f "$work/out/status" "$work/out/results.txt" "$work/out/summary.txt" "$work/out/job.log"
rm -rf "$work/out/logs"
echo "windows i686 in a virtual machine: $cpus processors, $memory; results in $work/out"
# The emulator's IRET from user mode checks the user stack as the kernel's
# own access when SMAP is on, and wine enters 32-bit code by IRET: SMAP off.
# The shared root spans several file systems: their inode numbers remapped.
limit=()
[ "$stop_after" -gt 0 ] && limit=(timeout $(( stop_after + 300 )))
"${limit[@]}" qemu-system-x86_64 -machine q35 -accel tcg,thread=multi -cpu max,-smap -smp "$cpus" -m "$memory" \
  -kernel "$work/kernel/vmlinuz" -initrd "$work/initramfs.gz" \
  -append "console=ttyS0 quiet panic=-1 nosmap vmjob=$work/job.sh" \
  -display none -monitor none -serial stdio -no-reboot -nic none \
  -virtfs local,path=/,mount_tag=hostroot,security_model=none,readonly=on,multidevs=remap \
  -virtfs "local,path=$work/out,mount_tag=vmout,security_model=none" < /dev/null | tee "$work/console.log" || true
cat "$work/out/summary.txt" 2>/dev/null || echo "windows i686 in a virtual machine: no summary (see $work/console.log)"
status=$(cat "$work/out/status" 2>/dev/null || echo 1)
exit $(( status != 0 ))
