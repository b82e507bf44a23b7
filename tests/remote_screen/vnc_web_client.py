#!/usr/bin/python3
"""A small client of the remote screen's web view, as a browser's noVNC would use it:
loads the page, then speaks RFB through the websocket proxy and reports whether the VNC
server accepted the password. Usage: vnc_web_client.py PORT page|login PASSWORD
Exit status: 0 page loaded / password accepted, 1 password refused, 2 anything else."""
import base64
import http.client
import os
import socket
import struct
import sys

from Cryptodome.Cipher import DES


def load_page(port):
    connection = http.client.HTTPConnection("127.0.0.1", port, timeout=30)
    connection.request("GET", "/vnc.html")
    response = connection.getresponse()
    body = response.read().decode("utf-8", "replace")
    return response.status == 200 and "noVNC" in body


class WebSocket:
    def __init__(self, port):
        self.sock = socket.create_connection(("127.0.0.1", port), timeout=30)
        key = base64.b64encode(os.urandom(16)).decode()
        self.sock.sendall((f"GET /websockify HTTP/1.1\r\nHost: 127.0.0.1:{port}\r\n"
                           "Upgrade: websocket\r\nConnection: Upgrade\r\n"
                           f"Sec-WebSocket-Key: {key}\r\nSec-WebSocket-Version: 13\r\n"
                           "Sec-WebSocket-Protocol: binary\r\n\r\n").encode())
        header = b""
        while b"\r\n\r\n" not in header:
            chunk = self.sock.recv(1)
            if not chunk:
                raise ConnectionError("the proxy closed during the handshake")
            header += chunk
        if not header.startswith(b"HTTP/1.1 101"):
            raise ConnectionError(header.decode(errors="replace"))
        self.pending = b""

    def _exact(self, count):
        data = b""
        while len(data) < count:
            chunk = self.sock.recv(count - len(data))
            if not chunk:
                raise ConnectionError("the proxy closed the connection")
            data += chunk
        return data

    def read(self, count):
        while len(self.pending) < count:
            first, second = self._exact(2)
            length = second & 0x7F
            if length == 126:
                length = struct.unpack(">H", self._exact(2))[0]
            elif length == 127:
                length = struct.unpack(">Q", self._exact(8))[0]
            payload = self._exact(length)
            if first & 0x0F == 0x8:
                raise ConnectionError("the proxy closed the websocket")
            self.pending += payload
        data, self.pending = self.pending[:count], self.pending[count:]
        return data

    def write(self, payload):
        mask = os.urandom(4)
        header = bytes([0x82])
        if len(payload) < 126:
            header += bytes([0x80 | len(payload)])
        else:
            header += bytes([0x80 | 126]) + struct.pack(">H", len(payload))
        masked = bytes(b ^ mask[i % 4] for i, b in enumerate(payload))
        self.sock.sendall(header + mask + masked)


def vnc_response(password, challenge):
    # VNC authentication keys DES with the password's bytes bit-reversed.
    key = password.encode()[:8].ljust(8, b"\0")
    key = bytes(int(f"{b:08b}"[::-1], 2) for b in key)
    return DES.new(key, DES.MODE_ECB).encrypt(challenge)


def login(port, password):
    ws = WebSocket(port)
    version = ws.read(12)
    if not version.startswith(b"RFB 003."):
        raise ConnectionError(f"not a VNC server: {version!r}")
    ws.write(b"RFB 003.008\n")
    count = ws.read(1)[0]
    if count == 0:
        raise ConnectionError("the server refused the connection before authentication")
    types = ws.read(count)
    if 2 not in types:
        raise ConnectionError(f"the server offers no password check: {list(types)}")
    ws.write(bytes([2]))
    ws.write(vnc_response(password, ws.read(16)))
    return struct.unpack(">I", ws.read(4))[0] == 0


def main():
    port, action = int(sys.argv[1]), sys.argv[2]
    try:
        if action == "page":
            return 0 if load_page(port) else 2
        return 0 if login(port, sys.argv[3]) else 1
    except (OSError, ConnectionError) as error:
        print(f"vnc_web_client: {error}", file=sys.stderr)
        return 2


sys.exit(main())
