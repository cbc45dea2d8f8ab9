#!/usr/bin/python3
"""Follows the README's recipe for the Debian package in a clean copy of the tree, and
proves that the recipe alone is enough on a fresh machine:

    recipe_check.py README TREE SCRATCH

The recipe is read from the README: its install lines, then its dpkg-buildpackage line.
A fresh machine is what every Debian system holds, the essential and required packages
with what they depend on. What the install lines would add to it is asked of apt itself,
on that machine's package list instead of this one's; then the lines run for real here
(installing what this machine still lacks of it) and the build runs under strace. Every
file the build opens or starts is looked up in dpkg's lists: a file of a package that is
neither on the fresh machine nor installed by the recipe is a step the recipe misses,
however the build went here. The build's output goes to SCRATCH/build.log."""

import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile

# Debian merged /usr: a file dpkg lists under /lib is opened as /usr/lib, and so on.
MERGED = ("/bin", "/sbin", "/lib", "/lib32", "/lib64", "/libx32")
SYSCALL = re.compile(r'^(openat|execve)\((?:AT_FDCWD, )?"(/[^"]*)".*\) = (\d+)')


def fail(message):
    sys.exit("FAIL: " + message)


def recipe(readme):
    """The install lines and the build line of the README's Debian package section."""
    text = open(readme, encoding="utf-8").read()
    section = text.split("### The Debian package", 1)
    if len(section) != 2 or "```sh\n" not in section[1]:
        fail("the README has no Debian package section with its commands")
    block = section[1].split("```sh\n", 1)[1].split("```", 1)[0]
    lines = [line.split("#", 1)[0].strip() for line in block.splitlines()]
    lines = [line for line in lines if line]
    builds = [i for i, line in enumerate(lines) if line.startswith("dpkg-buildpackage")]
    if not builds:
        fail("the README's recipe has no dpkg-buildpackage line")
    return lines[:builds[0]], lines[builds[0]]


def as_this_user(line):
    """A recipe line as this user runs it: root needs no sudo (and may have none)."""
    if os.geteuid() == 0 and line.startswith("sudo "):
        return line[len("sudo "):]
    return line


def fresh_machine(scratch):
    """The packages of a fresh machine, and a dpkg status file that holds only them."""
    listed = subprocess.run(["dpkg-query", "-W", "-f=${Package}\t${Priority}\t${Essential}\n"],
                            capture_output=True, text=True, check=True).stdout
    seeds = [name for name, priority, essential in (line.split("\t") for line in listed.splitlines())
             if priority == "required" or essential == "yes"]
    tree = subprocess.run(["apt-cache", "depends", "--recurse", "--installed", "--no-recommends",
                           "--no-suggests", "--no-conflicts", "--no-breaks", "--no-replaces", "--no-enhances"]
                          + seeds, capture_output=True, text=True, check=True).stdout
    packages = {line.split(":")[0] for line in tree.splitlines() if line and not line.startswith((" ", "<"))}
    stanzas = open("/var/lib/dpkg/status", encoding="utf-8").read().split("\n\n")
    status = os.path.join(scratch, "fresh-status")
    with open(status, "w", encoding="utf-8") as out:
        for stanza in stanzas:
            match = re.match(r"Package: (\S+)", stanza.strip())
            if match and match.group(1) in packages:
                out.write(stanza.strip() + "\n\n")
    return packages, status


def installed_by(lines, status, tree):
    """What the install lines would install on the fresh machine, as apt works it out."""
    packages = set()
    for line in lines:
        words = as_this_user(line).split()
        if words[:1] != ["apt-get"] and words[:1] != ["apt"]:
            fail("the recipe installs with something apt cannot simulate: " + line)
        simulated = subprocess.run(["apt-get", "-s", "-o", "Dir::State::status=" + status] + words[1:],
                                   cwd=tree, capture_output=True, text=True)
        if simulated.returncode != 0:
            fail("on a fresh machine `%s` would fail:\n%s" % (line, simulated.stdout + simulated.stderr))
        packages |= set(re.findall(r"^Inst (\S+)", simulated.stdout, re.M))
    return packages


def owners():
    """Every file dpkg knows of, by its path under merged /usr, with its package."""
    owner = {}
    for listing in glob.glob("/var/lib/dpkg/info/*.list"):
        package = os.path.basename(listing)[:-len(".list")].split(":")[0]
        with open(listing, encoding="utf-8", errors="surrogateescape") as paths:
            for path in paths:
                owner.setdefault(merged(path.rstrip("\n")), package)
    return owner


def merged(path):
    for top in MERGED:
        if path == top or path.startswith(top + "/"):
            return "/usr" + path
    return path


def used_files(traces):
    """The absolute paths the build opened or started with success, from strace's files."""
    paths = set()
    for trace in glob.glob(os.path.join(traces, "trace.*")):
        with open(trace, encoding="utf-8", errors="surrogateescape") as lines:
            for line in lines:
                match = SYSCALL.match(line)
                if match:
                    paths.add(match.group(2))
    return paths


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: recipe_check.py README TREE SCRATCH")
    readme, tree, scratch = sys.argv[1:]
    installs, build = recipe(readme)
    print("the recipe: " + " && ".join(installs + [build]))

    fresh, status = fresh_machine(scratch)
    recipe_packages = installed_by(installs, status, tree)
    print("a fresh machine holds %d packages; the recipe adds %d" % (len(fresh), len(recipe_packages)))

    for line in installs:
        if subprocess.run(as_this_user(line), shell=True, cwd=tree).returncode != 0:
            fail("the recipe's line failed: " + line)

    traces = tempfile.mkdtemp(dir=scratch)
    env = dict(os.environ, DEB_BUILD_OPTIONS="parallel=%d" % (os.cpu_count() or 1))
    with open(os.path.join(scratch, "build.log"), "w") as log:
        built = subprocess.run(["strace", "-f", "-ff", "-qq", "-e", "trace=openat,execve", "-e", "signal=none",
                                "-o", os.path.join(traces, "trace"), "sh", "-c", as_this_user(build)],
                               cwd=tree, env=env, stdout=log, stderr=subprocess.STDOUT)
    if built.returncode != 0:
        with open(os.path.join(scratch, "build.log")) as log:
            print("".join(log.readlines()[-60:]))
        fail("the recipe's build failed: " + build)

    owner = owners()
    used = {}
    for path in used_files(traces):
        for candidate in (merged(path), merged(os.path.realpath(path))):
            if candidate in owner:
                used.setdefault(owner[candidate], candidate)
    shutil.rmtree(traces)
    missing = sorted(set(used) - fresh - recipe_packages)
    for package in missing:
        print("the build uses %s (%s), which the recipe does not install" % (package, used[package]))
    if missing:
        fail("the README's recipe misses %d package(s) a fresh machine lacks" % len(missing))
    print("ok: the build used files of %d packages, every one on a fresh machine or installed by the recipe"
          % len(used))


if __name__ == "__main__":
    main()
