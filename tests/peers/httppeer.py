#!/usr/bin/python3
"""HTTP test peer on loopback for the studio's HTTP client and its update check.

    httppeer.py [--host 127.0.0.N] [--port P] [--update SCENARIO.json]

The first line is "READY http HOST:PORT"; then "PORT n" (this server) and "OTHER m" (a second
server on the same host, another origin). Every request then prints one JSON line
{"method", "path", "status", "body"} (the body parsed when it is JSON, else its length).
  POST /echo             echoes the body; 415 unless Content-Type is application/json
  ANY  /status/<code>    answers <code> with the body "status <code>"
  GET  /file/<name>?size=N        N bytes with Content-Length
  GET  /chunked/<name>?size=N     N bytes, chunked, no length
  GET  /slow                      one byte, then silence for 30 s
  GET  /same/<name>?size=N        302 to /file/<name> on this server
  GET  /cross/<name>?size=N       302 to /file/<name> on the other server
With --update (the update server):
  POST /quorbix/v1.0.0/checkUpdate  the scenario's next reply (the last one repeats)
  GET  /pkg/<name>                  the zip the peer built of the scenario's "files"
Scenario: {"replies": [REPLY, ...]} (or one "reply"), "package": NAME, "files": {PATH: TEXT},
"package_fault": what is wrong with the package served, its "md5" and "size" taken from the
bytes served, so only unpacking finds the fault: "truncated" (the zip's first half),
"garbage" (text that is no zip at all), "badcrc" (one byte of the first entry's data
changed, so its directory reads but the entry fails its check). "package_attributes": "dos"
builds the zip as many zip tools do, DOS attributes only and no Unix mode bits (folder
entries included), "unix" with modes 0644 and 0755 (mkpackage.py --update-zip writes the same).
REPLY keys, all optional: "status" (200), "delay_ms" (0; silence before the answer), "body"
(raw text sent as it is, instead of the JSON: "[]", "\"x\"", "{" or "" answer a check with
something that is no JSON object), "code" ("0000"), "AppName" ("Quorbix"),
"Version" ("V9.99.000.1"), "md5" ("lower", "upper", "missing", "wrong" or the text itself),
"size" (true: the zip's size; false: left out), "url" (instead of the package's), "extra"
{KEY: VALUE} added, "omit" [KEY, ...] removed.
Stops at the stdin line "quit", at the end of stdin or on SIGTERM."""
import argparse
import hashlib
import http.server
import io
import ipaddress
import json
import socketserver
import sys
import threading
import time
import urllib.parse
import zipfile

CHECK_PATH = "/quorbix/v1.0.0/checkUpdate"
PRINT_LOCK = threading.Lock()


def payload(size):
    return bytes((i * 7 + 3) % 251 for i in range(size))


def build_zip(files):
    """A zip of the files, the same bytes every time."""
    data = io.BytesIO()
    with zipfile.ZipFile(data, "w", zipfile.ZIP_DEFLATED) as z:
        for path in sorted(files):
            info = zipfile.ZipInfo(path, date_time=(2026, 1, 1, 0, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            z.writestr(info, files[path])
    return data.getvalue()


def spoil(package, fault):
    if not fault:
        return package
    if fault == "truncated":
        return package[:len(package) // 2]
    if fault == "garbage":
        return b"This is not a zip archive.\n" * 40
    if fault == "badcrc":
        name_len, extra_len = int.from_bytes(package[26:28], "little"), int.from_bytes(package[28:30], "little")
        at = 30 + name_len + extra_len
        return package[:at] + bytes([package[at] ^ 0xFF]) + package[at + 1:]
    raise SystemExit("httppeer: unknown package_fault " + fault)


class Update:
    """The update server's scenario."""

    def __init__(self, path):
        with open(path, encoding="utf-8") as f:
            doc = json.load(f)
        self.replies = doc.get("replies") or [doc.get("reply", {})]
        self.count = 0
        self.files = doc.get("files", {"Quorbix/UPDATE-DEMO.txt": "Quorbix demo update\n"})
        version = self.replies[0].get("Version", "V9.99.000.1")
        self.package_name = doc.get("package", "Quorbix_%s.zip" % version)
        attributes = doc.get("package_attributes")
        if attributes:
            import mkpackage  # beside this file
            zipped = mkpackage.update_zip(self.files, attributes)
        else:
            zipped = build_zip(self.files)
        self.package = spoil(zipped, doc.get("package_fault"))
        self.lock = threading.Lock()

    def next_reply(self):
        with self.lock:
            reply = self.replies[min(self.count, len(self.replies) - 1)]
            self.count += 1
        return reply

    def answer(self, base):
        """(status, delay s, body bytes) of the next check."""
        r = self.next_reply()
        if "body" in r:
            body = r["body"].encode("utf-8")
        else:
            digest = hashlib.md5(self.package).hexdigest()
            form = r.get("md5", "lower")
            md5 = {"lower": digest, "upper": digest.upper(), "wrong": "0" * 32}.get(form, form)
            doc = {"code": r.get("code", "0000"), "AppName": r.get("AppName", "Quorbix"),
                   "Version": r.get("Version", "V9.99.000.1"),
                   "Url": r.get("url", "%s/pkg/%s" % (base, self.package_name)), "md5": md5}
            if form == "missing":
                del doc["md5"]
            if r.get("size", True):
                doc["size"] = len(self.package)
            doc.update(r.get("extra", {}))
            for key in r.get("omit", []):
                doc.pop(key, None)
            body = json.dumps(doc).encode("utf-8")
        return int(r.get("status", 200)), r.get("delay_ms", 0) / 1000.0, body


def report(method, path, status, body):
    try:
        shown = json.loads(body) if body else None
    except ValueError:
        shown = len(body)
    with PRINT_LOCK:
        print(json.dumps({"method": method, "path": path, "status": status, "body": shown}), flush=True)


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    other_port = 0
    update = None

    def log_message(self, *args):
        pass

    def send_response(self, code, message=None):
        self.last_status = code
        super().send_response(code, message)

    def send_body(self, code, body, ctype="application/octet-stream"):
        self.send_response(code)
        self.send_header("Content-Type", ctype)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def route(self):
        url = urllib.parse.urlsplit(self.path)
        query = urllib.parse.parse_qs(url.query)
        size = int(query.get("size", ["0"])[0])
        parts = url.path.strip("/").split("/", 1)
        head, rest = parts[0], (parts[1] if len(parts) > 1 else "")
        return head, rest, size, url

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length)
        try:
            self.post(body)
        finally:
            report("POST", self.path, getattr(self, "last_status", 0), body)

    def do_GET(self):
        try:
            self.get()
        finally:
            report("GET", self.path, getattr(self, "last_status", 0), b"")

    def post(self, body):
        if self.update is not None and urllib.parse.urlsplit(self.path).path == CHECK_PATH:
            host, port = self.server.server_address[:2]
            status, delay, reply = self.update.answer("http://%s:%d" % (host, port))
            time.sleep(delay)
            return self.send_body(status, reply, "application/json")
        head, rest, _, _ = self.route()
        if head == "echo":
            if self.headers.get("Content-Type") != "application/json":
                return self.send_body(415, b"wrong content type")
            return self.send_body(200, body, "application/json")
        if head == "status":
            return self.send_body(int(rest), f"status {rest}".encode())
        self.send_body(404, b"no such path")

    def get(self):
        head, rest, size, url = self.route()
        if head == "pkg" and self.update is not None:
            if rest != self.update.package_name:
                return self.send_body(404, b"no such package")
            return self.send_body(200, self.update.package, "application/zip")
        if head == "status":
            return self.send_body(int(rest), f"status {rest}".encode())
        if head == "file":
            return self.send_body(200, payload(size))
        if head == "chunked":
            self.send_response(200)
            self.send_header("Transfer-Encoding", "chunked")
            self.end_headers()
            data = payload(size)
            for i in range(0, len(data), 4096):
                chunk = data[i:i + 4096]
                self.wfile.write(b"%x\r\n%s\r\n" % (len(chunk), chunk))
            self.wfile.write(b"0\r\n\r\n")
            return
        if head == "slow":
            self.send_response(200)
            self.send_header("Content-Length", "100")
            self.end_headers()
            self.wfile.write(b"x")
            self.wfile.flush()
            time.sleep(30)
            return
        if head in ("same", "cross"):
            port = self.server.server_address[1] if head == "same" else self.other_port
            self.send_response(302)
            host = self.server.server_address[0]
            self.send_header("Location", f"http://{host}:{port}/file/{rest}?{url.query}")
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        self.send_body(404, b"no such path")


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        # A client that gave up (its time-out) before the answer is no fault of ours.
        if not isinstance(sys.exc_info()[1], (BrokenPipeError, ConnectionResetError)):
            super().handle_error(request, client_address)


def main():
    p = argparse.ArgumentParser(description="HTTP test peer on loopback")
    p.add_argument("--host", default="127.0.0.1")
    p.add_argument("--port", type=int, default=0)
    p.add_argument("--update", help="scenario JSON of the update server")
    args = p.parse_args()
    if ipaddress.ip_address(args.host) not in ipaddress.ip_network("127.0.0.0/8"):
        raise SystemExit("httppeer: only 127.0.0.0/8 may be used")
    if args.update:
        Handler.update = Update(args.update)
    Server.allow_reuse_address = True
    main_server = Server((args.host, args.port), Handler)
    other = Server((args.host, 0), Handler)
    Handler.other_port = other.server_address[1]
    for s in (main_server, other):
        threading.Thread(target=s.serve_forever, daemon=True).start()
    print("READY http %s:%d" % main_server.server_address[:2], flush=True)
    print(f"PORT {main_server.server_address[1]}", flush=True)
    print(f"OTHER {other.server_address[1]}", flush=True)
    for line in sys.stdin:  # the test sends "quit", closes stdin or ends us
        if line.strip() == "quit":
            break


if __name__ == "__main__":
    main()
