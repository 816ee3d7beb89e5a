#!/usr/bin/env python3
"""Makes the signed update programs of the update tests, at test time: a
test root, a signer and another publisher under it, the probe program
signed by each, an unsigned copy and a signed copy with one byte changed,
and the signer certificate's SHA-256 in signer.sha256."""
import hashlib
import os
import shutil
import subprocess
import sys


def run(*args):
    subprocess.run(args, check=True, capture_output=True)


def main(probe, out):
    os.makedirs(out, exist_ok=True)
    work = os.path.join(out, "keys")
    os.makedirs(work, exist_ok=True)
    ca_key, ca_pem = os.path.join(work, "ca.key"), os.path.join(work, "ca.pem")
    run("openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", ca_key, "-out", ca_pem,
        "-days", "30", "-subj", "/CN=ZJ Update Test Root",
        "-addext", "basicConstraints=critical,CA:TRUE",
        "-addext", "keyUsage=critical,keyCertSign,cRLSign")
    ext = os.path.join(work, "codesign.ext")
    with open(ext, "w") as f:
        f.write("basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\n"
                "extendedKeyUsage=codeSigning\n")
    for name in ("signer", "other"):
        key, csr, pem = (os.path.join(work, name + s) for s in (".key", ".csr", ".pem"))
        run("openssl", "req", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", csr,
            "-subj", "/CN=ZJ Update Test " + name)
        run("openssl", "x509", "-req", "-in", csr, "-CA", ca_pem, "-CAkey", ca_key, "-CAcreateserial",
            "-out", pem, "-days", "30", "-extfile", ext)
        chain = os.path.join(work, name + "-chain.pem")
        with open(chain, "w") as f:
            f.write(open(pem).read() + open(ca_pem).read())
        signed = os.path.join(out, name + ".exe")
        if os.path.exists(signed):
            os.remove(signed)
        run("osslsigncode", "sign", "-certs", chain, "-key", key, "-h", "sha256", "-n", "ZJ Update Test",
            "-in", probe, "-out", signed)
    der = subprocess.run(["openssl", "x509", "-in", os.path.join(work, "signer.pem"), "-outform", "DER"],
                         check=True, capture_output=True).stdout
    with open(os.path.join(out, "signer.sha256"), "w") as f:
        f.write(hashlib.sha256(der).hexdigest())
    shutil.copyfile(probe, os.path.join(out, "unsigned.exe"))
    data = bytearray(open(os.path.join(out, "signer.exe"), "rb").read())
    data[len(data) // 3] ^= 0x01
    with open(os.path.join(out, "changed.exe"), "wb") as f:
        f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
