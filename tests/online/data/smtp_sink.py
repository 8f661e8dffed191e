# smtp_sink.py: a loopback mail server for the tests; writes its port, then each message with its envelope.
import os
import sys
import warnings

warnings.simplefilter("ignore")  # smtpd and asyncore warn that they are old; they are what Python 3.11 has
import asyncore  # noqa: E402
import smtpd  # noqa: E402

out = sys.argv[1]


def put(name, data):
    tmp = os.path.join(out, "." + name)
    with open(tmp, "wb") as f:
        f.write(data)
    os.rename(tmp, os.path.join(out, name))


class Sink(smtpd.SMTPServer):
    count = 0

    def process_message(self, peer, mailfrom, rcpttos, data, **kwargs):
        Sink.count += 1
        envelope = "MAIL FROM:<%s>\r\nRCPT TO:%s\r\n\r\n" % (mailfrom, ",".join("<%s>" % r for r in rcpttos))
        # smtpd joins the received lines with LF; put back the CRLF they had on the wire.
        put("%d.eml" % Sink.count, envelope.encode() + data.replace(b"\n", b"\r\n"))


server = Sink(("127.0.0.1", 0), None, decode_data=False)
put("port", str(server.socket.getsockname()[1]).encode())
asyncore.loop()
