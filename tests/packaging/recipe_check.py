#!/usr/bin/python3
"""Follows the README's recipe for the Debian package in a clean copy of the tree, on
what a fresh machine would be once the recipe's install lines have run:

    recipe_check.py README TREE SCRATCH

The recipe is read from the README: its install lines, then its dpkg-buildpackage line.
A fresh machine holds Debian's essential and required packages and what they depend on;
what the install lines would add to it is asked of apt itself, on that machine's package
list instead of this one's. The install lines then run here for real (installing what
this machine lacks of it), and the build line runs in a root made of this machine's
files with every file of any other package hidden, and with dpkg's list of installed
packages cut down to the same: a package the recipe misses is missing there, for
dpkg-buildpackage's own check of the build dependencies and for the build itself. The
build's output goes to SCRATCH/build.log.

The hiding needs root and a mount namespace (an overlay over / with a whiteout for each
hidden file): the script enters one by itself, through sudo unless it runs as root, and
everything it mounts goes with it. The build in it runs as the user who started the
script."""

import functools
import glob
import os
import re
import stat
import subprocess
import sys

# Debian merged /usr: a file dpkg lists under /lib lies under /usr/lib, and so on.
MERGED = ("/bin", "/sbin", "/lib", "/lib32", "/lib64", "/libx32")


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


def without_sudo(line):
    return line[len("sudo "):] if line.startswith("sudo ") else line


def as_this_user(line):
    """A recipe line as this user runs it: root needs no sudo (and a build machine may
    have none)."""
    return without_sudo(line) if os.geteuid() == 0 else line


def status_stanzas():
    """dpkg's list of installed packages, by name."""
    stanzas = {}
    for stanza in open("/var/lib/dpkg/status", encoding="utf-8").read().split("\n\n"):
        match = re.match(r"Package: (\S+)", stanza.strip())
        if match:
            stanzas[match.group(1)] = stanza.strip() + "\n"
    return stanzas


def write_status(path, packages, stanzas):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as out:
        out.write("\n".join(stanzas[name] for name in sorted(packages) if name in stanzas))


def fresh_machine():
    """The packages of a fresh machine: the essential and required ones with their dependencies."""
    listed = subprocess.run(["dpkg-query", "-W", "-f=${Package}\t${Priority}\t${Essential}\n"],
                            capture_output=True, text=True, check=True).stdout
    seeds = [name for name, priority, essential in (line.split("\t") for line in listed.splitlines())
             if priority == "required" or essential == "yes"]
    tree = subprocess.run(["apt-cache", "depends", "--recurse", "--no-recommends",
                           "--no-suggests", "--no-conflicts", "--no-breaks", "--no-replaces", "--no-enhances"]
                          + seeds, capture_output=True, text=True, check=True).stdout
    # Every package the dependencies may lead to, of which this machine holds the ones
    # a fresh machine would (a dependency on perl:any, say, leads to perl only through
    # a name --installed would not follow).
    named = {line.split(":")[0] for line in tree.splitlines() if line and not line.startswith((" ", "<"))}
    return named & {line.split("\t")[0] for line in listed.splitlines()}


def installed_by(lines, status, tree):
    """What the install lines would install on the fresh machine, as apt works it out."""
    packages = set()
    for line in lines:
        words = without_sudo(line).split()
        if words[:1] not in (["apt-get"], ["apt"]):
            fail("the recipe installs with something apt cannot simulate: " + line)
        simulated = subprocess.run(["apt-get", "-s", "-o", "Dir::State::status=" + status] + words[1:],
                                   cwd=tree, capture_output=True, text=True)
        if simulated.returncode != 0:
            fail("on a fresh machine `%s` would fail:\n%s" % (line, simulated.stdout + simulated.stderr))
        packages |= set(re.findall(r"^Inst (\S+)", simulated.stdout, re.M))
    return packages


def where(path):
    """Where a file dpkg lists lies, through merged /usr and any other linked folder."""
    for top in MERGED:
        if path == top or path.startswith(top + "/"):
            path = "/usr" + path
            break
    return os.path.join(real_folder(os.path.dirname(path)), os.path.basename(path))


@functools.lru_cache(maxsize=None)
def real_folder(folder):
    return os.path.realpath(folder)


def files_to_hide(kept):
    """The files (not folders) of the installed packages outside `kept`, less those a kept
    package holds too."""
    hidden, shown = set(), set()
    for listing in glob.glob("/var/lib/dpkg/info/*.list"):
        package = os.path.basename(listing)[:-len(".list")].split(":")[0]
        with open(listing, encoding="utf-8", errors="surrogateescape") as paths:
            (shown if package in kept else hidden).update(line.rstrip("\n") for line in paths)
    hidden = {where(path) for path in hidden} - {where(path) for path in shown}
    return sorted(path for path in hidden
                  if os.path.lexists(path) and not (os.path.isdir(path) and not os.path.islink(path)))


def build_in_fresh_root(scratch, tree, build, kept, user):
    """Inside a mount namespace of its own: the overlay root, then the build chrooted in it."""
    layers = os.path.join(scratch, "layers")
    root = os.path.join(scratch, "root")
    os.makedirs(layers, exist_ok=True)
    os.makedirs(root, exist_ok=True)
    subprocess.run(["mount", "-t", "tmpfs", "tmpfs", layers], check=True)
    upper, work = os.path.join(layers, "upper"), os.path.join(layers, "work")
    os.makedirs(upper)
    os.makedirs(work)
    hidden = files_to_hide(kept)
    for path in hidden:
        os.makedirs(upper + os.path.dirname(path), exist_ok=True)
        os.mknod(upper + path, stat.S_IFCHR, os.makedev(0, 0))  # overlayfs's whiteout
    write_status(upper + "/var/lib/dpkg/status", kept, status_stanzas())
    subprocess.run(["mount", "-t", "overlay", "overlay", "-o",
                    "lowerdir=/,upperdir=%s,workdir=%s" % (upper, work), root], check=True)
    for system in ("/proc", "/sys", "/dev"):
        subprocess.run(["mount", "--rbind", system, root + system], check=True)
    subprocess.run(["mount", "-t", "tmpfs", "tmpfs", root + "/tmp"], check=True)
    # The tree and what the build writes beside it, at the same place as outside.
    outside = os.path.dirname(tree)
    os.makedirs(root + outside, exist_ok=True)
    subprocess.run(["mount", "--bind", outside, root + outside], check=True)
    print("the fresh root: %d packages, %d files of other packages hidden" % (len(kept), len(hidden)))
    sys.stdout.flush()
    env = dict(os.environ, DEB_BUILD_OPTIONS="parallel=%d" % (os.cpu_count() or 1))
    with open(os.path.join(scratch, "build.log"), "w") as log:
        return subprocess.run(["chroot", "--userspec=" + user, root, "sh", "-c", 'cd "$0" && exec ' + build, tree],
                              env=env, stdout=log, stderr=subprocess.STDOUT).returncode


def main():
    if len(sys.argv) == 7 and sys.argv[1] == "--inside":
        scratch, tree, build, kept, user = sys.argv[2:]
        sys.exit(build_in_fresh_root(scratch, tree, build, set(open(kept).read().split()), user))
    if len(sys.argv) != 4:
        sys.exit("usage: recipe_check.py README TREE SCRATCH")
    readme, tree, scratch = sys.argv[1:]
    tree, scratch = os.path.abspath(tree), os.path.abspath(scratch)
    installs, build = recipe(readme)
    print("the recipe: " + " && ".join(installs + [build]))

    fresh = fresh_machine()
    stanzas = status_stanzas()
    fresh_status = os.path.join(scratch, "fresh-status")
    write_status(fresh_status, fresh, stanzas)
    added = installed_by(installs, fresh_status, tree)
    print("a fresh machine holds %d packages; the recipe adds %d" % (len(fresh), len(added)))

    for line in installs:
        if subprocess.run(as_this_user(line), shell=True, cwd=tree).returncode != 0:
            fail("the recipe's line failed here: " + line)
    kept = os.path.join(scratch, "fresh-and-recipe")
    with open(kept, "w") as out:
        out.write("\n".join(sorted(fresh | added)) + "\n")

    user = "%d:%d" % (os.getuid(), os.getgid())
    sudo = [] if os.geteuid() == 0 else ["sudo"]
    built = subprocess.run(sudo + ["unshare", "--mount", "--propagation", "private", sys.executable, "-B",
                                   os.path.abspath(__file__), "--inside", scratch, tree, as_this_user(build), kept,
                                   user])
    if built.returncode != 0:
        with open(os.path.join(scratch, "build.log")) as log:
            print("".join(log.readlines()[-60:]))
        fail("the recipe's build failed on the fresh machine: " + build)
    print("ok: the README's recipe builds the package on a fresh machine")


if __name__ == "__main__":
    main()
