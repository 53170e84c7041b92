#!/usr/bin/env python3
"""Puts widl's type library for "vesk" in its published form.

widl lists each entry where it is first referenced, lists functions in their
vtable order, and takes no help string on an enumeration member. Plug-in and
settings-module authors read the library as it was published: the entries in
ENTRY_ORDER, _CServer's functions listed in CSERVER_LISTING (each keeping its
own vtable slot and dispatch identifier), and the members of
REGISTER_FUNCTIONS carrying their own names as help strings.

The file is the MSFT format: a header, the type info table, a directory of
segments (guids, names, strings, type descriptions, references, ...), then
each type info's member records. Type infos refer to each other by offset in
the type info table (index * 0x64), so moving an entry means renumbering every
such reference: type descriptions of user types, implemented-type references,
and the guid and name entries of the type infos themselves.

usage: arrange_typelib.py widl.tlb out.tlb
"""
import struct
import sys

ENTRY_ORDER = [
    "_CServer", "CServer", "CServer___v0", "CServer___v1", "CServer___v2", "CServer___v3", "CServer___v4",
    "_IBasePlugin", "IBasePlugin", "_ISettings", "ISettings", "ISettings___v0", "REGISTER_FUNCTIONS",
]
CSERVER_LISTING = [
    "SetDesktop", "GetDesktop", "Execute", "LoadedPlugins", "RegisterBang", "Version", "SetKey", "GetKey",
    "GetKeyEx", "GetRawKey", "DelKey", "DelSection", "CreateSection", "GetSections", "GetKeys", "evalNum", "skin",
    "evalBool", "transparant", "stretch", "LoadPlugin", "UnloadPlugin", "UnloadPlugins", "RegisterComponent",
]
MEMBER_HELP = "REGISTER_FUNCTIONS"  # each member's help string is its own name

TYPEINFO_SIZE = 0x64
SEG_TYPEINFO, SEG_REFS, SEG_GUIDS, SEG_NAMES, SEG_STRINGS, SEG_TYPEDESCS = 0, 3, 5, 7, 8, 9
VT_USERDEFINED = 29


class Library:
    def __init__(self, data):
        self.data = bytearray(data)
        if self.i32(0) != 0x5446534D:
            raise SystemExit("not an MSFT type library")
        self.count = self.i32(0x20)
        p = 0x54 + (4 if self.i32(0x14) & 0x100 else 0)
        self.offsets_at = p
        self.segdir_at = p + 4 * self.count
        self.segs = [[self.i32(self.segdir_at + 16 * i), self.i32(self.segdir_at + 16 * i + 4)] for i in range(15)]

    def i32(self, at, buf=None):
        return struct.unpack_from("<i", self.data if buf is None else buf, at)[0]

    def seg(self, n):
        off, length = self.segs[n]
        return bytearray(self.data[off:off + length]) if off >= 0 else bytearray()

    def name_at(self, offset):
        at = self.segs[SEG_NAMES][0] + offset
        length = self.data[at + 8]
        return self.data[at + 12:at + 12 + length].decode("latin-1")


def put(buf, at, value):
    struct.pack_into("<i", buf, at, value)


def get(buf, at):
    return struct.unpack_from("<i", buf, at)[0]


def string_entry(text):
    raw = struct.pack("<H", len(text)) + text.encode("latin-1")
    return raw + b"\x57" * (-len(raw) % 4)


def block_length(data, memoffset, elements):
    return 4 + get(data, memoffset) + 12 * elements if elements else 0


def reorder_functions(block, names_of, wanted):
    """block: one type info's member data; names_of(name offset) -> text."""
    size = get(block, 0)
    n = (len(block) - 4 - size) // 12
    base = 4 + size
    memids = [get(block, base + 4 * i) for i in range(n)]
    names = [get(block, base + 4 * (n + i)) for i in range(n)]
    offs = [get(block, base + 4 * (2 * n + i)) for i in range(n)]
    records = []
    for i in range(n):
        length = get(block, 4 + offs[i]) & 0xFFFF
        records.append(bytearray(block[4 + offs[i]:4 + offs[i] + length]))
    by_name = {names_of(names[i]): i for i in range(n)}
    if sorted(by_name) != sorted(wanted):
        raise SystemExit("_CServer's functions differ from the published listing")
    order = [by_name[w] for w in wanted]
    out_records, out_offs, at = bytearray(), [], 0
    for new, old in enumerate(order):
        rec = records[old]
        put(rec, 0, (get(rec, 0) & 0xFFFF) | (new << 16))
        out_offs.append(at)
        out_records += rec
        at += len(rec)
    out = bytearray(struct.pack("<i", len(out_records))) + out_records
    for values in ([memids[o] for o in order], [names[o] for o in order], out_offs):
        out += b"".join(struct.pack("<i", v) for v in values)
    return out


def add_member_help(block, names_of, strings):
    """Gives every variable record of the block a help string: its own name."""
    size = get(block, 0)
    n = (len(block) - 4 - size) // 12
    base = 4 + size
    memids = [get(block, base + 4 * i) for i in range(n)]
    names = [get(block, base + 4 * (n + i)) for i in range(n)]
    offs = [get(block, base + 4 * (2 * n + i)) for i in range(n)]
    out_records, out_offs = bytearray(), []
    for i in range(n):
        length = get(block, 4 + offs[i]) & 0xFFFF
        rec = bytearray(block[4 + offs[i]:4 + offs[i] + length])
        if length < 0x1C:
            rec = rec[:0x14] + b"\0" * (0x1C - 0x14)
            put(rec, 0x14, 0)  # help context
        help_at = len(strings)
        strings += string_entry(names_of(names[i]))
        put(rec, 0x18, help_at)
        put(rec, 0, (get(rec, 0) & ~0xFFFF) | len(rec))
        out_offs.append(len(out_records))
        out_records += rec
    out = bytearray(struct.pack("<i", len(out_records))) + out_records
    for values in (memids, names, out_offs):
        out += b"".join(struct.pack("<i", v) for v in values)
    return out


def main(src, dst):
    lib = Library(open(src, "rb").read())
    data = lib.data
    tinfo = lib.seg(SEG_TYPEINFO)
    entries = [bytearray(tinfo[i * TYPEINFO_SIZE:(i + 1) * TYPEINFO_SIZE]) for i in range(lib.count)]
    names = [lib.name_at(get(e, 0x34)) for e in entries]
    if sorted(names) != sorted(ENTRY_ORDER):
        raise SystemExit("library entries differ from the published order: %s" % names)
    order = [names.index(n) for n in ENTRY_ORDER]  # new index -> old index
    new_of = {old * TYPEINFO_SIZE: new * TYPEINFO_SIZE for new, old in enumerate(order)}

    def remap(href):
        return new_of.get(href, href) if href >= 0 and href % 2 == 0 else href

    # References between type infos.
    typedescs = lib.seg(SEG_TYPEDESCS)
    for at in range(0, len(typedescs), 8):
        if struct.unpack_from("<H", typedescs, at)[0] & 0xFFF == VT_USERDEFINED:
            put(typedescs, at + 4, remap(get(typedescs, at + 4)))
    refs = lib.seg(SEG_REFS)
    for at in range(0, len(refs), 16):
        put(refs, at, remap(get(refs, at)))
    guids, names_seg = lib.seg(SEG_GUIDS), lib.seg(SEG_NAMES)
    for e in entries:
        put(guids, get(e, 0x2C) + 16, remap(get(guids, get(e, 0x2C) + 16)))
        put(names_seg, get(e, 0x34), remap(get(names_seg, get(e, 0x34))))

    # Member data: the listing of _CServer, the help strings of the members.
    strings = lib.seg(SEG_STRINGS)
    blocks = {}
    for old, e in enumerate(entries):
        elements = (get(e, 0x18) & 0xFFFF) + (get(e, 0x18) >> 16)
        mo = get(e, 4)
        block = bytearray(data[mo:mo + block_length(data, mo, elements)])
        if names[old] == "_CServer":
            block = reorder_functions(block, lib.name_at, CSERVER_LISTING)
        elif names[old] == MEMBER_HELP:
            block = add_member_help(block, lib.name_at, strings)
        blocks[old] = block

    segs = {SEG_TYPEINFO: tinfo, SEG_REFS: refs, SEG_GUIDS: guids, SEG_NAMES: names_seg, SEG_STRINGS: strings,
            SEG_TYPEDESCS: typedescs}
    # Layout: header, type info offsets, segment directory, the segments in
    # their original file order, then the member data of each type info.
    out = bytearray(data[:lib.segdir_at + 15 * 16])
    seg_bytes = {n: (segs[n] if n in segs else lib.seg(n)) for n in range(15)}
    placed = {}
    for n in sorted((n for n in range(15) if lib.segs[n][0] >= 0), key=lambda n: lib.segs[n][0]):
        placed[n] = len(out)
        out += bytearray(TYPEINFO_SIZE * lib.count) if n == SEG_TYPEINFO else seg_bytes[n]
    memoffsets = {}
    for old in sorted(range(lib.count), key=lambda i: (get(entries[i], 4), i)):
        memoffsets[old] = len(out)
        out += blocks[old]
    for n in range(15):
        at = lib.segdir_at + 16 * n
        put(out, at, placed.get(n, -1))
        put(out, at + 4, len(seg_bytes[n]) if n in placed else 0)
    for new, old in enumerate(order):
        e = entries[old]
        put(e, 0, (get(e, 0) & 0xFFFF) | (new << 16))
        put(e, 4, memoffsets[old])
        out[placed[SEG_TYPEINFO] + new * TYPEINFO_SIZE:placed[SEG_TYPEINFO] + (new + 1) * TYPEINFO_SIZE] = e
    open(dst, "wb").write(out)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
