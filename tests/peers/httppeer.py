#!/usr/bin/python3
"""HTTP test peer on 127.0.0.1 for the studio's HTTP client.

Prints "PORT n" (this server) and "OTHER m" (a second server, another origin) on stdout.
  POST /echo             echoes the body; 415 unless Content-Type is application/json
  ANY  /status/<code>    answers <code> with the body "status <code>"
  GET  /file/<name>?size=N        N bytes with Content-Length
  GET  /chunked/<name>?size=N     N bytes, chunked, no length
  GET  /slow                      one byte, then silence for 30 s
  GET  /same/<name>?size=N        302 to /file/<name> on this server
  GET  /cross/<name>?size=N       302 to /file/<name> on the other server
Stops on SIGTERM or when stdin closes."""
import http.server
import socketserver
import sys
import threading
import time
import urllib.parse


def payload(size):
    return bytes((i * 7 + 3) % 251 for i in range(size))


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    other_port = 0

    def log_message(self, *args):
        pass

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
        head, rest, _, _ = self.route()
        if head == "echo":
            if self.headers.get("Content-Type") != "application/json":
                return self.send_body(415, b"wrong content type")
            return self.send_body(200, body, "application/json")
        if head == "status":
            return self.send_body(int(rest), f"status {rest}".encode())
        self.send_body(404, b"no such path")

    def do_GET(self):
        head, rest, size, url = self.route()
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
            self.send_header("Location", f"http://127.0.0.1:{port}/file/{rest}?{url.query}")
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        self.send_body(404, b"no such path")


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True


def main():
    main_server = Server(("127.0.0.1", 0), Handler)
    other = Server(("127.0.0.1", 0), Handler)
    Handler.other_port = other.server_address[1]
    for s in (main_server, other):
        threading.Thread(target=s.serve_forever, daemon=True).start()
    print(f"PORT {main_server.server_address[1]}", flush=True)
    print(f"OTHER {other.server_address[1]}", flush=True)
    sys.stdin.read()  # the test closes stdin (or ends us) when done


if __name__ == "__main__":
    main()
