#!/usr/bin/env python3
"""Assembles the built page folder that the shell embeds.

The folder gets the host page, the application loader, the application (script + module) under
_framework/ with the boot manifest describing them, and whole folders (the toolkit's libs/, the game's
pictures). Files are rewritten only when their bytes change and stale files are removed, so the stamp
file (touched only on a change) tells the native build when to regenerate the embedded table.
"""
import argparse
import base64
import hashlib
import json
import os
import sys

ENTRY_LIBRARY = "Vellamore.Browser"
ENTRY_FACTORY = "createVellamore"


def integrity(data):
    return "sha256-" + base64.b64encode(hashlib.sha256(data).digest()).decode("ascii")


def read(path):
    with open(path, "rb") as f:
        return f.read()


def boot_manifest(runtime):
    listing = "".join(name + "=" + runtime[name] + "\n" for name in sorted(runtime)).encode("utf-8")
    manifest = {
        "mainAssemblyName": ENTRY_LIBRARY,
        "entryFactory": ENTRY_FACTORY,
        "resources": {"hash": integrity(listing), "runtime": runtime},
        "cacheBootResources": True,
        "debugLevel": 0,
        "globalizationMode": "sharded",
    }
    return (json.dumps(manifest, indent=2, sort_keys=True) + "\n").encode("utf-8")


def collect(args):
    files = {"index.html": read(args.host_page), "_framework/loader.js": read(args.loader)}
    runtime = {}
    for path in args.app:
        name = os.path.basename(path)
        data = read(path)
        files["_framework/" + name] = data
        runtime[name] = integrity(data)
    files["_framework/boot.json"] = boot_manifest(runtime)
    for spec in args.file:
        target, _, source = spec.partition("=")
        files[target] = read(source)
    for spec in args.folder:
        target, _, source = spec.partition("=")
        for directory, _, names in os.walk(source):
            for name in names:
                full = os.path.join(directory, name)
                relative = os.path.relpath(full, source).replace(os.sep, "/")
                files[target.rstrip("/") + "/" + relative] = read(full)
    return files


def sync(files, out):
    changed = False
    for relative, data in files.items():
        path = os.path.join(out, relative)
        if os.path.exists(path) and read(path) == data:
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
        changed = True
    wanted = {os.path.normpath(os.path.join(out, relative)) for relative in files}
    for directory, _, names in os.walk(out, topdown=False):
        for name in names:
            path = os.path.normpath(os.path.join(directory, name))
            if path not in wanted:
                os.remove(path)
                changed = True
        if directory != out and not os.listdir(directory):
            os.rmdir(directory)
    return changed


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--out", required=True)
    parser.add_argument("--stamp", required=True)
    parser.add_argument("--host-page", required=True)
    parser.add_argument("--loader", required=True)
    parser.add_argument("--app", action="append", default=[])
    parser.add_argument("--file", action="append", default=[], help="TARGET=SOURCE_FILE")
    parser.add_argument("--folder", action="append", default=[], help="TARGET=SOURCE_FOLDER")
    args = parser.parse_args()
    files = collect(args)
    os.makedirs(args.out, exist_ok=True)
    if sync(files, args.out) or not os.path.exists(args.stamp):
        with open(args.stamp, "w") as f:
            f.write("%d files\n" % len(files))
    print("page: %d files in %s" % (len(files), args.out))
    return 0


if __name__ == "__main__":
    sys.exit(main())
