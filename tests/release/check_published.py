"""Checks what scripts/release publishes beside the zip, SHA256SUMS and the winget and Scoop
manifests, and the SHA256SUMS in the zip. The one beside the zip lists the zip alone, the one in
it each executable and nothing else (each names only files that stand beside it); every hash in a
manifest must be the zip's, every manifest must hold the fields its format requires, and each
architecture must name the executable of its bitness.

    check_published.py OUT_FOLDER VERSION

Prints a line per failure; exits 0 when all passed, 1 otherwise.
"""

import hashlib
import json
import re
import struct
import sys
import zipfile
from pathlib import Path

import yaml

PACKAGE_ID = "Zemko.Zemko"
SHA256 = re.compile(r"^[A-Fa-f0-9]{64}$")
ADDRESS = re.compile(r"^[Hh][Tt][Tt][Pp][Ss]?://.+$")
# winget: PackageIdentifier is Publisher.Package, parts without blanks or path characters.
WINGET_ID = re.compile(r'^[^.\s\\/:*?"<>|\x01-\x1f]{1,32}(\.[^.\s\\/:*?"<>|\x01-\x1f]{1,32}){1,7}$')

# The fields that winget's 1.6 schemas require of each file of a multi-file manifest.
WINGET_REQUIRED = {
    "version": ["PackageIdentifier", "PackageVersion", "DefaultLocale", "ManifestType",
                "ManifestVersion"],
    "installer": ["PackageIdentifier", "PackageVersion", "Installers", "ManifestType",
                  "ManifestVersion"],
    "defaultLocale": ["PackageIdentifier", "PackageVersion", "PackageLocale", "Publisher",
                      "PackageName", "License", "ShortDescription", "ManifestType",
                      "ManifestVersion"],
}
WINGET_INSTALLER_REQUIRED = ["Architecture", "InstallerUrl", "InstallerSha256"]
# Lengths from the default locale schema.
WINGET_LENGTHS = {"Publisher": (2, 256), "PackageName": (2, 256), "License": (3, 512),
                  "ShortDescription": (3, 256)}

# Scoop's schema knows these properties and no others; its wiki asks every manifest for the
# first four.
SCOOP_REQUIRED = ["version", "description", "homepage", "license"]
SCOOP_PROPERTIES = {
    "##", "_comment", "architecture", "autoupdate", "bin", "checkver", "cookie", "depends",
    "description", "env_add_path", "env_set", "extract_dir", "extract_to", "hash", "homepage",
    "innosetup", "installer", "license", "msi", "notes", "persist", "post_install",
    "pre_install", "psmodule", "shortcuts", "suggest", "uninstaller", "url", "version",
}
SCOOP_ARCHITECTURE_PROPERTIES = {
    "bin", "checkver", "extract_dir", "hash", "installer", "msi", "post_install", "pre_install",
    "shortcuts", "uninstaller", "url",
}

# The PE machine field of each architecture's executable.
MACHINES = {"x86": 0x14C, "x64": 0x8664}
SCOOP_ARCHITECTURES = {"32bit": "x86", "64bit": "x64"}

failures = []


def fail(message):
    failures.append(message)
    print(f"FAIL: {message}")


def pe_machine(data):
    """The machine field of a PE image's file header, or None when it is no PE image."""
    if len(data) < 0x40 or data[:2] != b"MZ":
        return None
    header = struct.unpack_from("<I", data, 0x3C)[0]
    if data[header:header + 4] != b"PE\0\0":
        return None
    return struct.unpack_from("<H", data, header + 4)[0]


def read_sums(where, text):
    """The names and hashes of a SHA256SUMS, failing each line that sha256sum -c would not read."""
    listed = {}
    for line in text.splitlines():
        match = re.fullmatch(r"([0-9a-f]{64})  (\S+)", line)
        if not match:
            fail(f"{where}: not a sha256sum line: {line!r}")
            continue
        listed[match.group(2)] = match.group(1)
    return listed


def compare_sums(where, listed, expected):
    if set(listed) != set(expected):
        fail(f"{where} lists {sorted(listed)}, not {sorted(expected)}")
    for name, digest in listed.items():
        if name in expected and digest != expected[name]:
            fail(f"{where}: {name} is {expected[name]}, not {digest}")


def check_sums(out, zip_name, zip_hash, members):
    beside = read_sums("SHA256SUMS", (out / "SHA256SUMS").read_text(encoding="utf-8"))
    compare_sums("SHA256SUMS", beside, {zip_name: zip_hash})
    if "SHA256SUMS" not in members:
        fail("the zip holds no SHA256SUMS")
        return
    inside = read_sums("the zip's SHA256SUMS", members["SHA256SUMS"].decode("utf-8"))
    executables = {name: hashlib.sha256(members[name]).hexdigest()
                   for name in ("Zemko.exe", "Zemko64.exe") if name in members}
    compare_sums("the zip's SHA256SUMS", inside, executables)


def check_address(where, address, zip_name):
    if not isinstance(address, str) or not ADDRESS.match(address):
        fail(f"{where}: {address!r} is not an http(s) address")
    elif not address.endswith("/" + zip_name):
        fail(f"{where}: {address} does not name {zip_name}")


def check_executable(where, name, architecture, members):
    if name not in members:
        fail(f"{where}: {name!r} is not in the zip")
    elif pe_machine(members[name]) != MACHINES[architecture]:
        fail(f"{where}: {name} is not an {architecture} executable")


def inherited(entry, document, name):
    """An entry's own field, or the one of the document it is in, which stands for all."""
    return entry.get(name, document.get(name))


def require(where, document, fields):
    if not isinstance(document, dict):
        fail(f"{where}: not a mapping")
        return False
    missing = [field for field in fields if document.get(field) in (None, "", [])]
    for field in missing:
        fail(f"{where}: no {field}")
    return not missing


def load_winget(folder):
    documents = {}
    names = {"version": f"{PACKAGE_ID}.yaml", "installer": f"{PACKAGE_ID}.installer.yaml",
             "defaultLocale": f"{PACKAGE_ID}.locale.en-US.yaml"}
    for kind, name in names.items():
        try:
            documents[kind] = yaml.safe_load((folder / name).read_text(encoding="utf-8"))
        except (OSError, yaml.YAMLError) as error:
            fail(f"winget/{name}: {error}")
    return documents


def check_winget_common(documents, version):
    manifest_versions = set()
    for kind, document in documents.items():
        where = f"winget {kind}"
        if not require(where, document, WINGET_REQUIRED[kind]):
            continue
        if document["ManifestType"] != kind:
            fail(f"{where}: ManifestType is {document['ManifestType']!r}")
        # winget finds each file by the identifier in its name.
        identifier = document["PackageIdentifier"]
        if identifier != PACKAGE_ID or not WINGET_ID.match(str(identifier)):
            fail(f"{where}: PackageIdentifier is {identifier!r}, not {PACKAGE_ID}")
        # A bare 2.00 would be read as the number 2.0.
        if document["PackageVersion"] != version:
            fail(f"{where}: PackageVersion is {document['PackageVersion']!r}, not {version!r}")
        manifest_versions.add(document["ManifestVersion"])
    if len(manifest_versions) > 1:
        fail(f"winget: the files are of different schema versions {sorted(manifest_versions)}")
    locale = documents.get("defaultLocale") or {}
    if (documents.get("version") or {}).get("DefaultLocale") != locale.get("PackageLocale"):
        fail("winget: the version's DefaultLocale is not the default locale file's PackageLocale")
    for field, (shortest, longest) in WINGET_LENGTHS.items():
        value = locale.get(field)
        if not isinstance(value, str) or not shortest <= len(value) <= longest:
            fail(f"winget defaultLocale: {field} {value!r} is not of {shortest} to {longest}"
                 " characters")


def check_winget_installers(document, zip_name, zip_hash, members):
    if not isinstance(document, dict) or not isinstance(document.get("Installers"), list):
        return
    architectures = []
    for index, installer in enumerate(document["Installers"]):
        where = f"winget installer {index}"
        if not require(where, installer, WINGET_INSTALLER_REQUIRED):
            continue
        architecture = installer["Architecture"]
        architectures.append(architecture)
        if architecture not in MACHINES:
            fail(f"{where}: architecture {architecture!r}")
            continue
        kinds = (inherited(installer, document, "InstallerType"),
                 inherited(installer, document, "NestedInstallerType"))
        if kinds != ("zip", "portable"):
            fail(f"{where}: not a zip of portable programs")
        digest = installer["InstallerSha256"]
        if not SHA256.match(str(digest)) or str(digest).lower() != zip_hash:
            fail(f"{where}: InstallerSha256 {digest} is not the zip's {zip_hash}")
        check_address(where, installer["InstallerUrl"], zip_name)
        files = inherited(installer, document, "NestedInstallerFiles")
        if not isinstance(files, list) or len(files) != 1:
            fail(f"{where}: NestedInstallerFiles is {files!r}, not one executable")
            continue
        if require(f"{where} nested file", files[0], ["RelativeFilePath", "PortableCommandAlias"]):
            check_executable(where, files[0]["RelativeFilePath"], architecture, members)
    if sorted(architectures) != sorted(MACHINES):
        fail(f"winget: installers for {architectures}, not one each for {sorted(MACHINES)}")


def check_scoop(path, version, zip_name, zip_hash, members):
    try:
        manifest = json.loads(path.read_text(encoding="utf-8"))
    except (OSError, ValueError) as error:
        fail(f"scoop: {error}")
        return
    if not require("scoop", manifest, SCOOP_REQUIRED):
        return
    for key in sorted(set(manifest) - SCOOP_PROPERTIES):
        fail(f"scoop: {key!r} is no property of a Scoop manifest")
    if manifest["version"] != version or not re.fullmatch(r"[\w\-.+_]+", str(manifest["version"])):
        fail(f"scoop: version is {manifest['version']!r}, not {version!r}")
    if not ADDRESS.match(str(manifest["homepage"])):
        fail(f"scoop: homepage {manifest['homepage']!r} is not an http(s) address")
    architectures = manifest.get("architecture")
    if not isinstance(architectures, dict) or set(architectures) != set(SCOOP_ARCHITECTURES):
        fail(f"scoop: architecture is {architectures!r}, not 32bit and 64bit")
        return
    for key, architecture in SCOOP_ARCHITECTURES.items():
        where = f"scoop {key}"
        entry = architectures[key]
        for unknown in sorted(set(entry) - SCOOP_ARCHITECTURE_PROPERTIES):
            fail(f"{where}: {unknown!r} is no property of an architecture")
        check_address(where, inherited(entry, manifest, "url"), zip_name)
        digest = str(inherited(entry, manifest, "hash"))
        if digest.removeprefix("sha256:").lower() != zip_hash:
            fail(f"{where}: hash {digest} is not the zip's {zip_hash}")
        bins = inherited(entry, manifest, "bin")
        if isinstance(bins, str):
            bins = [bins]
        if not isinstance(bins, list) or len(bins) != 1:
            fail(f"{where}: bin is {bins!r}, not one executable")
            continue
        shim = bins[0] if isinstance(bins[0], list) else [bins[0]]
        check_executable(where, shim[0], architecture, members)


def main():
    out, version = Path(sys.argv[1]), sys.argv[2]
    zip_name = f"Zemko-{version}.zip"
    zip_bytes = (out / zip_name).read_bytes()
    zip_hash = hashlib.sha256(zip_bytes).hexdigest()
    with zipfile.ZipFile(out / zip_name) as package:
        members = {name: package.read(name) for name in package.namelist()}

    check_sums(out, zip_name, zip_hash, members)
    winget = load_winget(out / "winget")
    check_winget_common(winget, version)
    check_winget_installers(winget.get("installer"), zip_name, zip_hash, members)
    check_scoop(out / "scoop" / "zemko.json", version, zip_name, zip_hash, members)

    if failures:
        print(f"{len(failures)} failure(s)")
        return 1
    print(f"{out}: SHA256SUMS and the winget and Scoop manifests carry the zip's hash {zip_hash},"
          " the zip's SHA256SUMS its executables'")
    return 0


if __name__ == "__main__":
    sys.exit(main())
