# Sourced by windows/build and windows/test: installs the Debian packages a
# script needs when they are missing (a fresh Debian 12 machine has none of
# them).  Packages of the i386 architecture (wine32:i386) first enable it.

# ensure_packages PACKAGE...
ensure_packages() {
    missing=""
    for package in "$@"; do
        if ! dpkg-query -W -f='${db:Status-Abbrev}' "$package" 2>/dev/null | grep -q '^ii'; then
            missing="$missing $package"
        fi
    done
    [ -z "$missing" ] && return 0

    echo "installing:$missing" >&2
    sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        if command -v sudo >/dev/null 2>&1; then
            sudo="sudo"
        else
            echo "error: missing packages:$missing (run as root or install sudo)" >&2
            return 1
        fi
    fi
    case "$missing" in
    *:i386*)
        if ! dpkg --print-foreign-architectures | grep -qx i386; then
            $sudo dpkg --add-architecture i386
        fi
        ;;
    esac
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get update
    # shellcheck disable=SC2086  # one word per package
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y $missing
}
