#!/usr/bin/env python3
"""A training server for tests and the demo, on loopback only.

Speaks the studio's training HTTP API: every reply is an envelope {"status", "message",
"data"} under HTTP 200 unless told otherwise.

  POST   /file/upload/dataset      multipart: file (filename = md5), md5, chunk
  GET    /file/merge/dataset?md5=  joins chunks 0..n-1; refuses a gap or an MD5 mismatch
  POST   /python/process/train     JSON body; needs every key and a merged "file_md5"
  GET    /python/process/task/model_list?task=
  GET    /python/process/task/status?task_id=
  GET    /python/process/task/log?task_id=&log_row=
  DELETE /python/process/kill/<task_id>
  GET    /file/download/result?task_id=

Prints "READY http HOST:PORT", then one JSON line per request (the arrival log) and
"MERGED <md5> <bytes>" after each merge. Lines on stdin:
  hang PATH         requests to PATH get no answer until quit
  status PATH CODE  requests to PATH get HTTP status CODE
  fail-part N       the upload of chunk N is refused
  refuse-merge      the next merges are refused
  kill-fail N       the next N kill requests are refused
  delay PATH MS     requests to PATH (or "*": every request) are answered only MS ms after
                    they arrived, the connection held open meanwhile; "delay PATH 0" ends it
  malformed PATH KIND   requests to PATH are handled as usual but answered, HTTP 200, with
                    KIND instead of the envelope: "text" (plain text, not JSON), "bare" (the
                    envelope's "data" object alone, no "status" or "message"), "array" ([]),
                    "truncated" (the envelope cut in half), "empty" (no body); KIND "off" ends it
  models N          the model list holds N models from now on
  quit

The scenario file (--scenario) is a JSON object; every key is optional:
  "task_id": 7, "omit_task_id": false,
  "states": [{"status": "TRAIN TASK IS TRAINING"}, {"status": "TRAIN TASK FINISH"}]
            (one per status request, the last one repeats; an entry may carry "message"),
  "log": [{"lines": ["a", "b"], "progress": "0.5", "best_metrics": "0.91"}, ...]
            (one step per log request, the last one repeats; a step's lines join the log,
             and each reply holds the log's rows from "log_row" on),
  "models": any JSON value (the model list's "data"; by default "model_list" holds two
            models, each with "name" and "model_id"),
  "model_count": N (instead of "models": a model list of N models, "model-01" ... with the
            ids 2, 5, 8, ... so that a list position is never its id),
  "kill_fail": N, "download": "zip" | "error" | "empty",
  "delay_ms": {"PATH": ms}, "malformed": {"PATH": KIND} (as the control lines).

--delay-ms MS: a slow server, every request (upload, merge, train start and the rest) is
answered only MS ms after it arrived while its connection stays open (a path's own
"delay_ms" or "delay" wins). Such a delayed request prints "LATE <path> <ms>" once its
answer went out, or "GONE <path>" when the client had left before it.
"""

import argparse
import email.parser
import email.policy
import hashlib
import io
import json
import os
import sys
import threading
import urllib.parse
import zipfile
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

TRAIN_KEYS = ("file_md5", "task", "lr", "batch_size", "epochs", "img_width", "img_height",
              "model_id", "model_describes", "device")


class State:
    def __init__(self, scenario):
        self.lock = threading.Lock()
        self.out_lock = threading.Lock()
        self.scenario = scenario
        self.chunks = {}          # md5 -> {chunk: bytes}
        self.merged = {}          # md5 -> bytes
        self.hang = set()
        self.codes = {}
        self.fail_parts = set()
        self.refuse_merge = False
        self.kill_fail = int(scenario.get("kill_fail", 0))
        self.delays = {}          # path or "*" -> ms, from --delay-ms and "delay"
        self.malformed = dict(scenario.get("malformed", {}))
        self.model_count = None   # from the "models" line
        self.status_calls = 0
        self.log_calls = 0
        self.log_lines = []
        self.quit = threading.Event()

    def emit(self, line):
        with self.out_lock:
            sys.stdout.write(line + "\n")
            sys.stdout.flush()


def envelope(status=200, message="ok", data=None):
    body = {"status": status, "message": message}
    if data is not None:
        body["data"] = data
    return json.dumps(body).encode()


def model_list(count):
    return [{"model_id": 2 + 3 * i, "name": "model-%02d" % (i + 1)} for i in range(count)]


def malformed(kind, body):
    """What a confused server sends instead of the envelope body."""
    if kind == "text":
        return b"training started"
    if kind == "bare":
        try:
            return json.dumps(json.loads(body).get("data", {})).encode()
        except (ValueError, AttributeError):
            return body
    if kind == "array":
        return b"[]"
    if kind == "truncated":
        return body[:len(body) // 2]
    if kind == "empty":
        return b""
    return body


def model_zip(task_id):
    buf = io.BytesIO()
    with zipfile.ZipFile(buf, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("model_%s.bin" % task_id, b"\x00model weights\x01" * 64)
        z.writestr("info.json", json.dumps({"task_id": task_id}))
    return buf.getvalue()


def parse_multipart(content_type, body):
    msg = email.parser.BytesParser(policy=email.policy.HTTP).parsebytes(
        b"Content-Type: " + content_type.encode() + b"\r\n\r\n" + body)
    fields = {}
    if not msg.is_multipart():
        return fields
    for part in msg.iter_parts():
        name = part.get_param("name", header="content-disposition")
        if not name:
            continue
        fields[name] = {"filename": part.get_filename(),
                        "body": part.get_payload(decode=True) or b"",
                        "content_type": part.get("content-type")}
    return fields


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    @property
    def st(self):
        return self.server.state

    def send(self, body, code=200, ctype="application/json"):
        self.send_response(code)
        self.send_header("Content-Type", ctype)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def handle_any(self, method):
        url = urllib.parse.urlsplit(self.path)
        path = url.path
        query = dict(urllib.parse.parse_qsl(url.query, keep_blank_values=True))
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length) if length else b""
        entry = {"method": method, "path": path, "query": query,
                 "content_type": self.headers.get("Content-Type")}
        fields = None
        if path == "/file/upload/dataset":
            fields = parse_multipart(self.headers.get("Content-Type") or "", body)
            entry["chunk"] = fields.get("chunk", {}).get("body", b"").decode(errors="replace")
            entry["md5"] = fields.get("md5", {}).get("body", b"").decode(errors="replace")
            entry["filename"] = fields.get("file", {}).get("filename")
            entry["bytes"] = len(fields.get("file", {}).get("body", b""))
            entry["parts"] = list(fields.keys())
        elif body:
            try:
                entry["body"] = json.loads(body)
            except ValueError:
                entry["body_text"] = body[:200].decode(errors="replace")
        self.st.emit(json.dumps(entry, sort_keys=True))

        with self.st.lock:
            hang = path in self.st.hang
            code = self.st.codes.get(path)
            delay = self.st.scenario.get("delay_ms", {}).get(path, 0)
            # A path's "delay" line, then its scenario delay, then the delay of every request.
            late = path in self.st.delays or (not delay and "*" in self.st.delays)
            if late:
                delay = self.st.delays.get(path, self.st.delays.get("*"))
                late = delay > 0
            bad = self.st.malformed.get(path)
        if hang:
            self.st.quit.wait()
            return
        if delay:
            self.st.quit.wait(delay / 1000.0)
        try:
            if code is not None:
                self.send(b'{"status": %d, "message": "http status"}' % code, code)
            else:
                reply = self.route(method, path, query, body, fields)
                if not isinstance(reply, tuple):
                    reply = (reply,)
                if bad and bad != "off":
                    reply = (malformed(bad, reply[0]), 200) + reply[2:]
                self.send(*reply)
        except (BrokenPipeError, ConnectionResetError):
            if late:
                self.st.emit("GONE " + path)
            self.close_connection = True
            return
        if late:
            self.st.emit("LATE %s %d" % (path, delay))

    def route(self, method, path, query, body, fields):
        st = self.st
        sc = st.scenario
        task_id = sc.get("task_id", 7)
        if method == "POST" and path == "/file/upload/dataset":
            for key in ("file", "md5", "chunk"):
                if key not in fields:
                    return envelope(400, "missing " + key)
            md5 = fields["md5"]["body"].decode()
            try:
                chunk = int(fields["chunk"]["body"])
            except ValueError:
                return envelope(400, "bad chunk")
            if fields["file"]["filename"] != md5:
                return envelope(400, "file name is not the md5")
            with st.lock:
                if chunk in st.fail_parts:
                    return envelope(500, "part %d refused" % chunk)
                st.chunks.setdefault(md5, {})[chunk] = fields["file"]["body"]
            return envelope(200, "part %d stored" % chunk)
        if method == "GET" and path == "/file/merge/dataset":
            md5 = query.get("md5", "")
            with st.lock:
                if st.refuse_merge:
                    return envelope(500, "merge refused")
                parts = st.chunks.get(md5, {})
                if not parts:
                    return envelope(404, "no parts for " + md5)
                n = max(parts) + 1
                if sorted(parts) != list(range(n)):
                    return envelope(409, "gap in parts")
                data = b"".join(parts[i] for i in range(n))
                if hashlib.md5(data).hexdigest() != md5:
                    return envelope(409, "md5 mismatch")
                st.merged[md5] = data
            st.emit("MERGED %s %d" % (md5, len(data)))
            return envelope(200, "merged")
        if method == "POST" and path == "/python/process/train":
            try:
                req = json.loads(body)
            except ValueError:
                return envelope(400, "body is not JSON")
            if not isinstance(req, dict):
                return envelope(400, "body is not an object")
            missing = [k for k in TRAIN_KEYS if k not in req]
            if missing:
                return envelope(400, "missing " + ",".join(missing))
            with st.lock:
                if req["file_md5"] not in st.merged:
                    return envelope(404, "dataset not merged")
                st.status_calls = 0
                st.log_calls = 0
                st.log_lines = []
            data = {} if sc.get("omit_task_id") else {"task_id": task_id}
            return envelope(200, "training started", data)
        if method == "GET" and path == "/python/process/task/model_list":
            with st.lock:
                count = st.model_count
            if count is None and "models" not in sc:
                count = sc.get("model_count")
            if count is not None:
                data = {"model_list": model_list(count), "task": query.get("task", "")}
            else:
                data = sc.get("models", {"model_list": [{"model_id": 0, "name": "small"},
                                                        {"model_id": 1, "name": "large"}],
                                         "task": query.get("task", "")})
            return envelope(200, "model list", data)
        if method == "GET" and path == "/python/process/task/status":
            states = sc.get("states", [{"status": "TRAIN TASK FINISH"}])
            with st.lock:
                i = min(st.status_calls, len(states) - 1)
                st.status_calls += 1
            return envelope(200, "status", dict(states[i]))
        if method == "GET" and path == "/python/process/task/log":
            steps = sc.get("log", [{"lines": [], "progress": "0"}])
            try:
                row = int(query.get("log_row", "0"))
            except ValueError:
                row = 0
            with st.lock:
                i = min(st.log_calls, len(steps) - 1)
                if st.log_calls < len(steps):
                    st.log_lines.extend(steps[i].get("lines", []))
                st.log_calls += 1
                rows = st.log_lines[row:]
            data = {"log_context": "".join(r + "\n" for r in rows), "log_context_row": len(rows)}
            for key in ("progress", "best_metrics"):
                if key in steps[i]:
                    data[key] = steps[i][key]
            return envelope(200, "log", data)
        if method == "DELETE" and path.startswith("/python/process/kill/"):
            with st.lock:
                if st.kill_fail > 0:
                    st.kill_fail -= 1
                    return envelope(500, "kill refused")
            return envelope(200, "killed " + path.rsplit("/", 1)[1])
        if method == "GET" and path == "/file/download/result":
            kind = sc.get("download", "zip")
            if kind == "error":
                return envelope(404, "no result for task")
            if kind == "empty":
                return (b"", 200, "application/zip")
            return (model_zip(query.get("task_id", "")), 200, "application/zip")
        return (envelope(404, "no such endpoint"), 404)

    def do_GET(self):
        self.handle_any("GET")

    def do_POST(self):
        self.handle_any("POST")

    def do_DELETE(self):
        self.handle_any("DELETE")


def read_stdin(server, st):
    for line in sys.stdin:
        words = line.split()
        if not words:
            continue
        cmd = words[0]
        with st.lock:
            if cmd == "hang" and len(words) == 2:
                st.hang.add(words[1])
            elif cmd == "status" and len(words) == 3:
                st.codes[words[1]] = int(words[2])
            elif cmd == "fail-part" and len(words) == 2:
                st.fail_parts.add(int(words[1]))
            elif cmd == "refuse-merge":
                st.refuse_merge = True
            elif cmd == "kill-fail" and len(words) == 2:
                st.kill_fail = int(words[1])
            elif cmd == "delay" and len(words) == 3:
                st.delays[words[1]] = int(words[2])
            elif cmd == "malformed" and len(words) == 3:
                st.malformed[words[1]] = words[2]
            elif cmd == "models" and len(words) == 2:
                st.model_count = int(words[1])
            elif cmd == "quit":
                break
        st.emit("OK " + cmd)
    st.quit.set()
    server.shutdown()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--listen", default="127.0.0.1:0")
    ap.add_argument("--scenario")
    ap.add_argument("--delay-ms", type=int, default=0,
                    help="answer every request only this long after it arrived")
    args = ap.parse_args()
    host, _, port = args.listen.rpartition(":")
    if not host.startswith("127."):
        sys.exit("loopback addresses only (127.0.0.0/8)")
    scenario = {}
    if args.scenario:
        with open(args.scenario) as f:
            scenario = json.load(f)
    server = ThreadingHTTPServer((host, int(port)), Handler)
    server.daemon_threads = True
    st = State(scenario)
    if args.delay_ms > 0:
        st.delays["*"] = args.delay_ms
    server.state = st
    st.emit("READY http %s:%d" % server.server_address[:2])
    threading.Thread(target=read_stdin, args=(server, st), daemon=True).start()
    server.serve_forever()
    server.server_close()


if __name__ == "__main__":
    main()
