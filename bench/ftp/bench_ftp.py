#!/usr/bin/env python3
"""STOR and RETR of 1 GiB over loopback with curl: our server (ftphost) against vsftpd,
plain and with TLS. Both roots sit on one tmpfs; the median of 5 transfers (15 for plain) of each
server, the two taking turns; prints one RATIO line per case (ours/vsftpd throughput, above 1 means
faster). Goals: >= 1.0 plain upload, >= 0.9 plain download, >= 0.8 TLS.

The plain download's goal is parity within the noise, not "faster": it is bound by the client. curl
runs at 100% of a CPU, with the same system calls and the same CPU time against either server, so
the ratio settles at 1.0.

Medians, not bests: one transfer of a plain GiB takes from 0.31 to 0.73 s against either server
(which CPUs the kernel gives curl and the server, fresh tmpfs pages for the first upload), the
fast ones a few in twenty. A best of nine took whichever server drew such a transfer: 0.88 to
1.09 on the download over runs whose medians agreed within 2%.

With --benchmark_out=FILE it also writes the benchmark JSON that bench/run.py reads (counters
ratio, goal, higher_is_better); other --benchmark_* flags are ignored.

usage: bench_ftp.py [path/to/ftphost] [size in MiB] [--size_mb=N] [--benchmark_out=FILE]"""
import json
import os
import shutil
import socket
import statistics
import subprocess
import sys
import tempfile
import time

root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
positional = [a for a in sys.argv[1:] if not a.startswith("--")]
flags = dict(a[2:].split("=", 1) for a in sys.argv[1:] if a.startswith("--") and "=" in a)
# bench/run.py names the build of its --bindir in VX_BUILD_DIR.
BUILD = os.environ.get("VX_BUILD_DIR") or os.path.join(root, "build")
FTPHOST = positional[0] if positional else os.path.join(BUILD, "tests", "bin", "ftphost")
SIZE_MIB = int(flags.get("size_mb", positional[1] if len(positional) > 1 else 1024))
OUT = flags.get("benchmark_out")
VSFTPD = shutil.which("vsftpd") or "/usr/sbin/vsftpd"


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def wait_port(port, timeout=10):
    end = time.time() + timeout
    while time.time() < end:
        try:
            socket.create_connection(("127.0.0.1", port), timeout=1).close()
            return
        except OSError:
            time.sleep(0.05)
    raise RuntimeError("server on %d did not start" % port)


def start_ours(base, src_name):
    data = os.path.join(base, "ours-data")
    rootdir = os.path.join(base, "ours")
    os.makedirs(rootdir)
    shutil.copy(src_name, os.path.join(rootdir, "src.bin"))
    env = dict(os.environ, VX_DATA_PATH=data, QT_LOGGING_RULES="*.debug=false", QT_QPA_PLATFORM="offscreen")
    p = subprocess.Popen([FTPHOST, "--listen", "127.0.0.1", "--root", rootdir, "--image-strategy", "1"],
                         stdin=subprocess.PIPE, stdout=subprocess.PIPE, env=env, text=True)
    port = int(p.stdout.readline().split()[1])
    # The first start generates the identity; wait for it with one TLS login.
    subprocess.run(["curl", "-s", "-k", "--ssl-reqd", "-l", "--user", "quorbix:tovek",
                    "ftp://127.0.0.1:%d/" % port], capture_output=True, timeout=60)
    return p, port, "quorbix:tovek", "", rootdir


def start_vsftpd(base, src_name):
    rootdir = os.path.join(base, "vs")
    up = os.path.join(rootdir, "up")
    os.makedirs(up)
    os.chmod(rootdir, 0o555)
    os.chmod(up, 0o777)
    shutil.copy(src_name, os.path.join(up, "src.bin"))
    os.chmod(os.path.join(up, "src.bin"), 0o644)
    key = os.path.join(base, "vs.pem")
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:3072", "-nodes", "-keyout", key, "-out", key,
                    "-days", "1", "-subj", "/CN=localhost"], capture_output=True, check=True)
    port = free_port()
    conf = os.path.join(base, "vsftpd.conf")
    with open(conf, "w") as fh:
        fh.write("\n".join([
            "listen=YES", "listen_ipv6=NO", "listen_address=127.0.0.1", "listen_port=%d" % port,
            "background=NO", "anonymous_enable=YES", "anon_root=" + rootdir, "no_anon_password=YES",
            "write_enable=YES", "anon_upload_enable=YES", "anon_other_write_enable=YES",
            "anon_umask=022", "local_enable=NO", "seccomp_sandbox=NO", "isolate=NO", "isolate_network=NO",
            "ssl_enable=YES", "allow_anon_ssl=YES", "force_local_data_ssl=NO", "force_local_logins_ssl=NO",
            "rsa_cert_file=" + key, "rsa_private_key_file=" + key, "require_ssl_reuse=NO",
            "pasv_enable=YES", "pasv_address=127.0.0.1", "secure_chroot_dir=" + rootdir,
            "ftp_username=ftp", "xferlog_enable=NO", "dual_log_enable=NO", ""]))
    p = subprocess.Popen([VSFTPD, conf], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                         stderr=subprocess.DEVNULL)
    wait_port(port)
    return p, port, "anonymous:", "up/", rootdir


def timed(args):
    t = time.perf_counter()
    r = subprocess.run(args, capture_output=True)
    dt = time.perf_counter() - t
    if r.returncode != 0:
        raise RuntimeError("%s: %s" % (" ".join(args), r.stderr.decode()))
    return dt


ROUNDS = 5
# A plain GiB takes about half a second: fifteen rounds cost little and steady the medians.
PLAIN_ROUNDS = 15


def one_transfer(port, user, sub, src, tls, direction):
    base = ["curl", "-sS", "--user", user]
    if tls:
        base += ["--ssl-reqd", "-k"]
    url = "ftp://127.0.0.1:%d/%s" % (port, sub)
    if direction == "STOR":
        return timed(base + ["-T", src, url + "up%d.bin" % time.monotonic_ns()])
    return timed(base + ["-o", "/dev/null", url + "src.bin"])


def remove_uploads(ours, theirs):
    # Ten uploads of a GiB would not fit the tmpfs beside the sources.
    for d in (ours[4], os.path.join(theirs[4], "up")):
        for n in os.listdir(d):
            if n != "src.bin" and n.endswith(".bin"):
                os.remove(os.path.join(d, n))


def run_pair(ours, theirs, src, tls, direction, rounds):
    """Median throughput of each server over the rounds, the two taking turns (and turns at
    going first), so that a slow moment of the machine falls on both: three rounds of one
    server and then three of the other let a quiet or busy stretch decide the ratio."""
    times = [[], []]
    for r in range(rounds):
        order = (0, 1) if r % 2 == 0 else (1, 0)
        for i in order:
            server = (ours, theirs)[i]
            times[i].append(one_transfer(server[1], server[2], server[3], src, tls, direction))
            remove_uploads(ours, theirs)
    return SIZE_MIB / statistics.median(times[0]), SIZE_MIB / statistics.median(times[1])


def main():
    shm = "/dev/shm" if os.path.isdir("/dev/shm") else None
    base = tempfile.mkdtemp(prefix="benchftp-", dir=shm)
    os.chmod(base, 0o755)  # vsftpd serves it as the unprivileged ftp user
    servers = []
    rows = []
    try:
        src = os.path.join(base, "src.bin")
        with open(src, "wb") as fh:
            block = os.urandom(1 << 20)
            for _ in range(SIZE_MIB):
                fh.write(block)
        ours = start_ours(base, src)
        servers.append(ours[0])
        vs = start_vsftpd(base, src)
        servers.append(vs[0])
        for tls in (False, True):
            for direction in ("STOR", "RETR"):
                rounds = ROUNDS if tls else PLAIN_ROUNDS
                a, b = run_pair(ours, vs, src, tls, direction, rounds)
                name = "%s_%s" % (direction, "tls" if tls else "plain")
                goal = 0.8 if tls else (1.0 if direction == "STOR" else 0.9)
                print("%-10s ours %8.1f MiB/s  vsftpd %8.1f MiB/s" % (name, a, b))
                print("RATIO %s %.2f (goal %.1f)%s" % (name, a / b, goal, "" if a / b >= goal else " MISSED"))
                rows.append({"name": name, "run_name": name, "run_type": "iteration", "iterations": rounds,
                             "ours_MiBps": a, "vsftpd_MiBps": b, "ratio": a / b, "goal": goal,
                             "higher_is_better": 1})
                sys.stdout.flush()
    finally:
        for p in servers:
            p.terminate()
            try:
                p.wait(5)
            except subprocess.TimeoutExpired:
                p.kill()
        subprocess.run(["chmod", "-R", "u+w", base])
        shutil.rmtree(base, ignore_errors=True)
    if OUT:
        with open(OUT, "w") as fh:
            json.dump({"context": {"executable": sys.argv[0], "size_mib": SIZE_MIB}, "benchmarks": rows}, fh, indent=1)


if __name__ == "__main__":
    main()
