#!/usr/bin/env python3
"""A keyboard of its own on a wlroots compositor's seat (zwp_virtual_keyboard_v1), over the raw Wayland
wire protocol. It types keys by their evdev codes with the compositor's default keymap, so that a nested
compositor that reads the codes alone (KWin) gets the keys that were meant; wtype makes a keymap of its
own, whose codes such a compositor reads as other keys.
  virtualkeyboard.py type CODE...   presses and releases each key (evdev codes: 106 is Right)
  virtualkeyboard.py hold           keeps a keyboard on the seat until it is ended
"""
import ctypes
import os
import socket
import struct
import sys
import time


def keymap_text():
    xkb = ctypes.CDLL("libxkbcommon.so.0")
    xkb.xkb_context_new.restype = ctypes.c_void_p
    xkb.xkb_keymap_new_from_names.restype = ctypes.c_void_p
    xkb.xkb_keymap_new_from_names.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_int]
    xkb.xkb_keymap_get_as_string.restype = ctypes.c_char_p
    xkb.xkb_keymap_get_as_string.argtypes = [ctypes.c_void_p, ctypes.c_int]
    context = xkb.xkb_context_new(0)
    keymap = xkb.xkb_keymap_new_from_names(context, None, 0)
    if not keymap:
        sys.exit("no keymap")
    return xkb.xkb_keymap_get_as_string(keymap, 1)


class Connection:
    def __init__(self):
        path = os.path.join(os.environ["XDG_RUNTIME_DIR"], os.environ.get("WAYLAND_DISPLAY", "wayland-0"))
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.connect(path)
        self.next_id = 2
        self.buffer = b""

    def new_id(self):
        self.next_id += 1
        return self.next_id - 1

    def send(self, target, opcode, payload=b"", fds=()):
        header = struct.pack("<II", target, ((8 + len(payload)) << 16) | opcode)
        ancillary = [(socket.SOL_SOCKET, socket.SCM_RIGHTS, struct.pack("<%di" % len(fds), *fds))] if fds else []
        self.sock.sendmsg([header + payload], ancillary)

    def events(self):
        """Reads the events until the compositor has answered every request so far."""
        callback = self.new_id()
        self.send(1, 0, struct.pack("<I", callback))
        while True:
            while len(self.buffer) >= 8:
                target, word = struct.unpack_from("<II", self.buffer)
                size, opcode = word >> 16, word & 0xFFFF
                if len(self.buffer) < size:
                    break
                payload, self.buffer = self.buffer[8:size], self.buffer[size:]
                if target == callback:
                    return
                if target == 1 and opcode == 0:
                    sys.exit("Wayland error: %r" % payload)
                yield target, opcode, payload
            data = self.sock.recv(65536)
            if not data:
                sys.exit("the compositor closed the connection")
            self.buffer += data


def string(text):
    data = text.encode() + b"\0"
    return struct.pack("<I", len(data)) + data + b"\0" * (-len(data) % 4)


def main():
    if len(sys.argv) < 2 or sys.argv[1] not in ("type", "hold"):
        sys.exit(__doc__)
    wayland = Connection()
    registry = wayland.new_id()
    wayland.send(1, 1, struct.pack("<I", registry))
    globals_ = {}
    for target, opcode, payload in list(wayland.events()):
        if target == registry and opcode == 0:
            name, length = struct.unpack_from("<II", payload)
            interface = payload[8:8 + length - 1].decode()
            globals_[interface] = name
    if "zwp_virtual_keyboard_manager_v1" not in globals_ or "wl_seat" not in globals_:
        sys.exit("the compositor offers no virtual keyboards")
    bound = {}
    for interface in ("wl_seat", "zwp_virtual_keyboard_manager_v1"):
        bound[interface] = wayland.new_id()
        wayland.send(registry, 0, struct.pack("<I", globals_[interface]) + string(interface) +
                     struct.pack("<II", 1, bound[interface]))
    keyboard = wayland.new_id()
    wayland.send(bound["zwp_virtual_keyboard_manager_v1"], 0, struct.pack("<II", bound["wl_seat"], keyboard))
    text = keymap_text() + b"\0"
    memory = os.memfd_create("keymap")
    os.write(memory, text)
    wayland.send(keyboard, 0, struct.pack("<II", 1, len(text)), fds=[memory])
    list(wayland.events())
    if sys.argv[1] == "hold":
        print("holding", flush=True)
        while True:
            time.sleep(3600)
    # A compositor that has only now seen the keyboard is given a moment to take it up.
    time.sleep(0.4)
    for code in sys.argv[2:]:
        for state in (1, 0):
            wayland.send(keyboard, 1, struct.pack("<III", int(time.monotonic() * 1000) & 0xFFFFFFFF, int(code), state))
            list(wayland.events())
            time.sleep(0.05)
    wayland.send(keyboard, 3)
    list(wayland.events())


main()
