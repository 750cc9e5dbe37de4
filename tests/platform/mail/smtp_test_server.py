#!/usr/bin/env python3
# A small SMTP server on 127.0.0.1 for the mail tests. It accepts one user name and password,
# speaks plain SMTP, STARTTLS or implicit TLS, refuses recipients whose address starts with
# "refused", and writes each message it accepts as N.json (envelope, log-in, headers as read and
# as they came, the address lists as read, body and attachments) into the output folder.
# It prints "ready <port>" once it listens and runs until it is killed or its standard input
# closes.
import argparse
import asyncio
import base64
import email
import email.policy
import json
import logging
import os
import ssl
import sys
import warnings

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


def main():
    # Refused handshakes and log-ins are what the tests provoke: keep them out of the test output.
    warnings.filterwarnings("ignore")
    logging.getLogger("mail.log").setLevel(logging.CRITICAL + 1)
    logging.getLogger("asyncio").setLevel(logging.CRITICAL + 1)
    parser = argparse.ArgumentParser()
    parser.add_argument("--mode", choices=["plain", "starttls", "implicit"], required=True)
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--user", required=True)
    parser.add_argument("--password", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()

    context = None
    if args.mode != "plain":
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(args.cert, args.key)

    def authenticator(server, session, envelope, mechanism, auth_data):
        if isinstance(auth_data, LoginPassword):
            login = auth_data.login.decode("utf-8", "replace")
            password = auth_data.password.decode("utf-8", "replace")
            if login == args.user and password == args.password:
                return AuthResult(success=True, auth_data=login)
        return AuthResult(success=False, handled=False)

    class Handler:
        count = 0

        async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
            if address.lower().startswith("refused"):
                return "550 5.1.1 No such user here"
            envelope.rcpt_tos.append(address)
            return "250 OK"

        async def handle_DATA(self, server, session, envelope):
            Handler.count += 1
            message = email.message_from_bytes(envelope.original_content, policy=email.policy.default)
            body = ""
            attachments = []
            for part in message.walk():
                if part.is_multipart():
                    continue
                if part.get_filename():
                    attachments.append({
                        "filename": part.get_filename(),
                        "contentType": part.get_content_type(),
                        "base64": base64.b64encode(part.get_payload(decode=True) or b"").decode("ascii"),
                    })
                elif part.get_content_type() == "text/plain" and not body:
                    body = part.get_content()
            # The header lines as they came (a folded header is several), and the address lists as
            # the email package reads them.
            head = envelope.original_content.split(b"\r\n\r\n", 1)[0]

            def addresses(name):
                header = message.get(name)
                if header is None:
                    return []
                return [[a.display_name, a.addr_spec] for a in header.addresses]

            record = {
                "mailFrom": envelope.mail_from,
                "rcptTos": envelope.rcpt_tos,
                "login": session.auth_data if session.authenticated else None,
                "tls": session.ssl is not None or server.transport.get_extra_info("ssl_object") is not None,
                "headers": {k: str(v) for k, v in message.items()},
                "subject": str(message.get("Subject", "")),
                "body": body,
                "attachments": attachments,
                # Whether the message holds only 7-bit bytes, as headers must without an extension.
                "ascii": all(b < 128 for b in envelope.original_content),
                "head": head.decode("latin-1"),
                "to": addresses("To"),
                "cc": addresses("Cc"),
            }
            path = os.path.join(args.out, "%d.json" % Handler.count)
            with open(path + ".tmp", "w", encoding="utf-8") as f:
                json.dump(record, f)
            os.replace(path + ".tmp", path)
            return "250 Message accepted for delivery"

    def factory():
        return SMTP(
            Handler(),
            hostname="mail.test",
            authenticator=authenticator,
            auth_required=True,
            auth_require_tls=args.mode == "starttls",
            require_starttls=args.mode == "starttls",
            tls_context=context if args.mode == "starttls" else None,
        )

    loop = asyncio.new_event_loop()
    asyncio.set_event_loop(loop)
    server = loop.run_until_complete(
        loop.create_server(factory, host="127.0.0.1", port=0,
                           ssl=context if args.mode == "implicit" else None))
    port = server.sockets[0].getsockname()[1]
    loop.add_reader(sys.stdin.fileno(), lambda: loop.stop() if not os.read(sys.stdin.fileno(), 1024) else None)
    print("ready %d" % port, flush=True)
    loop.run_forever()


if __name__ == "__main__":
    main()
