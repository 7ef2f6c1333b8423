#!/usr/bin/env bash
# The signing path of the release package, with a throwaway code-signing
# certificate made here: the signed netmend.exe verifies against it, still
# passes the release checks and runs, stays small (256 KiB), and without its
# signature is byte for byte the unsigned build. The password never shows.
# Usage: signing_test.sh BUILD_DIR SOURCE_DIR ZIP_NAME ADDRESS TOOLCHAIN
#        (the win32 build; ADDRESS, the program's web address; TOOLCHAIN,
#        what made it, as the build names it)
set -u
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
zip_name=$3
address=$4
toolchain=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/../lib/check.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../lib/screens.sh"
quit=$(screens_text kQuitAnswer)

# osslsigncode as the packager finds it on PATH: a wrapper that records its
# arguments, its environment and its standard input, then runs the real one.
mkdir "$work/bin"
real_signer=$(command -v osslsigncode)
cat >"$work/bin/osslsigncode" <<WRAPPER
#!/bin/sh
printf '%s\n' "\$@" >"$work/signer.args"
env >"$work/signer.env"
cat >"$work/signer.stdin"
exec "$real_signer" "\$@" <"$work/signer.stdin"
WRAPPER
chmod +x "$work/bin/osslsigncode"

# Runs the packager on the win32 build into OUT, with osslsigncode as the
# wrapper, its output in OUT.log. Neither signing variable nor
# SOURCE_DATE_EPOCH is set but by the VARIABLE=VALUE given; the licence it
# packs is $licence.
licence="$build/package/LICENSE.txt"
pack() {  # OUT [VARIABLE=VALUE...]
  local out=$1
  shift
  PATH="$work/bin:$PATH" env -u SOURCE_DATE_EPOCH -u NETMEND_SIGN_PKCS12 \
    -u NETMEND_SIGN_PASSWORD "$@" \
    python3 "$source/cmake/release.py" "$source" "$out" "$zip_name" \
    "$build/netmend.exe" "$build/package/README.txt" "$licence" "$address" \
    "$toolchain" >"$out.log" 2>&1
}

# Packs into OUT with the key, and PASSWORD for it, dated from the commit.
package() {  # OUT PASSWORD
  pack "$1" NETMEND_SIGN_PKCS12="$work/signer.p12" NETMEND_SIGN_PASSWORD="$2"
}

lacks() { ! grep -qF -- "$1" "$2"; }
has_exactly() { [ "$(cat "$2")" = "$1" ]; }
# Every entry of the zip ZIP is dated at the time T, to the two seconds
# that a zip date can tell.
dated() {  # ZIP T
  python3 - "$1" "$2" <<'PY'
import sys, time, zipfile
t = int(sys.argv[2])
want = time.gmtime(t - t % 2)[:6]
dates = [entry.date_time for entry in zipfile.ZipFile(sys.argv[1]).infolist()]
sys.exit(0 if dates and all(d == want for d in dates) else 1)
PY
}
listed() {  # SUMS: the names SHA256SUMS lists, one a line
  awk '!/^#/ { print $2 }' "$1"
}
size_below() { [ "$(stat -c %s "$1")" -lt "$2" ]; }
logged() {  # LOG COMMAND...: runs COMMAND with its output in LOG
  local log=$1
  shift
  "$@" >"$log" 2>&1
}

# Not exported: only openssl gets it from the environment, the packager
# from its own variable.
NETMEND_TEST_PASSWORD=$(openssl rand -hex 16)
openssl req -x509 -newkey rsa:2048 -nodes -days 1 \
  -keyout "$work/key.pem" -out "$work/cert.pem" \
  -subj "/CN=netmend test signer" \
  -addext "keyUsage=critical,digitalSignature" \
  -addext "extendedKeyUsage=codeSigning" 2>/dev/null
NETMEND_TEST_PASSWORD=$NETMEND_TEST_PASSWORD openssl pkcs12 -export -inkey "$work/key.pem" -in "$work/cert.pem" \
  -out "$work/signer.p12" -passout env:NETMEND_TEST_PASSWORD

package "$work/out" "$NETMEND_TEST_PASSWORD"
check "the signed package is made" test $? -eq 0
check "the password is not printed" lacks "$NETMEND_TEST_PASSWORD" "$work/out.log"
check "osslsigncode ran through the wrapper" test -s "$work/signer.args"
check "the password is not on osslsigncode's command line" \
  lacks "$NETMEND_TEST_PASSWORD" "$work/signer.args"
check "the password is not in osslsigncode's environment" \
  lacks "$NETMEND_TEST_PASSWORD" "$work/signer.env"
check "the password is osslsigncode's standard input" \
  has_exactly "$NETMEND_TEST_PASSWORD" "$work/signer.stdin"
check "SHA256SUMS lists the zip and netmend.exe, nothing else" \
  test "$(listed "$work/out/SHA256SUMS")" = "$zip_name
netmend.exe"
check "SHA256SUMS's first line names the toolchain that made netmend.exe" \
  test "$(head -1 "$work/out/SHA256SUMS")" = "# netmend.exe made with $toolchain"
check "the zip holds netmend.exe, README.txt and LICENSE.txt, in that order" \
  test "$(python3 -c 'import sys, zipfile; print(" ".join(zipfile.ZipFile(sys.argv[1]).namelist()))' \
         "$work/out/$zip_name")" = "netmend.exe README.txt LICENSE.txt"
check "every entry is dated from the commit" \
  dated "$work/out/$zip_name" "$(git -C "$source" log -1 --format=%ct)"
mkdir "$work/dated"
pack "$work/dated" SOURCE_DATE_EPOCH=1700000001
check "with SOURCE_DATE_EPOCH every entry is dated from it" \
  dated "$work/dated/$zip_name" 1700000001

mkdir "$work/unzipped"
python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' \
  "$work/out/$zip_name" "$work/unzipped"
signed="$work/unzipped/netmend.exe"
check "the signature verifies" logged "$work/verify.log" \
  osslsigncode verify -CAfile "$work/cert.pem" -in "$signed"
check "it is a SHA-256 signature" \
  grep -qE "^Message digest algorithm *: SHA256" "$work/verify.log"
check "it names the program" \
  grep -qF "Text description: netmend" "$work/verify.log"
check "it gives the web address" \
  grep -qF "URL description: $address" "$work/verify.log"
# The aim is 256 KiB, which the published zip's toolchain (the win32
# thread model) meets; the posix model's (Debian 13's GCC 14) links
# winpthreads in, about 33 KiB more, and is held to 288 KiB.
case $toolchain in
  *"(posix threads)"*) kib=288 ;;
  *) kib=256 ;;
esac
check "the signed exe is under $kib KiB" size_below "$signed" $((kib * 1024))
cp "$work/out/$zip_name" "$work/out/SHA256SUMS" "$work/unzipped/"
check "SHA256SUMS checks the zip and the signed exe" \
  sh -c "cd '$work/unzipped' && sha256sum -c --strict --quiet SHA256SUMS"

# (those of the test package's programs are the release test's)
check "the signed exe passes the release checks" logged "$work/release.log" \
  env NETMEND_EXE="$(winepath -w "$signed")" wine "$build/release_tests.exe" \
  --gtest_filter=-TestPackage.*
printf '%s\r\n' "$quit" | wine "$signed" >"$work/run.log" 2>&1
check "the signed exe runs: Quit ends with 0" test $? -eq 0
check "the signed exe shows its menu" grep -qF "$quit. Quit" "$work/run.log"

osslsigncode remove-signature -in "$signed" -out "$work/removed.exe" >/dev/null
check "without its signature it is the unsigned build" \
  cmp -s "$work/removed.exe" "$build/netmend.exe"

# A failed run leaves no package, not even one from an earlier run.
stale() { mkdir -p "$1" && touch "$1/$zip_name" "$1/SHA256SUMS"; }
no_package() { [ ! -e "$1/$zip_name" ] && [ ! -e "$1/SHA256SUMS" ]; }

stale "$work/wrong"
package "$work/wrong" "not-the-password"
check "a wrong password fails the package" test $? -ne 0
check "no package is left after a failed signing" no_package "$work/wrong"
check "a wrong password is not printed" lacks "not-the-password" "$work/wrong.log"

# Signing asked for by half: the package stops and names what is missing.
half() {  # OUT VARIABLE=VALUE...
  stale "$1"
  pack "$@"
}
half "$work/key-only" NETMEND_SIGN_PKCS12="$work/signer.p12"
check "a key without a password fails the package" test $? -ne 0
check "it names the missing password variable" \
  grep -qF "NETMEND_SIGN_PASSWORD is not" "$work/key-only.log"
check "no package is left without a password" no_package "$work/key-only"
half "$work/password-only" NETMEND_SIGN_PASSWORD="$NETMEND_TEST_PASSWORD"
check "a password without a key fails the package" test $? -ne 0
check "it names the missing key variable" \
  grep -qF "NETMEND_SIGN_PKCS12 is not" "$work/password-only.log"
check "the password is not printed without a key" \
  lacks "$NETMEND_TEST_PASSWORD" "$work/password-only.log"
check "no package is left without a key" no_package "$work/password-only"

# An empty key path with a password: the package stops before the signer.
rm -f "$work/signer.args"
half "$work/empty-key" NETMEND_SIGN_PKCS12= \
  NETMEND_SIGN_PASSWORD="$NETMEND_TEST_PASSWORD"
check "an empty key path fails the package" test $? -ne 0
check "it names the empty key variable" \
  grep -qF "NETMEND_SIGN_PKCS12 is empty" "$work/empty-key.log"
check "osslsigncode never starts for an empty key path" \
  test ! -e "$work/signer.args"
check "no package is left for an empty key path" no_package "$work/empty-key"

# A run that fails while zipping (a file to pack is missing) leaves no zip,
# whole or in part, and no SHA256SUMS.
stale "$work/half-zipped"
licence="$work/no-such-licence" pack "$work/half-zipped"
check "a file missing from the zip fails the package" test $? -ne 0
check "it names the missing file" \
  grep -qF "no-such-licence" "$work/half-zipped.log"
check "no package is left when zipping fails" no_package "$work/half-zipped"
check "no part of the zip is left when zipping fails" \
  test -z "$(ls "$work/half-zipped" | grep -v '^package$')"

# A packager ended while it writes the zip (power, Ctrl+C, a time limit)
# leaves no zip under the package's name: the licence it packs last is a
# named pipe that never ends, which holds it there.
mkfifo "$work/endless-licence"
licence="$work/endless-licence" pack "$work/killed" &
for _ in $(seq 100); do
  [ -s "$work/killed/$zip_name.part" ] || [ -e "$work/killed/$zip_name" ] && break
  sleep 0.1
done
pkill -KILL -f "release.py $source $work/killed " 2>/dev/null
wait
check "a packager ended while zipping leaves no zip under its name" \
  test ! -e "$work/killed/$zip_name"

[ "$failures" -eq 0 ] || tail -n 20 "$work/verify.log" "$work/release.log"
checks_done
