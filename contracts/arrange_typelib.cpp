// Puts widl's type library for "vesk" in its published form. A build tool,
// compiled for the build machine and run after widl.
//
// widl lists each entry where it is first referenced, lists functions in
// their vtable order, and takes no help string on an enumeration member.
// Plug-in and settings-module authors read the library as it was published:
// the entries in EntryOrder, _CServer's functions listed in CServerListing
// (each keeping its own vtable slot and dispatch identifier), and the members
// of REGISTER_FUNCTIONS carrying their own names as help strings.
//
// The file is the MSFT format: a header, the type info table, a directory of
// segments (guids, names, strings, type descriptions, references, ...), then
// each type info's member data. Type infos refer to each other by offset in
// the type info table (index * 0x64), so moving an entry means renumbering
// every such reference: type descriptions of user types, implemented-type
// references, and the guid and name entries of the type infos themselves.
//
// usage: arrange_typelib widl.tlb out.tlb
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

const std::vector<std::string> EntryOrder = {
    "_CServer",     "CServer",      "CServer___v0", "CServer___v1",   "CServer___v2",       "CServer___v3",
    "CServer___v4", "_IBasePlugin", "IBasePlugin",  "_ISettings",     "ISettings",          "ISettings___v0",
    "REGISTER_FUNCTIONS"};
const std::vector<std::string> CServerListing = {
    "SetDesktop", "GetDesktop",    "Execute",     "LoadedPlugins", "RegisterBang", "Version",
    "SetKey",     "GetKey",        "GetKeyEx",    "GetRawKey",     "DelKey",       "DelSection",
    "CreateSection", "GetSections", "GetKeys",    "evalNum",       "skin",         "evalBool",
    "transparant", "stretch",      "LoadPlugin",  "UnloadPlugin",  "UnloadPlugins", "RegisterComponent"};
const std::string MemberHelp = "REGISTER_FUNCTIONS";  // each member's help string is its own name

constexpr int TypeInfoSize = 0x64;
constexpr int Segments = 15;
enum { SegTypeInfo = 0, SegRefs = 3, SegGuids = 5, SegNames = 7, SegStrings = 8, SegTypeDescs = 9 };
constexpr int VtUserDefined = 29;

int32_t get(const Bytes& b, size_t at) {
  if (at + 4 > b.size()) throw std::runtime_error("read past the end");
  int32_t v;
  std::memcpy(&v, &b[at], 4);
  return v;
}
void put(Bytes& b, size_t at, int32_t v) { std::memcpy(&b[at], &v, 4); }
void append(Bytes& b, int32_t v) {
  b.resize(b.size() + 4);
  put(b, b.size() - 4, v);
}
void append(Bytes& b, const Bytes& more) { b.insert(b.end(), more.begin(), more.end()); }
Bytes slice(const Bytes& b, size_t from, size_t length) {
  if (from + length > b.size()) throw std::runtime_error("slice past the end");
  return Bytes(b.begin() + long(from), b.begin() + long(from + length));
}

struct Library {
  Bytes data;
  int count = 0;
  size_t segdirAt = 0;
  int32_t segOffset[Segments] = {}, segLength[Segments] = {};

  explicit Library(Bytes d) : data(std::move(d)) {
    if (get(data, 0) != 0x5446534D) throw std::runtime_error("not an MSFT type library");
    count = get(data, 0x20);
    const size_t offsetsAt = 0x54 + ((get(data, 0x14) & 0x100) ? 4 : 0);
    segdirAt = offsetsAt + 4 * size_t(count);
    for (int i = 0; i < Segments; ++i) {
      segOffset[i] = get(data, segdirAt + 16 * size_t(i));
      segLength[i] = get(data, segdirAt + 16 * size_t(i) + 4);
    }
  }
  Bytes seg(int n) const { return segOffset[n] >= 0 ? slice(data, size_t(segOffset[n]), size_t(segLength[n])) : Bytes(); }
  std::string nameAt(int32_t offset) const {
    const size_t at = size_t(segOffset[SegNames] + offset);
    const uint8_t length = data.at(at + 8);
    return std::string(data.begin() + long(at + 12), data.begin() + long(at + 12 + length));
  }
};

// One type info's member data: records, then member ids, name offsets and
// record offsets, one per member.
struct Members {
  std::vector<Bytes> records;
  std::vector<int32_t> ids, names;

  static Members parse(const Bytes& block) {
    Members m;
    if (block.empty()) return m;
    const int32_t size = get(block, 0);
    const size_t n = (block.size() - 4 - size_t(size)) / 12, base = 4 + size_t(size);
    for (size_t i = 0; i < n; ++i) {
      m.ids.push_back(get(block, base + 4 * i));
      m.names.push_back(get(block, base + 4 * (n + i)));
      const size_t at = 4 + size_t(get(block, base + 4 * (2 * n + i)));
      m.records.push_back(slice(block, at, size_t(get(block, at) & 0xFFFF)));
    }
    return m;
  }
  Bytes write() {
    Bytes records_, out;
    std::vector<int32_t> offsets;
    for (size_t i = 0; i < records.size(); ++i) {
      Bytes& r = records[i];
      put(r, 0, int32_t(uint32_t(get(r, 0)) & 0xFFFF) | int32_t(i << 16));  // record size, member index
      offsets.push_back(int32_t(records_.size()));
      append(records_, r);
    }
    append(out, int32_t(records_.size()));
    append(out, records_);
    for (auto* list : {&ids, &names, &offsets})
      for (int32_t v : *list) append(out, v);
    return out;
  }
};

Bytes stringEntry(const std::string& text) {
  Bytes raw = {uint8_t(text.size() & 0xFF), uint8_t(text.size() >> 8)};
  raw.insert(raw.end(), text.begin(), text.end());
  while (raw.size() % 4) raw.push_back(0x57);
  return raw;
}

// widl's type infos, each with its name, and the order they are published in.
struct Entries {
  std::vector<Bytes> infos;  // as widl lists them
  std::vector<std::string> names;
  std::vector<int> order;  // new index -> old index
};

Entries entriesInPublishedOrder(const Library& lib) {
  Entries e;
  const Bytes tinfo = lib.seg(SegTypeInfo);
  for (int i = 0; i < lib.count; ++i) {
    e.infos.push_back(slice(tinfo, size_t(i) * TypeInfoSize, TypeInfoSize));
    e.names.push_back(lib.nameAt(get(e.infos.back(), 0x34)));
  }
  for (const std::string& wanted : EntryOrder) {
    auto it = std::find(e.names.begin(), e.names.end(), wanted);
    if (it == e.names.end()) throw std::runtime_error("no entry " + wanted);
    e.order.push_back(int(it - e.names.begin()));
  }
  if (e.order.size() != size_t(lib.count)) throw std::runtime_error("the library has other entries");
  return e;
}

// Points every reference between type infos at the entry's new place: user
// types in the type descriptions, implemented-type references, and the guid
// and name entries of the type infos themselves.
void renumberReferences(const Entries& entries, std::map<int, Bytes>& segs) {
  std::map<int32_t, int32_t> newOf;
  for (size_t n = 0; n < entries.order.size(); ++n)
    newOf[entries.order[n] * TypeInfoSize] = int32_t(n) * TypeInfoSize;
  auto remap = [&](int32_t href) {
    auto it = newOf.find(href);
    return href >= 0 && href % 2 == 0 && it != newOf.end() ? it->second : href;
  };
  Bytes &typedescs = segs[SegTypeDescs], &refs = segs[SegRefs], &guids = segs[SegGuids], &nameSeg = segs[SegNames];
  for (size_t at = 0; at + 8 <= typedescs.size(); at += 8)
    if ((typedescs[at] | (typedescs[at + 1] << 8)) == VtUserDefined) put(typedescs, at + 4, remap(get(typedescs, at + 4)));
  for (size_t at = 0; at + 16 <= refs.size(); at += 16) put(refs, at, remap(get(refs, at)));
  for (const Bytes& e : entries.infos) {
    const size_t g = size_t(get(e, 0x2C)) + 16, n = size_t(get(e, 0x34));
    put(guids, g, remap(get(guids, g)));
    put(nameSeg, n, remap(get(nameSeg, n)));
  }
}

// Each type info's member data, by widl's order: _CServer's functions in
// CServerListing, and the members of REGISTER_FUNCTIONS with their help
// strings, which go to the end of `strings`.
std::vector<Bytes> publishedMembers(const Library& lib, const Entries& entries, Bytes& strings) {
  const Bytes& data = lib.data;
  std::vector<Bytes> blocks;
  for (int old = 0; old < lib.count; ++old) {
    const Bytes& e = entries.infos[size_t(old)];
    const uint32_t elements = uint32_t(get(e, 0x18));
    const size_t n = (elements & 0xFFFF) + (elements >> 16);
    const size_t mo = size_t(get(e, 4));
    Bytes block = n ? slice(data, mo, 4 + size_t(get(data, mo)) + 12 * n) : Bytes();
    if (entries.names[size_t(old)] == "_CServer") {
      Members m = Members::parse(block), sorted;
      for (const std::string& wanted : CServerListing) {
        size_t i = 0;
        while (i < m.names.size() && lib.nameAt(m.names[i]) != wanted) ++i;
        if (i == m.names.size()) throw std::runtime_error("_CServer has no function " + wanted);
        sorted.records.push_back(m.records[i]);
        sorted.ids.push_back(m.ids[i]);
        sorted.names.push_back(m.names[i]);
      }
      if (sorted.records.size() != m.records.size()) throw std::runtime_error("_CServer has other functions");
      block = sorted.write();
    } else if (entries.names[size_t(old)] == MemberHelp) {
      Members m = Members::parse(block);
      for (size_t i = 0; i < m.records.size(); ++i) {
        Bytes& r = m.records[i];
        if (r.size() < 0x1C) {
          r.resize(0x1C, 0);  // help context 0, then the help string
          put(r, 0, int32_t(uint32_t(get(r, 0)) & ~0xFFFFu) | 0x1C);
        }
        put(r, 0x18, int32_t(strings.size()));
        append(strings, stringEntry(lib.nameAt(m.names[i])));
      }
      block = m.write();
    }
    blocks.push_back(block);
  }
  return blocks;
}

// The file: header, type info offsets, segment directory, the segments in
// their original file order, then the member data of each type info; the
// type infos in their new order, each pointing at its member data.
Bytes layOut(const Library& lib, const Entries& entries, const std::map<int, Bytes>& segs,
             const std::vector<Bytes>& blocks) {
  Bytes out = slice(lib.data, 0, lib.segdirAt + 16 * Segments);
  std::vector<int> placedOrder;
  for (int n = 0; n < Segments; ++n)
    if (lib.segOffset[n] >= 0) placedOrder.push_back(n);
  std::sort(placedOrder.begin(), placedOrder.end(), [&](int a, int b) { return lib.segOffset[a] < lib.segOffset[b]; });
  std::map<int, int32_t> placed;
  for (int n : placedOrder) {
    placed[n] = int32_t(out.size());
    append(out, segs.at(n));
  }
  std::vector<int> byMemory(size_t(lib.count));
  for (int i = 0; i < lib.count; ++i) byMemory[size_t(i)] = i;
  std::stable_sort(byMemory.begin(), byMemory.end(),
                   [&](int a, int b) { return get(entries.infos[size_t(a)], 4) < get(entries.infos[size_t(b)], 4); });
  std::vector<int32_t> memoffset(size_t(lib.count));
  for (int old : byMemory) {
    memoffset[size_t(old)] = int32_t(out.size());
    append(out, blocks[size_t(old)]);
  }
  for (int n = 0; n < Segments; ++n) {
    const size_t at = lib.segdirAt + 16 * size_t(n);
    put(out, at, placed.count(n) ? placed[n] : -1);
    put(out, at + 4, placed.count(n) ? int32_t(segs.at(n).size()) : 0);
  }
  for (size_t n = 0; n < entries.order.size(); ++n) {
    Bytes e = entries.infos[size_t(entries.order[n])];
    put(e, 0, int32_t(uint32_t(get(e, 0)) & 0xFFFF) | int32_t(n << 16));  // kind and alignment, index
    put(e, 4, memoffset[size_t(entries.order[n])]);
    std::copy(e.begin(), e.end(), out.begin() + placed[SegTypeInfo] + long(n) * TypeInfoSize);
  }
  return out;
}

// The entries in their published order, the references between them
// renumbered to match, the member data rewritten, and the file laid out again.
Bytes arrange(const Library& lib) {
  const Entries entries = entriesInPublishedOrder(lib);
  std::map<int, Bytes> segs;
  for (int n = 0; n < Segments; ++n) segs[n] = lib.seg(n);
  renumberReferences(entries, segs);
  const std::vector<Bytes> blocks = publishedMembers(lib, entries, segs[SegStrings]);
  return layOut(lib, entries, segs, blocks);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: arrange_typelib widl.tlb out.tlb\n");
    return 2;
  }
  try {
    std::ifstream in(argv[1], std::ios::binary);
    Bytes data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Library lib(std::move(data));
    const Bytes out = arrange(lib);
    std::ofstream(argv[2], std::ios::binary).write(reinterpret_cast<const char*>(out.data()), long(out.size()));
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "arrange_typelib: %s\n", e.what());
    return 1;
  }
}
