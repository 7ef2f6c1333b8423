#!/usr/bin/env python3
"""Makes the release package of netmend: the zip and its SHA256SUMS.

The zip is the same, byte for byte, for the same commit: its entries come
in a fixed order, with fixed attributes, dated from SOURCE_DATE_EPOCH when
it is set, else from the commit. When NETMEND_SIGN_PKCS12 and
NETMEND_SIGN_PASSWORD are set, the netmend.exe that goes into the zip is
first signed with Authenticode (SHA-256) by osslsigncode; the password
reaches it through a pipe, never a command line, a file or the output. A
timestamp is added only when NETMEND_SIGN_TIMESTAMP_URL is set.

Usage: release.py SOURCE_DIR OUTPUT_DIR ZIP_NAME EXE README LICENSE ADDRESS
                  TOOLCHAIN
(ADDRESS: the program's web address, which the signature names;
TOOLCHAIN: what made EXE, which SHA256SUMS names on its first line)
"""
import hashlib
import os
import shutil
import subprocess
import sys
import time
import zipfile

NAME = "netmend"
EARLIEST = 315532800  # 1980-01-01, the first date a zip entry can hold


def release_time(source_dir):
    epoch = os.environ.get("SOURCE_DATE_EPOCH")
    if not epoch:
        try:
            epoch = subprocess.run(
                ["git", "-C", source_dir, "log", "-1", "--format=%ct"],
                check=True, capture_output=True, text=True).stdout.strip()
        except (OSError, subprocess.CalledProcessError):
            sys.exit("release.py: not a git checkout; set SOURCE_DATE_EPOCH")
    return time.gmtime(max(int(epoch), EARLIEST))[:6]


def sign(exe, signed, address):
    # "-readpass /dev/stdin", not "-": osslsigncode 2.5 (Debian 12) knows
    # only a file name there.
    command = ["osslsigncode", "sign",
               "-pkcs12", os.environ["NETMEND_SIGN_PKCS12"],
               "-readpass", "/dev/stdin",
               "-h", "sha256", "-n", NAME, "-i", address]
    url = os.environ.get("NETMEND_SIGN_TIMESTAMP_URL")
    if url:
        command += ["-ts", url]
    command += ["-in", exe, "-out", signed]
    remove(signed)
    # The password goes through the pipe alone, not the signer's environment.
    env = {k: v for k, v in os.environ.items() if k != "NETMEND_SIGN_PASSWORD"}
    done = subprocess.run(command, input=os.environ["NETMEND_SIGN_PASSWORD"],
                          text=True, capture_output=True, env=env)
    if done.returncode != 0:
        sys.exit("release.py: signing failed:\n" + done.stdout + done.stderr)


def wants_signing():
    """True when both signing variables are set, False when neither is; a
    package asked to be signed by half stops, naming what is missing (the
    password itself is never shown)."""
    key = "NETMEND_SIGN_PKCS12" in os.environ
    password = "NETMEND_SIGN_PASSWORD" in os.environ
    if key != password:
        given, missing = (("NETMEND_SIGN_PKCS12", "NETMEND_SIGN_PASSWORD")
                          if key else
                          ("NETMEND_SIGN_PASSWORD", "NETMEND_SIGN_PKCS12"))
        sys.exit(f"release.py: {given} is set but {missing} is not; set "
                 "both to sign the package, or neither")
    if key and not os.environ["NETMEND_SIGN_PKCS12"]:
        sys.exit("release.py: NETMEND_SIGN_PKCS12 is empty")
    return key


def remove(path):
    if os.path.exists(path):
        os.remove(path)


def add(archive, name, path, date):
    entry = zipfile.ZipInfo(name, date_time=date)
    entry.create_system = 0   # MS-DOS: no Unix owner or mode
    entry.external_attr = 0x20  # FILE_ATTRIBUTE_ARCHIVE, as Windows writes
    entry.compress_type = zipfile.ZIP_DEFLATED
    with open(path, "rb") as f:
        archive.writestr(entry, f.read(), compresslevel=9)


def sha256(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def main():
    (source_dir, out_dir, zip_name, exe, readme, license_file,
     address, toolchain) = sys.argv[1:9]
    zip_path = os.path.join(out_dir, zip_name)
    sums_path = os.path.join(out_dir, "SHA256SUMS")
    # A run that fails leaves no package from an earlier run that would
    # look like its own.
    for path in (zip_path, zip_path + ".part", sums_path, sums_path + ".part"):
        remove(path)
    signing = wants_signing()
    date = release_time(source_dir)
    os.makedirs(os.path.join(out_dir, "package"), exist_ok=True)
    staged = os.path.join(out_dir, "package", "netmend.exe")
    if signing:
        sign(exe, staged, address)
        print("netmend.exe signed")
    else:
        shutil.copyfile(exe, staged)
    # Each file is written under a name of its own and given its name only
    # when whole; a run that fails on the way leaves neither.
    try:
        with zipfile.ZipFile(zip_path + ".part", "w") as archive:
            add(archive, "netmend.exe", staged, date)
            add(archive, "README.txt", readme, date)
            add(archive, "LICENSE.txt", license_file, date)
        os.replace(zip_path + ".part", zip_path)
        # The format sha256sum -c reads: the zip, and the program it holds,
        # after a comment line (sha256sum skips a line that begins with
        # "#") that names the toolchain: a zip made on another Debian than
        # the published one's says so beside it.
        with open(sums_path + ".part", "w", newline="\n") as f:
            f.write(f"# netmend.exe made with {toolchain}\n")
            f.write(f"{sha256(zip_path)}  {zip_name}\n")
            f.write(f"{sha256(staged)}  netmend.exe\n")
        os.replace(sums_path + ".part", sums_path)
    except OSError as error:
        for path in (zip_path, zip_path + ".part", sums_path + ".part"):
            remove(path)
        sys.exit(f"release.py: {error}")
    print(f"wrote {zip_path} and SHA256SUMS")


if __name__ == "__main__":
    main()
