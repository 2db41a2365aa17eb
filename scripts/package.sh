#!/usr/bin/env bash
# Builds the Debian package lentar_<version>_<architecture>.deb and the Windows zip
# lentar-<version>-windows.zip into build-package/, from the files of the checkout, installing
# the Debian packages that this needs, and says where they are. The version is the CMake
# project version.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

# The libraries of the build are build dependencies of the package too: a library added to
# scripts/packages.txt and not to debian/control would be missing where the package is built.
build_depends=$(sed -n '/^Build-Depends:/,/^[A-Z]/p' "$root/debian/control")
while read -r library; do
  grep -qw -- "$library" <<<"$build_depends" || {
    echo "debian/control: Build-Depends lacks $library of scripts/packages.txt" >&2
    exit 1
  }
done < <(grep -E '^[a-z0-9.+-]+-dev$' "$root/scripts/packages.txt")
"$root/scripts/install-deps.sh" "$root/scripts/packages.txt" "$root/scripts/packages-package.txt"

version=$(sed -n 's/^project(lentar VERSION \([0-9][0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
[ -n "$version" ] || {
  echo "CMakeLists.txt names no project version" >&2
  exit 1
}
out="$root/build-package"
rm -rf "$out"
mkdir -p "$out"
log="$out/build.log"
failed() {
  tail -n 40 "$log" >&2
  exit 1
}

# dpkg-buildpackage builds inside the source tree and writes the package beside it: a copy
# of the checkout, without its build directories, keeps both out of the checkout. The
# changelog that gives the package its version is written into the copy.
source="$out/lentar-$version"
mkdir "$source"
tar -C "$root" --exclude=./.git --exclude='./build*' --exclude=./out -cf - . |
  tar -C "$source" -xf -
maintainer=$(sed -n 's/^Maintainer: //p' "$source/debian/control")
date=$(git -C "$root" log -1 --format=%aD 2>/dev/null || date -R)
cat >"$source/debian/changelog" <<EOF
lentar ($version) unstable; urgency=medium

  * Release $version.

 -- $maintainer  $date
EOF

echo "Building the Debian package (log: $log)"
(cd "$source" && dpkg-buildpackage -us -uc -b) >"$log" 2>&1 || failed
deb="$out/lentar_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || {
  echo "dpkg-buildpackage made no $deb" >&2
  exit 1
}

echo "Building lentar.exe"
windows="$out/windows"
cmake -S "$source" -B "$windows" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLENTAR_TESTS=OFF \
  -DCMAKE_TOOLCHAIN_FILE="$source/cmake/mingw-w64.cmake" >>"$log" 2>&1 || failed
cmake --build "$windows" --target lentar >>"$log" 2>&1 || failed
# The zip's files, the texts with Windows line ends.
files="$out/zip"
mkdir "$files"
x86_64-w64-mingw32-strip -o "$files/lentar.exe" "$windows/lentar.exe"
sed 's/$/\r/' "$source/settings/LENTAR98.INI" >"$files/LENTAR98.INI"
sed 's/$/\r/' "$source/docs/windows-install.txt" >"$files/README.txt"
zip="$out/lentar-$version-windows.zip"
(cd "$files" && zip -q -X "$zip" lentar.exe LENTAR98.INI README.txt)

echo "Debian package: $deb"
echo "Windows zip: $zip"
