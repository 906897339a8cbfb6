#!/usr/bin/env bash
# Usage: fault_battery.sh CASE CLI EDIT_DRIVER SHIM
#
# Runs the command-line tool's add and delete and the day view's edit (through EDIT_DRIVER) on a
# data directory while something goes wrong, and checks what the almanac promises: the data file
# keeps its old content or gets the complete new content, never a half file; no "Temp.fil" stays
# behind; the user is told clearly, and the status is not 0. After each fault is lifted the same
# operation must succeed and give exactly the content it gives on a healthy disk.
#
# Cases: full_disk read_only_folder write_protected_file failing_write failing_fsync
#        failing_rename folder_in_place linked_data_file killed_mid_rewrite failing_folder_sync
#        pipe_in_place file_size_limit
# Exit status: 0 passed, 1 failed, 77 skipped (the reason is printed).
set -uo pipefail

case_name="$1"
cli="$2"
edit="$3"
shim="$4"

work="$(mktemp -d /tmp/quorvane-fault-XXXXXX)"
chmod 755 "$work" # other users' runs below must reach their folders
mounts=()
cleanup() {
  for mount in "${mounts[@]}"; do umount -l "$mount" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT

# A sanitizer runtime wants to be loaded first; the shim is preloaded in front of it.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"

failures=0
fail() {
  echo "FAIL $*"
  failures=$((failures + 1))
}
skip() {
  echo "SKIPPED: $*"
  exit 77
}
is_root() { [ "$(id -u)" -eq 0 ]; }

# --- The almanac used by every case ---------------------------------------------------------

# seed DIR [PADDING]: the September file and the reminder file, each with PADDING more entries
# (on other days) to make them large.
seed() {
  local dir="$1" padding="${2:-0}"
  mkdir -p "$dir"
  {
    printf '%s\r\n' "B08151940 Uncle Bob" "B09011950 Grandmother" "B09011950Cand her sister" \
      "B09012001 Tim" "S09011990 Snow in town"
    [ "$padding" -gt 0 ] && awk -v n="$padding" 'BEGIN {
      for (i = 0; i < n; i++)
        printf "B0915%04d Filler entry number %07d of a large month file\r\n", 1000 + i % 1000, i }'
  } >"$dir/september.qrv"
  {
    printf '%s\r\n' "R08200915 Pay the" "R08200915Ctax"
    [ "$padding" -gt 0 ] && awk -v n="$padding" 'BEGIN {
      for (i = 0; i < n; i++) printf "R1201     Filler reminder number %07d\r\n", i }'
  } >"$dir/remind.qrv"
}

operations=(cli_add cli_add_reminder cli_delete edit edit_delete)

# The command of an operation on DIR, into the array `cmd`.
op_command() {
  case "$1" in
    cli_add) cmd=("$cli" add birthday 9/1/1960 "Ann Added" --dir "$2") ;;
    cli_add_reminder) cmd=("$cli" add reminder 9/1 "Call home" --dir "$2") ;;
    cli_delete) cmd=("$cli" delete 2025-09-01 Grandmother --dir "$2") ;;
    edit) cmd=("$edit" "$2" 2025-09-01 Grandmother "Grandmother Rose") ;;
    edit_delete) cmd=("$edit" "$2" 2025-09-01 Tim --delete) ;;
  esac
}

# The data file an operation rewrites.
op_file() {
  case "$1" in
    cli_add_reminder) echo remind.qrv ;;
    *) echo september.qrv ;;
  esac
}

# Commands run as this user (set to run as another user).
as_user=()

# run_op OP DIR [VAR=VALUE ...]: runs the operation; its messages go to `message`, its status to
# `status`.
run_op() {
  local op="$1" dir="$2"
  shift 2
  op_command "$op" "$dir"
  message="$("${as_user[@]}" env "$@" "${cmd[@]}" 2>&1 >/dev/null)"
  status=$?
}

# Everything in a folder: names, kinds, modes, link targets, contents.
snapshot() {
  (
    cd "$1" || exit 1
    find . -printf '%p %y %m %l\n' | sort
    find . -type f -exec md5sum {} + | sort
  )
}

# What an operation gives on a healthy disk, from the same seed: $work/reference/OP/FILE.
reference() {
  local op="$1" padding="${2:-0}" dir="$work/reference/$1-${2:-0}"
  if [ ! -d "$dir" ]; then
    seed "$dir" "$padding"
    local saved=("${as_user[@]}")
    as_user=()
    run_op "$op" "$dir"
    as_user=("${saved[@]}")
    [ "$status" -eq 0 ] || fail "reference run of $op: exit $status: $message"
  fi
  echo "$dir/$(op_file "$op")"
}

one_line() { tr '\n' ' ' <<<"$1"; }

# expect_refused LABEL OP DIR REASON SUMMARY [VAR=VALUE ...]: the operation fails with a message
# matching REASON (and "No changes made due to error." when SUMMARY is yes), and nothing in DIR
# changes.
expect_refused() {
  local label="$1" op="$2" dir="$3" reason="$4" summary="$5"
  shift 5
  local before after
  before="$(snapshot "$dir")"
  rm -f "$work/fault.log"
  run_op "$op" "$dir" "$@"
  after="$(snapshot "$dir")"
  local problems=()
  [ "$status" -ne 0 ] || problems+=("exit status 0")
  [ "$summary" = no ] || grep -qF "No changes made due to error." <<<"$message" ||
    problems+=("no 'No changes made due to error.'")
  grep -Eqi "$reason" <<<"$message" || problems+=("no reason matching '$reason'")
  [ "$before" = "$after" ] || problems+=("the folder changed: $(diff <(echo "$before") <(echo "$after") | tr '\n' ' ')")
  [ ! -e "$dir/Temp.fil" ] || problems+=("Temp.fil left")
  if [[ " $* " == *" QV_FAULT_CALLS="* ]] && [ ! -s "$work/fault.log" ]; then
    problems+=("the fault was never injected")
  fi
  if [ ${#problems[@]} -eq 0 ]; then
    echo "ok   $label $op: exit $status, said: $(one_line "$message")"
  else
    fail "$label $op: ${problems[*]}; said: $(one_line "$message")"
  fi
}

# expect_stored LABEL OP DIR [PADDING]: the operation succeeds and its data file (at the end of a
# link, if it is one) is exactly what a healthy run gives; no scratch file is left.
expect_stored() {
  local label="$1" op="$2" dir="$3" padding="${4:-0}"
  local expected
  expected="$(reference "$op" "$padding")"
  run_op "$op" "$dir"
  local file
  file="$(realpath "$dir/$(op_file "$op")")"
  local problems=()
  [ "$status" -eq 0 ] || problems+=("exit status $status")
  cmp -s "$file" "$expected" || problems+=("the data file is not the complete new content")
  [ ! -e "$dir/Temp.fil" ] && [ ! -e "$(dirname "$file")/Temp.fil" ] || problems+=("Temp.fil left")
  if [ ${#problems[@]} -eq 0 ]; then
    echo "ok   $label $op: stored"
  else
    fail "$label $op: ${problems[*]}; said: $(one_line "$message")"
  fi
}

# A small file system of its own, mounted at DIR (root only).
mount_small() {
  mkdir -p "$1"
  mount -t tmpfs -o "size=$2" tmpfs "$1" || skip "cannot mount a tmpfs at $1"
  mounts+=("$1")
}

# --- The cases ------------------------------------------------------------------------------

case_full_disk() {
  is_root || skip "a real full disk needs a small file system of its own (mounting a tmpfs needs root)"
  local disk="$work/disk"
  mount_small "$disk" 2m
  for op in "${operations[@]}"; do
    find "$disk" -mindepth 1 -delete
    seed "$disk" 6000 # about 400 kB per file
    # Leave less room than a copy of the data file needs.
    local free
    free=$(df --output=avail -k "$disk" | tail -n 1)
    dd if=/dev/zero of="$disk/filler" bs=1k count=$((free - 64)) status=none 2>/dev/null
    expect_refused full_disk "$op" "$disk" "disk is full" yes
    rm -f "$disk/filler"
    expect_stored full_disk-freed "$op" "$disk" 6000
  done
}

case_read_only_folder() {
  is_root || skip "a read-only folder is a file system mounted read-only here (mounting needs root; permission bits alone are covered by write_protected_file)"
  local disk="$work/disk"
  mount_small "$disk" 4m
  for op in "${operations[@]}"; do
    mount -o remount,rw "$disk"
    find "$disk" -mindepth 1 -delete
    seed "$disk"
    mount -o remount,ro "$disk"
    expect_refused read_only_folder "$op" "$disk" "read-only" yes
    mount -o remount,rw "$disk"
    expect_stored read_only_folder-rw-again "$op" "$disk"
  done
}

# A data file without any write permission is the user's protection of it: it is not replaced,
# for root either (whose writes permission bits would not stop). For other users the folder's
# and the file's permission bits hold as well: a folder without write permission refuses every
# rewrite, a file without read permission cannot be read at all.
case_write_protected_file() {
  local dir="$work/data"
  for op in "${operations[@]}"; do
    rm -rf "$dir"
    seed "$dir"
    chmod 444 "$dir/september.qrv" "$dir/remind.qrv"
    expect_refused write_protected_file "$op" "$dir" "permission denied" yes
    chmod 644 "$dir/september.qrv" "$dir/remind.qrv"
    expect_stored write_protected_file-writable-again "$op" "$dir"
  done

  if is_root; then
    command -v setpriv >/dev/null || skip "setpriv is needed to run as another user"
    as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    # Copies the other user can reach, wherever the build directory lies.
    mkdir -p "$work/bin"
    cp "$cli" "$edit" "$work/bin/"
    chmod 755 "$work/bin" "$work/bin/"*
    cli="$work/bin/$(basename "$cli")"
    edit="$work/bin/$(basename "$edit")"
    echo "(as user 65534 from here on)"
  fi
  for op in "${operations[@]}"; do
    rm -rf "$dir"
    seed "$dir"
    is_root && chown -R 65534:65534 "$dir"
    chmod 555 "$dir"
    expect_refused folder_without_write_permission "$op" "$dir" "permission denied" yes
    chmod 755 "$dir"
    chmod 000 "$dir/$(op_file "$op")"
    local summary=no # the day cannot be loaded: nothing to edit or delete
    [ "$op" = cli_add ] || [ "$op" = cli_add_reminder ] && summary=yes
    expect_refused unreadable_file "$op" "$dir" "Unable to read .*permission denied" "$summary"
  done
  as_user=()
}

# case_failing CALL REASON: the shim fails CALL on the scratch file.
case_failing() {
  local call="$1" reason="$2"
  [ -f "$shim" ] || { fail "no fault library at $shim"; return; }
  local dir="$work/data"
  for op in "${operations[@]}"; do
    rm -rf "$dir"
    seed "$dir" 6000 # more than one write buffer, so that a write fails halfway
    expect_refused "failing_$call" "$op" "$dir" "$reason" yes LD_PRELOAD="$shim" \
      QV_FAULT_MATCH=Temp.fil QV_FAULT_CALLS="$call" QV_FAULT_WRITE_AFTER=65536 \
      QV_FAULT_LOG="$work/fault.log"
    expect_stored "failing_$call-healthy-again" "$op" "$dir" 6000
  done
}

# The new file is in place, but the folder cannot be flushed after the rename: the change may
# not survive a power cut, so it is no clean success. The data file holds the new content.
case_failing_folder_sync() {
  [ -f "$shim" ] || { fail "no fault library at $shim"; return; }
  local dir="$work/data"
  for op in "${operations[@]}"; do
    rm -rf "$dir"
    seed "$dir"
    local expected
    expected="$(reference "$op")"
    rm -f "$work/fault.log"
    run_op "$op" "$dir" LD_PRELOAD="$shim" QV_FAULT_MATCH="$dir" QV_FAULT_CALLS=fsyncdir \
      QV_FAULT_LOG="$work/fault.log"
    local problems=()
    [ "$status" -ne 0 ] || problems+=("exit status 0")
    grep -qF "The change was written but the folder could not be synced" <<<"$message" ||
      problems+=("not told that the folder was not synced")
    cmp -s "$dir/$(op_file "$op")" "$expected" || problems+=("the data file is not the new content")
    [ ! -e "$dir/Temp.fil" ] || problems+=("Temp.fil left")
    [ -s "$work/fault.log" ] || problems+=("the fault was never injected")
    if [ ${#problems[@]} -eq 0 ]; then
      echo "ok   failing_folder_sync $op: exit $status, said: $(one_line "$message")"
    else
      fail "failing_folder_sync $op: ${problems[*]}; said: $(one_line "$message")"
    fi
  done
}

# A pipe where a data file should be is refused at once (opening it to read would wait for a
# writer for ever), and left as it is.
case_pipe_in_place() {
  local dir="$work/data"
  for op in "${operations[@]}"; do
    rm -rf "$dir"
    seed "$dir"
    local file
    file="$(op_file "$op")"
    rm "$dir/$file"
    mkfifo "$dir/$file"
    expect_refused pipe_in_place "$op" "$dir" "not a regular file" no timeout 20
  done
}

# A file size limit (ulimit -f) smaller than the new file: the write fails with "the file is too
# large" instead of the signal ending the program, and nothing changes.
case_file_size_limit() {
  local dir="$work/data"
  for op in "${operations[@]}"; do
    rm -rf "$dir"
    seed "$dir" 6000 # about 400 kB per file
    # 200 blocks of 512 bytes: the data files are larger, so the scratch file cannot be written.
    expect_refused file_size_limit "$op" "$dir" "file is too large" yes bash -c 'ulimit -f 200 && exec "$@"' limit
  done
}

case_folder_in_place() {
  local dir="$work/data"
  for op in "${operations[@]}"; do
    rm -rf "$dir"
    seed "$dir"
    local file
    file="$(op_file "$op")"
    rm "$dir/$file"
    mkdir "$dir/$file"
    echo "kept" >"$dir/$file/inside"
    local summary=no
    [ "$op" = cli_add ] || [ "$op" = cli_add_reminder ] && summary=yes
    expect_refused folder_in_place "$op" "$dir" "is a folder" "$summary"
  done
}

case_linked_data_file() {
  local dir="$work/data" real="$work/real"
  for op in "${operations[@]}"; do
    rm -rf "$dir" "$real"
    seed "$real"
    mkdir -p "$dir"
    ln -s ../real/september.qrv "$dir/september.qrv"
    ln -s ../real/remind.qrv "$dir/remind.qrv"
    expect_stored linked_data_file "$op" "$dir"
    local file
    file="$(op_file "$op")"
    [ "$(readlink "$dir/$file")" = "../real/$file" ] || fail "linked_data_file $op: the link was not kept"
  done
  # A link to nothing is not followed to create a file somewhere else.
  rm -rf "$dir" "$real"
  mkdir -p "$dir" "$real"
  ln -s ../real/september.qrv "$dir/september.qrv"
  expect_refused dangling_link cli_add "$dir" "Unable to create .*symbolic link" yes
  [ ! -e "$real/september.qrv" ] || fail "dangling_link cli_add: a file was created at the link's target"
}

# A kill at a random moment of a rewrite of a 50 MB file leaves the old or the new file, whole;
# a scratch file may remain, and the next rewrite removes it.
case_killed_mid_rewrite() {
  local dir="$work/data" padding=820000 # about 50 MB
  local ops=(cli_add cli_delete edit)
  seed "$dir" "$padding"
  cp "$dir/september.qrv" "$work/old.qrv"
  echo "data file: $(stat -c %s "$work/old.qrv") bytes"

  # How long each operation takes when it is left alone, and what it gives.
  local -A took
  for op in "${ops[@]}"; do
    cp "$work/old.qrv" "$dir/september.qrv"
    local start end
    start=$(date +%s%N)
    run_op "$op" "$dir"
    end=$(date +%s%N)
    [ "$status" -eq 0 ] || fail "killed_mid_rewrite: $op failed undisturbed: $(one_line "$message")"
    took[$op]=$(((end - start) / 1000000))
    cp "$dir/september.qrv" "$work/new-$op.qrv"
    echo "$op undisturbed: ${took[$op]} ms"
  done

  local kills=0 interrupted=0 old=0 new=0
  for round in $(seq 1 12); do
    local op="${ops[$((round % 3))]}"
    cp "$work/old.qrv" "$dir/september.qrv"
    rm -f "$dir/Temp.fil"
    op_command "$op" "$dir"
    # Anywhere from the start to a little after the end.
    local delay_ms=$((took[$op] * (RANDOM % 120) / 100))
    "${cmd[@]}" >/dev/null 2>&1 &
    local pid=$!
    sleep "$(awk -v ms="$delay_ms" 'BEGIN { printf "%.3f", ms / 1000 }')"
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    kills=$((kills + 1))
    local state
    if cmp -s "$dir/september.qrv" "$work/old.qrv"; then
      state=old
      old=$((old + 1))
    elif cmp -s "$dir/september.qrv" "$work/new-$op.qrv"; then
      state=new
      new=$((new + 1))
    else
      state=broken
      fail "killed_mid_rewrite $op after ${delay_ms} ms: the data file is neither the old nor the new content"
    fi
    local scratch=no
    if [ -e "$dir/Temp.fil" ]; then
      scratch=yes
      interrupted=$((interrupted + 1))
    fi
    echo "kill $round ($op after ${delay_ms} ms): data file $state, Temp.fil left: $scratch"

    # The next rewrite succeeds and cleans up.
    local lines_before lines_after
    lines_before=$(wc -l <"$dir/september.qrv")
    run_op cli_add "$dir"
    lines_after=$(wc -l <"$dir/september.qrv")
    if [ "$status" -ne 0 ] || [ -e "$dir/Temp.fil" ] || [ "$lines_after" -ne $((lines_before + 1)) ]; then
      fail "killed_mid_rewrite: the rewrite after kill $round: exit $status, $lines_before -> $lines_after lines, Temp.fil $([ -e "$dir/Temp.fil" ] && echo left || echo gone): $(one_line "$message")"
    fi
  done
  echo "$kills kills: $old left the old file, $new the new one; $interrupted left a Temp.fil, removed by the next rewrite"
  [ "$interrupted" -gt 0 ] || fail "killed_mid_rewrite: no kill landed during a rewrite"
}

case "$case_name" in
  full_disk) case_full_disk ;;
  read_only_folder) case_read_only_folder ;;
  write_protected_file) case_write_protected_file ;;
  failing_write) case_failing write "disk is full" ;;
  failing_fsync) case_failing fsync "input/output error" ;;
  failing_rename) case_failing rename "input/output error" ;;
  folder_in_place) case_folder_in_place ;;
  failing_folder_sync) case_failing_folder_sync ;;
  pipe_in_place) case_pipe_in_place ;;
  file_size_limit) case_file_size_limit ;;
  linked_data_file) case_linked_data_file ;;
  killed_mid_rewrite) case_killed_mid_rewrite ;;
  *)
    echo "unknown case $case_name"
    exit 2
    ;;
esac

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all checks passed"
