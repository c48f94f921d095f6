#!/usr/bin/python3
"""The update service on loopback for the launcher's tests.

  http_server.py HOST CONFIG.json REQUESTS.log

CONFIG maps a path to {"status": n, "body": text, "size": n, "delay": s,
"location": url, "declare": n, "hang": s, "linger": s, "endless": true}: "size" sends
that many bytes of a fixed pattern instead of "body"; "delay" waits before
answering; "declare" announces that Content-Length instead of the body's;
"hang" waits that long after the headers, "linger" after the body; "endless"
sends the pattern until the client goes, announcing no length unless
"declare" says one.  Every request line goes to
REQUESTS.log.  Prints "ready PORT" once it listens.
"""
import json
import sys
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import urlsplit

host, config_path, log_path = sys.argv[1], sys.argv[2], sys.argv[3]
with open(config_path) as f:
    routes = json.load(f)


def pattern(size):
    return bytes((i * 7 + 3) % 256 for i in range(size))


class Handler(BaseHTTPRequestHandler):
    def do_GET(self):
        with open(log_path, "a") as log:
            log.write(self.path + "\n")
        route = routes.get(urlsplit(self.path).path)
        if route is None:
            self.send_error(404)
            return
        time.sleep(route.get("delay", 0))
        body = pattern(route["size"]) if "size" in route else route.get("body", "").encode()
        self.send_response(route.get("status", 200))
        if "location" in route:
            self.send_header("Location", route["location"])
        if "declare" in route or not route.get("endless"):
            self.send_header("Content-Length", str(int(route.get("declare", len(body)))))
        self.end_headers()
        try:
            if route.get("endless"):
                chunk = pattern(65536)
                while True:
                    self.wfile.write(chunk)
            self.wfile.flush()
            time.sleep(route.get("hang", 0))
            self.wfile.write(body)
            self.wfile.flush()
            time.sleep(route.get("linger", 0))
        except OSError:
            pass

    def log_message(self, *args):
        pass


server = ThreadingHTTPServer((host, 0), Handler)
print("ready %d" % server.server_address[1], flush=True)
server.serve_forever()
