#!/usr/bin/python3
"""Takes a received mail apart with Python's email package, for the mail tests.

Usage: read_mail.py MAIL.eml OUT-FOLDER

Writes one file per fact into OUT-FOLDER: from_name, from_address, to,
subject (decoded), subject_raw (the header as it came), body (the text part's
decoded bytes), body_charset, attachment_name, attachment (decoded bytes),
parts (the content types in order, one per line), defects (what the parser
found wrong, one per line).
"""
import email
import email.policy
import email.utils
import os
import sys


def main():
    raw = open(sys.argv[1], "rb").read()
    out = sys.argv[2]
    os.makedirs(out, exist_ok=True)
    msg = email.message_from_bytes(raw, policy=email.policy.default)
    legacy = email.message_from_bytes(raw, policy=email.policy.compat32)

    def put(name, value):
        mode = "wb" if isinstance(value, bytes) else "w"
        with open(os.path.join(out, name), mode, **({} if mode == "wb" else {"encoding": "utf-8"})) as f:
            f.write(value)

    name, address = email.utils.parseaddr(str(msg["from"]))
    put("from_name", name)
    put("from_address", address)
    put("to", email.utils.parseaddr(str(msg["to"]))[1])
    put("subject", str(msg["subject"] or ""))
    put("subject_raw", legacy.get("subject", ""))
    defects = [type(d).__name__ for d in msg.defects]
    parts = []
    for part in msg.walk():
        parts.append(part.get_content_type())
        defects += [type(d).__name__ for d in part.defects]
        if part.is_multipart():
            continue
        if part.get_content_disposition() == "attachment":
            put("attachment_name", part.get_filename() or "")
            put("attachment", part.get_payload(decode=True))
        elif part.get_content_type() == "text/plain":
            put("body", part.get_payload(decode=True))
            put("body_charset", part.get_content_charset() or "")
    put("parts", "\n".join(parts) + "\n")
    put("defects", "\n".join(defects) + ("\n" if defects else ""))
    return 0


if __name__ == "__main__":
    sys.exit(main())
