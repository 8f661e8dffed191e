# smtp_sink.py: a loopback mail server for the tests; writes its port, then each message with its envelope.
# It runs on aiosmtpd (Debian's and Ubuntu's python3-aiosmtpd), and on the standard library's smtpd where
# that is all there is (Python 3.11 and older; 3.12 removed it).
import os
import sys

out = sys.argv[1]
count = 0


def put(name, data):
    tmp = os.path.join(out, "." + name)
    with open(tmp, "wb") as f:
        f.write(data)
    os.rename(tmp, os.path.join(out, name))


def keep(mailfrom, rcpttos, data):
    global count
    count += 1
    envelope = "MAIL FROM:<%s>\r\nRCPT TO:%s\r\n\r\n" % (mailfrom, ",".join("<%s>" % r for r in rcpttos))
    # Both servers hand the received lines over joined with LF; put back the CRLF they had on the wire.
    body = data.replace(b"\r\n", b"\n").replace(b"\n", b"\r\n")
    put("%d.eml" % count, envelope.encode() + body)


try:
    import asyncio

    from aiosmtpd.smtp import SMTP

    class Handler:
        async def handle_DATA(self, server, session, envelope):
            keep(envelope.mail_from, envelope.rcpt_tos, envelope.original_content)
            return "250 OK"

    async def main():
        loop = asyncio.get_running_loop()
        server = await loop.create_server(lambda: SMTP(Handler()), "127.0.0.1", 0)
        put("port", str(server.sockets[0].getsockname()[1]).encode())
        await server.serve_forever()

    asyncio.run(main())
except ImportError:
    import warnings

    warnings.simplefilter("ignore")  # smtpd and asyncore warn that they are old
    import asyncore
    import smtpd

    class Sink(smtpd.SMTPServer):
        def process_message(self, peer, mailfrom, rcpttos, data, **kwargs):
            keep(mailfrom, rcpttos, data)

    server = Sink(("127.0.0.1", 0), None, decode_data=False)
    put("port", str(server.socket.getsockname()[1]).encode())
    asyncore.loop()
