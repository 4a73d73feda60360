# Sourced in the emulated PC (scripts/vm32) before Wine runs programs from the clone shared with
# it. Wine maps a program's file into memory, which the 9p share as the init mounts it (no cache)
# does not serve: a test program started from it never gets going. The same folder, shared a
# second time (scripts/vm32's tag zemko-mmap), is mounted over it with cache=mmap.
#
#   vm32_share_for_wine ROOT   # ROOT: the clone's path, the same in the guest as on the host

vm32_share_for_wine() {
  local share=$1
  [[ ${ZEMKO_EMULATED:-} == 1 ]] || return 0
  awk -v share="$share" '$2 == share && $3 == "9p" && $4 ~ /cache=mmap/ {found = 1} END {exit !found}' \
    /proc/mounts && return 0
  mount -t 9p -o trans=virtio,version=9p2000.L,msize=262144,cache=mmap zemko-mmap "$share"
}
