#!/usr/bin/env python3
"""The HTTPS server of the download tests, started by the test program: it
makes a test root and a certificate for "localhost" under it with openssl,
leaves the root's DER form in <folder>/ca.der, serves the files of
<folder>/www over TLS on 127.0.0.1 (HTTP/1.0 with a Content-Length, one
request a connection), records each request head in <folder>/requests and
writes its port to <folder>/port once it listens. It ends when
<folder>/stop appears, or after two minutes in any case, as the test
program cannot end a Unix process."""
import os
import socket
import ssl
import subprocess
import sys
import time


def run(*args):
    subprocess.run(args, check=True, capture_output=True)


def make_keys(folder):
    ca_key, ca_pem = os.path.join(folder, "ca.key"), os.path.join(folder, "ca.pem")
    run("openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", ca_key, "-out", ca_pem,
        "-days", "2", "-subj", "/CN=ZJ Download Test Root",
        "-addext", "basicConstraints=critical,CA:TRUE",
        "-addext", "keyUsage=critical,keyCertSign,cRLSign")
    run("openssl", "x509", "-in", ca_pem, "-outform", "DER", "-out", os.path.join(folder, "ca.der"))
    key, csr, pem = (os.path.join(folder, "server" + s) for s in (".key", ".csr", ".pem"))
    ext = os.path.join(folder, "server.ext")
    with open(ext, "w") as f:
        f.write("basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature,keyEncipherment\n"
                "extendedKeyUsage=serverAuth\nsubjectAltName=DNS:localhost\n")
    run("openssl", "req", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", csr, "-subj", "/CN=localhost")
    run("openssl", "x509", "-req", "-in", csr, "-CA", ca_pem, "-CAkey", ca_key, "-CAcreateserial",
        "-out", pem, "-days", "2", "-extfile", ext)
    return pem, key


def serve(connection, folder):
    head = b""
    while b"\r\n\r\n" not in head and len(head) < 65536:
        got = connection.recv(4096)
        if not got:
            return
        head += got
    head = head.split(b"\r\n\r\n")[0]
    with open(os.path.join(folder, "requests"), "ab") as f:
        f.write(head + b"\r\n\r\n")
    path = head.split(b"\r\n")[0].split(b" ")[1].decode("ascii", "replace")
    name = os.path.basename(path)
    file = os.path.join(folder, "www", name)
    if name and os.path.isfile(file):
        body = open(file, "rb").read()
        status = b"200 OK"
    else:
        body, status = b"no such file", b"404 Not Found"
    connection.sendall(b"HTTP/1.0 " + status + b"\r\nContent-Type: application/octet-stream\r\n"
                       b"Content-Length: " + str(len(body)).encode() + b"\r\n\r\n" + body)


def main(folder):
    pem, key = make_keys(folder)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(pem, key)
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.bind(("127.0.0.1", 0))
    listener.listen(8)
    listener.settimeout(0.2)
    with open(os.path.join(folder, "port.tmp"), "w") as f:
        f.write(str(listener.getsockname()[1]))
    os.replace(os.path.join(folder, "port.tmp"), os.path.join(folder, "port"))
    end = time.monotonic() + 120
    while time.monotonic() < end and not os.path.exists(os.path.join(folder, "stop")):
        try:
            client, _ = listener.accept()
        except socket.timeout:
            continue
        client.settimeout(10)
        try:
            with context.wrap_socket(client, server_side=True) as connection:
                serve(connection, folder)
        except (OSError, ssl.SSLError):
            # A client that does not trust the root gives up in the handshake.
            client.close()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
