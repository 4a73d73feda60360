# Sourced by scripts/vm32: makes the emulated PC's disk image, a Debian bookworm guest with Wine of
# both bitnesses, a virtual display, CTest, a kernel and the locales the tests run under. Made once
# per recipe and kept outside the clone, in /var/cache/zemko-vm32/<hash of the recipe> (or the
# folder ZEMKO_VM32_CACHE names, for a run that must make its own), so that the next run on the
# same machine starts at once:
#
#   vm32_image_folder ROOT   # prints the folder that holds (or will hold) the image
#   vm32_make_image ROOT     # makes it unless it is there; the folder holds vmlinuz, initrd.img, root.img
#
# No mounting of the image: the root folder is made with debootstrap and packages installed in a
# chroot, then written into a file system image with mke2fs -d.

readonly vm32_cache=${ZEMKO_VM32_CACHE:-/var/cache/zemko-vm32}

# What makes the image: these scripts, the guest's init and first boot, and scripts/wine-run, whose
# prefixes the first boot makes in the image.
vm32_recipe_files=(
  scripts/lib/vm32-image.sh
  scripts/lib/vm32-init
  scripts/lib/vm32-first-boot
  scripts/wine-run
)

# Wine of both bitnesses and its fonts, the virtual display and the tools that check it, CTest (the
# tests run where they were listed), the locales (ja_JP for the code page 932 tests), and a kernel
# with an initrd that finds a virtio disk.
vm32_packages=(
  wine wine32:i386 wine64 fonts-wine fonts-wqy-microhei
  xvfb xauth x11-utils
  locales cmake
  linux-image-amd64 kmod
)

vm32_image_folder() {
  local root=$1 hash
  hash=$(cd "$root" && cat "${vm32_recipe_files[@]}" | sha256sum | cut -c1-16)
  echo "$vm32_cache/$hash"
}

vm32_log() {
  echo "vm32: $*" >&2
}

# Mounts what package scripts expect inside the chroot, for as long as the installation runs.
vm32_chroot_mounts() {
  local folder=$1
  mount -t proc proc "$folder/proc"
  mount -t sysfs sys "$folder/sys"
  mount --bind /dev "$folder/dev"
  mount --bind /dev/pts "$folder/dev/pts"
}

vm32_chroot_unmounts() {
  local folder=$1 point
  for point in dev/pts dev sys proc; do
    mountpoint -q "$folder/$point" && umount -l "$folder/$point"
  done
  return 0
}

vm32_in_chroot() {
  local folder=$1
  shift
  chroot "$folder" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
    DEBIAN_FRONTEND=noninteractive LANG=C.UTF-8 "$@"
}

# The guest takes Debian's packages from where this machine takes them.
vm32_apt_sources() {
  local folder=$1
  if [[ -f /etc/apt/sources.list.d/debian.sources ]]; then
    rm -f "$folder/etc/apt/sources.list"
    cp /etc/apt/sources.list.d/debian.sources "$folder/etc/apt/sources.list.d/"
  fi
  cp /etc/resolv.conf "$folder/etc/resolv.conf"
  # No service starts inside the chroot.
  printf '#!/bin/sh\nexit 101\n' >"$folder/usr/sbin/policy-rc.d"
  chmod +x "$folder/usr/sbin/policy-rc.d"
}

# The i386 packages' maintainer scripts that run a 32-bit helper fail here, where the kernel runs
# no 32-bit code (libglib2.0-0:i386 builds its module cache so): a package left half-configured
# so is marked configured without its script, and dpkg goes on with the others. The guest runs
# Wine alone, which needs none of those caches.
vm32_configure_despite_32_bit_helpers() {
  local folder=$1 package round
  for round in 1 2 3 4; do
    vm32_in_chroot "$folder" dpkg --configure -a >/dev/null 2>&1 && return 0
    for package in $(vm32_in_chroot "$folder" dpkg-query -W -f '${Package}:${Architecture} ${db:Status-Abbrev}\n' |
      awk '$1 ~ /:i386$/ && $2 ~ /^iF/ {print $1}'); do
      vm32_log "configuring $package without its maintainer script, which runs 32-bit code"
      printf '#!/bin/sh\nexit 0\n' >"$folder/var/lib/dpkg/info/$package.postinst"
    done
  done
  vm32_in_chroot "$folder" dpkg --configure -a
}

# Each package that touches the kernel's modules would make the initrd again, a few minutes each
# time: it is made once, after them all.
vm32_hold_off_initrd() {
  local folder=$1
  vm32_in_chroot "$folder" dpkg-divert --local --rename --add /usr/sbin/update-initramfs >/dev/null
  printf '#!/bin/sh\nexit 0\n' >"$folder/usr/sbin/update-initramfs"
  chmod +x "$folder/usr/sbin/update-initramfs"
}

# The disk is qemu's virtio one, whatever the machine that makes the initrd has.
vm32_make_initrd() {
  local folder=$1
  rm -f "$folder/usr/sbin/update-initramfs"
  vm32_in_chroot "$folder" dpkg-divert --local --rename --remove /usr/sbin/update-initramfs >/dev/null
  printf '%s\n' virtio_pci virtio_blk >>"$folder/etc/initramfs-tools/modules"
  vm32_in_chroot "$folder" update-initramfs -c -k all >/dev/null 2>&1
}

vm32_install_packages() {
  local folder=$1
  vm32_in_chroot "$folder" dpkg --add-architecture i386
  vm32_in_chroot "$folder" apt-get update -qq
  vm32_hold_off_initrd "$folder"
  if ! vm32_in_chroot "$folder" apt-get install -y -qq --no-install-recommends "${vm32_packages[@]}" \
    >"$folder.apt.log" 2>&1; then
    vm32_configure_despite_32_bit_helpers "$folder"
    vm32_in_chroot "$folder" apt-get install -y -qq --no-install-recommends "${vm32_packages[@]}" >/dev/null
  fi
  [[ -z $(vm32_in_chroot "$folder" dpkg --audit) ]] || { vm32_log "packages left unconfigured"; return 1; }
  vm32_in_chroot "$folder" localedef -i ja_JP -f UTF-8 ja_JP.UTF-8
  vm32_make_initrd "$folder"
  vm32_in_chroot "$folder" apt-get clean
  rm -f "$folder/usr/sbin/policy-rc.d"
}

# The guest's own init (see vm32-init), and what its first boot needs.
vm32_install_init() {
  local root=$1 folder=$2
  install -m 755 "$root/scripts/lib/vm32-init" "$folder/sbin/zemko-init"
  echo zemko-vm32 >"$folder/etc/hostname"
  printf '/dev/vda / ext4 rw 0 0\n' >"$folder/etc/fstab"
}

# The root folder written into an ext4 image, with room for the Wine prefixes (each holds a copy
# of Wine's DLLs of both bitnesses: three of them did not fit in 3 GB) and the tests' scratch
# files. The file is sparse: what is not written takes no room.
vm32_write_disk_image() {
  local folder=$1 image=$2 megabytes
  megabytes=$(($(du -sm "$folder" | cut -f1) + 16384))
  mke2fs -q -t ext4 -L zemko-root -d "$folder" "$image" "${megabytes}M"
}

vm32_make_image() {
  local root=$1 final work started
  final=$(vm32_image_folder "$root")
  [[ -f $final/ready ]] && return 0
  mkdir -p "$vm32_cache"
  exec 8>"$vm32_cache/.lock"
  flock 8
  if [[ -f $final/ready ]]; then exec 8>&-; return 0; fi
  started=$(date +%s)
  work="$final.making"
  rm -rf "$work"
  mkdir -p "$work"
  local folder=$work/root
  trap 'vm32_chroot_unmounts "'"$folder"'"' EXIT
  vm32_log "making the emulated PC's image in $final (once per recipe)"
  debootstrap --variant=minbase bookworm "$folder" >"$work/debootstrap.log" 2>&1 ||
    { vm32_log "debootstrap failed, see $work/debootstrap.log"; return 1; }
  vm32_apt_sources "$folder"
  vm32_chroot_mounts "$folder"
  vm32_install_packages "$folder"
  vm32_chroot_unmounts "$folder"
  trap - EXIT
  vm32_install_init "$root" "$folder"
  cp "$folder"/boot/vmlinuz-* "$work/vmlinuz"
  cp "$folder"/boot/initrd.img-* "$work/initrd.img"
  vm32_log "packages installed after $(($(date +%s) - started)) s; writing the disk image"
  vm32_write_disk_image "$folder" "$work/root.img"
  rm -rf "$folder"
  vm32_log "disk image written after $(($(date +%s) - started)) s; first boot: the Wine prefixes"
  vm32_first_boot "$root" "$work" || { vm32_log "the first boot failed"; return 1; }
  touch "$work/ready"
  rm -rf "$final"
  mv "$work" "$final"
  vm32_log "image made in $(($(date +%s) - started)) s"
  exec 8>&-
}
