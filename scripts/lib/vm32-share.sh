# Sourced in the emulated PC (scripts/vm32) before Wine runs programs from the clone shared with
# it. A Wine program started from the 9p share never gets going (the same file copied to the
# guest's own disk starts in seconds): a folder of programs is copied to the guest's disk and the
# copy mounted in its place, at the same path; the share's folder stays reachable beside it.
#
#   vm32_run_from_local_disk FOLDER     # FOLDER: an absolute path on the share
#   vm32_share_folder FOLDER            # where the share's FOLDER is reachable then

vm32_share_folder() {
  echo "/var/tmp/zemko-share$1"
}

vm32_run_from_local_disk() {
  local folder=$1 copy=/var/tmp/zemko-local$1 share
  share=$(vm32_share_folder "$folder")
  [[ ${ZEMKO_EMULATED:-} == 1 ]] || return 0
  mountpoint -q "$folder" && return 0
  mkdir -p "$copy" "$share"
  cp -a "$folder/." "$copy/" &&
    mount --bind "$folder" "$share" &&
    mount --bind "$copy" "$folder"
}
