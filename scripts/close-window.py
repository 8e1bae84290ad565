#!/usr/bin/python3
"""Asks an X window to close, as a window manager's close button does (WM_DELETE_WINDOW).

    close-window.py TITLE [SECONDS]

Waits up to SECONDS (default 30) for a top-level window whose title starts with TITLE on
$DISPLAY, then sends it the request. Exit status 1 when no such window appeared.
"""
import sys
import time

from Xlib import X, display, protocol


def find(d, title):
    for window in d.screen().root.query_tree().children:
        name = window.get_full_property(d.intern_atom("_NET_WM_NAME"), d.intern_atom("UTF8_STRING"))
        text = name.value.decode("utf-8", "replace") if name else (window.get_wm_name() or "")
        if isinstance(text, bytes):
            text = text.decode("latin-1")
        if text.startswith(title):
            return window
    return None


def main():
    title = sys.argv[1]
    deadline = time.monotonic() + (float(sys.argv[2]) if len(sys.argv) > 2 else 30)
    d = display.Display()
    window = None
    while window is None and time.monotonic() < deadline:
        window = find(d, title)
        if window is None:
            time.sleep(0.2)
    if window is None:
        print(f"close-window: no window titled {title!r}", file=sys.stderr)
        return 1
    protocols = d.intern_atom("WM_PROTOCOLS")
    request = protocol.event.ClientMessage(
        window=window, client_type=protocols, data=(32, [d.intern_atom("WM_DELETE_WINDOW"), X.CurrentTime, 0, 0, 0]))
    window.send_event(request, event_mask=X.NoEventMask)
    d.flush()
    return 0


if __name__ == "__main__":
    sys.exit(main())
