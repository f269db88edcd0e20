#!/usr/bin/python3
"""A local SMTP server for the mail tests, on 127.0.0.1 with a free port.

It offers STARTTLS with the given certificate, requires it before login and
mail, and checks one user name and password. Every accepted mail is written to
the spool folder as <n>.eml with <n>.envelope beside it (login user and
mechanism, sender, recipients, one per line). Once listening, the port is
written to the port file (written under another name and renamed, so a reader
never sees half of it).

Failure modes, one at a time:
  --refuse-login      every login is refused (535)
  --refuse-rcpt       every recipient is refused (550)
  --silent            connections are accepted and never answered
  --stall-after-data  greets, takes STARTTLS, the login and the whole mail,
                      writes the file "stalled" to the spool folder and then
                      never answers (not even QUIT)
  --cut-after N       the client's connection is closed after it sent N bytes
  --plain             no STARTTLS offered, login allowed without it

The server stops by itself after --lifetime seconds, so a test that dies
leaves nothing running for long.
"""
import argparse
import asyncio
import logging
import os
import ssl
import sys
import warnings

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


class Spool:
    def __init__(self, folder, refuse_rcpt, stall_after_data, lifetime):
        self.folder = folder
        self.refuse_rcpt = refuse_rcpt
        self.stall_after_data = stall_after_data
        self.lifetime = lifetime
        self.count = 0

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if self.refuse_rcpt:
            return "550 5.1.1 Mailbox unavailable"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        if self.stall_after_data:
            with open(os.path.join(self.folder, "stalled"), "w") as f:
                f.write(str(len(envelope.original_content or envelope.content)))
            await asyncio.sleep(self.lifetime)
        self.count += 1
        base = os.path.join(self.folder, str(self.count))
        with open(base + ".eml.part", "wb") as f:
            f.write(envelope.original_content or envelope.content)
        user, mechanism = session.auth_data if session.auth_data else ("", "")
        with open(base + ".envelope", "w", encoding="utf-8") as f:
            f.write("\n".join([user, mechanism, envelope.mail_from] + envelope.rcpt_tos) + "\n")
        os.rename(base + ".eml.part", base + ".eml")
        return "250 Message accepted for delivery"


def authenticator(user, password, refuse):
    def check(server, session, envelope, mechanism, auth_data):
        if refuse or not isinstance(auth_data, LoginPassword):
            return AuthResult(success=False, handled=False)
        if auth_data.login.decode() != user or auth_data.password.decode() != password:
            return AuthResult(success=False, handled=False)
        return AuthResult(success=True, auth_data=(user, mechanism))
    return check


async def serve(args):
    loop = asyncio.get_running_loop()
    spool = Spool(args.spool, args.refuse_rcpt, args.stall_after_data, args.lifetime)
    context = None
    if not args.plain:
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(args.cert, args.key)

    def factory():
        return SMTP(spool, hostname="localhost", tls_context=context, require_starttls=not args.plain,
                    auth_required=True, auth_require_tls=not args.plain,
                    authenticator=authenticator(args.user, args.password, args.refuse_login),
                    data_size_limit=64 * 1024 * 1024, loop=loop)

    async def silent(reader, writer):
        await asyncio.sleep(args.lifetime)
        writer.close()

    async def cutting(reader, writer):
        up_reader, up_writer = await asyncio.open_connection("127.0.0.1", inner_port)
        sent = 0

        async def client_to_server():
            nonlocal sent
            while True:
                data = await reader.read(65536)
                if not data:
                    break
                room = args.cut_after - sent
                up_writer.write(data[:room])
                sent += min(len(data), room)
                if sent >= args.cut_after:
                    break
            writer.transport.abort()
            up_writer.transport.abort()

        async def server_to_client():
            while True:
                data = await up_reader.read(65536)
                if not data:
                    break
                writer.write(data)
            writer.transport.abort()

        await asyncio.gather(client_to_server(), server_to_client(), return_exceptions=True)

    if args.silent:
        server = await asyncio.start_server(silent, "127.0.0.1", 0)
    elif args.cut_after:
        inner = await loop.create_server(factory, "127.0.0.1", 0)
        inner_port = inner.sockets[0].getsockname()[1]
        server = await asyncio.start_server(cutting, "127.0.0.1", 0)
    else:
        server = await loop.create_server(factory, "127.0.0.1", 0)
    port = server.sockets[0].getsockname()[1]
    with open(args.port_file + ".part", "w") as f:
        f.write(str(port))
    os.rename(args.port_file + ".part", args.port_file)
    await asyncio.sleep(args.lifetime)


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--port-file", required=True)
    p.add_argument("--spool", required=True)
    p.add_argument("--cert")
    p.add_argument("--key")
    p.add_argument("--user", default="")
    p.add_argument("--password", default="")
    p.add_argument("--refuse-login", action="store_true")
    p.add_argument("--refuse-rcpt", action="store_true")
    p.add_argument("--silent", action="store_true")
    p.add_argument("--stall-after-data", action="store_true")
    p.add_argument("--cut-after", type=int, default=0)
    p.add_argument("--plain", action="store_true")
    p.add_argument("--lifetime", type=float, default=300)
    args = p.parse_args()
    # The failures are the tests' own doing: no tracebacks in their output.
    logging.getLogger("mail.log").setLevel(logging.CRITICAL)
    warnings.filterwarnings("ignore", message="Requiring AUTH while not requiring TLS")
    asyncio.run(serve(args))
    return 0


if __name__ == "__main__":
    sys.exit(main())
