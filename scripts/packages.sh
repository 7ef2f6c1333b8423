# The reader of scripts/packages.txt, sourced by scripts/setup.sh and
# scripts/test-debian13.

# The release of the Debian this runs on, as its number ("12").
debian_release() {
  local VERSION_ID=
  # shellcheck disable=SC1091  # the system's file
  . /etc/os-release
  printf '%s\n' "${VERSION_ID%%.*}"
}

# The packages for RELEASE, one a line; a line of the table that names no
# package for it stops the set-up, naming the line.
packages_for() {  # RELEASE
  local release=$1 line word chosen
  while read -r line; do
    case $line in '#'* | '') continue ;; esac
    case $line in
      [0-9]*:*)  # RELEASE:NAME words
        chosen=
        for word in $line; do
          [ "${word%%:*}" = "$release" ] && chosen=${word#*:}
        done
        if [ -z "$chosen" ]; then
          echo "scripts/packages.txt names no package for Debian" \
               "'$release' in: $line" >&2
          return 1
        fi
        printf '%s\n' "$chosen" ;;
      *) printf '%s\n' "$line" ;;
    esac
  done <"$(dirname "${BASH_SOURCE[0]}")/packages.txt"
}
