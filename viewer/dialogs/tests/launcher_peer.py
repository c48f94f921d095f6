#!/usr/bin/env python3
"""The launcher's end of the launcher link, for tests.

    launcher_peer.py PATH STEPS

Listens on the local socket PATH and plays STEPS, a JSON list run in order
against the first client:
    {"recv": true}          read once (up to 5 s) and print what came
    {"send": "text"}        write the text's Latin-1 bytes in one write
    {"sleep": ms}           wait
    {"close": true}         close the connection
    {"flood": n}            write n bytes of "x", giving up once the client
                            takes nothing for 3 s; prints "flooded <sent>"
    {"as_user": uid}        (first step only) listen as that user; needs root
Prints "listening" once it listens and "read <hex>" for every read, and
ends when the steps are done or the client has gone.
"""

import binascii
import json
import os
import socket
import sys
import time


def main():
    path, steps = sys.argv[1], json.loads(sys.argv[2])
    if os.path.exists(path):
        os.unlink(path)
    server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    server.bind(path)
    if steps and "as_user" in steps[0]:
        uid = steps.pop(0)["as_user"]
        os.setgid(uid)
        os.setuid(uid)
    server.listen(1)
    print("listening", flush=True)
    server.settimeout(30)
    conn, _ = server.accept()
    conn.settimeout(5)
    for step in steps:
        if "recv" in step:
            try:
                data = conn.recv(65536)
            except socket.timeout:
                data = b""
            print("read " + binascii.hexlify(data).decode(), flush=True)
            if not data:
                break
        elif "send" in step:
            conn.sendall(step["send"].encode("latin-1"))
        elif "sleep" in step:
            time.sleep(step["sleep"] / 1000.0)
        elif "flood" in step:
            sent, chunk = 0, b"x" * 65536
            conn.settimeout(3)
            try:
                while sent < step["flood"]:
                    sent += conn.send(chunk[:step["flood"] - sent])
            except socket.timeout:
                pass
            conn.settimeout(5)
            print("flooded %d" % sent, flush=True)
        elif "close" in step:
            conn.close()
            conn = None
            break
    if conn is not None:
        # Keep the link up until the client goes, so nothing it sent is lost.
        try:
            while True:
                data = conn.recv(65536)
                if not data:
                    break
                print("read " + binascii.hexlify(data).decode(), flush=True)
        except (socket.timeout, OSError):
            pass
    print("done", flush=True)


if __name__ == "__main__":
    main()
