#!/usr/bin/python3
"""The log upload server on loopback for the launcher's tests.

  ftp_server.py HOST PORT USER PASSWORD ROOT     a pyftpdlib server
  ftp_server.py HOST PORT --silent               accepts and never answers

Prints "ready" once it listens, then serves until killed.
"""
import socket
import sys
import time

host, port = sys.argv[1], int(sys.argv[2])

if sys.argv[3] == "--silent":
    listener = socket.socket()
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind((host, port))
    listener.listen(8)
    print("ready", flush=True)
    held = []
    while True:
        conn, _ = listener.accept()
        held.append(conn)

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer

user, password, root = sys.argv[3], sys.argv[4], sys.argv[5]
authorizer = DummyAuthorizer()
authorizer.add_user(user, password, root, perm="elradfmw")
handler = FTPHandler
handler.authorizer = authorizer
handler.masquerade_address = None
server = FTPServer((host, port), handler)
print("ready", flush=True)
server.serve_forever()
