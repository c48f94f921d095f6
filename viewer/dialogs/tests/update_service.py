#!/usr/bin/env python3
"""The update service and download host, for tests.

    update_service.py [options]

Serves every request on 127.0.0.1 (a free port, printed as "port N" once it
listens) and prints "request <method> <path>" for each.  What it answers:
    --status N          status code (200)
    --body TEXT         body text, or --size N for N bytes of "z"
    --declare N         Content-Length to announce (default: the body's size)
    --chunk N --gap MS  write the body N bytes at a time, MS apart
    --hang              send the headers, then nothing, and keep the line open
    --endless           send "z" without end (no Content-Length unless
                        --declare), until the client goes
    --linger MS         keep the line open that long after the body
    --redirect PATH_OR_URL  answer 302 to that place, except a request for
                        exactly that path, which gets the body
    --tls CERT KEY      speak HTTPS with this certificate
"""

import argparse
import socket
import ssl
import sys
import threading
import time


def answer(conn, args):
    data = b""
    while b"\r\n\r\n" not in data:
        chunk = conn.recv(4096)
        if not chunk:
            return
        data += chunk
    line = data.split(b"\r\n", 1)[0].decode("latin-1")
    method, target = line.split(" ")[0:2]
    print("request %s %s" % (method, target), flush=True)

    if args.redirect and target != args.redirect:
        location = args.redirect
        if location.startswith("/"):
            scheme = "https" if args.tls else "http"
            location = "%s://127.0.0.1:%d%s" % (scheme, args.port, location)
        conn.sendall(("HTTP/1.1 302 Found\r\nLocation: %s\r\nContent-Length: 0\r\n"
                      "Connection: close\r\n\r\n" % location).encode())
        return

    body = args.body.encode() if args.body is not None else b"z" * args.size
    declared = args.declare if args.declare is not None else len(body)
    reason = {200: "OK", 404: "Not Found", 500: "Internal Server Error"}.get(args.status, "Status")
    length = "" if args.endless and args.declare is None else "Content-Length: %d\r\n" % declared
    head = ("HTTP/1.1 %d %s\r\nContent-Type: application/octet-stream\r\n"
            "%sConnection: close\r\n\r\n" % (args.status, reason, length))
    conn.sendall(head.encode())
    if args.endless:
        chunk = b"z" * 65536
        while True:
            conn.sendall(chunk)
    if args.hang:
        time.sleep(60)
        return
    if args.chunk:
        for at in range(0, len(body), args.chunk):
            conn.sendall(body[at:at + args.chunk])
            time.sleep(args.gap / 1000.0)
    else:
        conn.sendall(body)
    if args.linger:
        time.sleep(args.linger / 1000.0)


def serve(conn, args):
    try:
        answer(conn, args)
    except (OSError, ssl.SSLError):
        pass
    finally:
        try:
            conn.close()
        except OSError:
            pass


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--status", type=int, default=200)
    parser.add_argument("--body")
    parser.add_argument("--size", type=int, default=0)
    parser.add_argument("--declare", type=int)
    parser.add_argument("--chunk", type=int, default=0)
    parser.add_argument("--gap", type=int, default=0)
    parser.add_argument("--hang", action="store_true")
    parser.add_argument("--endless", action="store_true")
    parser.add_argument("--linger", type=int, default=0)
    parser.add_argument("--redirect")
    parser.add_argument("--tls", nargs=2)
    args = parser.parse_args()

    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", 0))
    listener.listen(16)
    args.port = listener.getsockname()[1]
    context = None
    if args.tls:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.tls[0], args.tls[1])
    print("port %d" % args.port, flush=True)
    while True:
        conn, _ = listener.accept()
        if context:
            try:
                conn.settimeout(10)
                conn = context.wrap_socket(conn, server_side=True)
                conn.settimeout(None)
            except (OSError, ssl.SSLError):
                conn.close()
                continue
        threading.Thread(target=serve, args=(conn, args), daemon=True).start()


if __name__ == "__main__":
    sys.exit(main())
