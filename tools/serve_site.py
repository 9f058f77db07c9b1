#!/usr/bin/env python3
"""Serves a folder (the web page of the browser build) on 127.0.0.1 and says its address.

    tools/serve_site.py FOLDER PORT      serve on PORT; a port that is taken is an error
    tools/serve_site.py FOLDER PORT+     serve on PORT or, when it is taken, on the next free
                                         port above it (up to 100 further)

Ctrl+C ends it. Exit code 1 when no port could be had, 2 for wrong arguments.
"""

import functools
import http.server
import os
import sys

TRIES_ABOVE = 100


def fail(code, message):
    print(f"serve_site: {message}", file=sys.stderr)
    sys.exit(code)


def parse_port(text):
    """(first port, whether later ones may be tried)."""
    scan = text.endswith("+")
    digits = text[:-1] if scan else text
    if not digits.isdigit() or not 1 <= int(digits) <= 65535:
        fail(2, f"not a port number: {text!r} (HANVELO_PORT takes a number 1 ... 65535)")
    return int(digits), scan


def bind(handler, first, scan):
    """The server on the first port that can be had, or None."""
    last = min(first + TRIES_ABOVE, 65535) if scan else first
    for port in range(first, last + 1):
        try:
            return http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
        except OSError:
            continue
    return None


def main(argv):
    if len(argv) != 3:
        fail(2, "usage: serve_site.py FOLDER PORT[+]")
    folder = argv[1]
    if not os.path.isfile(os.path.join(folder, "index.html")):
        fail(1, f"no web page in {folder} (no index.html)")
    first, scan = parse_port(argv[2])
    handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=folder)
    server = bind(handler, first, scan)
    if server is None:
        if scan:
            fail(1, f"ports {first} ... {min(first + TRIES_ABOVE, 65535)} are all taken")
        fail(1, f"port {first} is taken: set HANVELO_PORT to a free one, or leave it unset")
    port = server.server_address[1]
    taken = f" ({first} is taken)" if port != first else ""
    print(f"serving the web page on http://127.0.0.1:{port}/{taken} (Ctrl+C ends)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()


if __name__ == "__main__":
    main(sys.argv)
