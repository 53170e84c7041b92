// The information window on the real host, driven from this process with real
// window messages: tree-view and list-view messages (their pointers point into
// memory taken in the host's process), clicks and right-button releases at the
// nodes' places, keys for the window and for its popup menus.
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "host/version.h"
#include "tests/wine/host_run.h"

namespace vesk::wine {
namespace {

// The window's controls, by the identifiers it gives them.
constexpr int TreeId = 100, SettingsId = 101, VariablesId = 102;
// PluginId to PluginId + 3 (204 to 207) are the captions of a module page and InfoId to InfoId + 3
// (208 to 211) their values, so both runs must stay consecutive.
constexpr int VeskId = 200, VersionId = 201, BuildId = 202, DescId = 203, PluginId = 204, InfoId = 208;

// Memory in another process, for messages that carry a pointer.
class Remote {
 public:
  // With a null address MEM_COMMIT reserves and commits in one step, and the pages arrive zeroed.
  // The process handle is borrowed: it must stay open until the destructor has run.
  Remote(HANDLE process, size_t size)
      : process_(process), at_(VirtualAllocEx(process, nullptr, size, MEM_COMMIT, PAGE_READWRITE)) {}
  ~Remote() {
    // MEM_RELEASE accepts only the base address together with a size of 0.
    if (at_) VirtualFreeEx(process_, at_, 0, MEM_RELEASE);
  }
  // The result is an address in the other process. It may go into a message or a structure, but
  // must not be dereferenced here.
  char* at(size_t offset = 0) const { return static_cast<char*>(at_) + offset; }
  template <class T>
  void put(const T& value, size_t offset = 0) const {
    // The bytes are copied as they lie, so T must be plain data, and a pointer inside it must
    // already be one of the other process.
    WriteProcessMemory(process_, at(offset), &value, sizeof value, nullptr);
  }
  template <class T>
  T get(size_t offset = 0) const {
    T value{};
    // If the read fails, the zeroed value is what the caller gets.
    ReadProcessMemory(process_, at(offset), &value, sizeof value, nullptr);
    return value;
  }
  std::string text(size_t offset) const {
    wchar_t buffer[260] = {};
    // The last of the 260 characters is never overwritten, so the string ends even when the other
    // side wrote no NUL. From TextAt the read covers bytes 256 to 773, which fits the blocks of
    // 1024 bytes.
    ReadProcessMemory(process_, at(offset), buffer, sizeof buffer - sizeof(wchar_t), nullptr);
    return narrow(buffer);
  }

 private:
  HANDLE process_;
  void* at_;
};

// The message's structure lies at offset 0 and must end before 256. In a block of 1024 bytes, 768
// remain for the text, and a text of 128 wide characters takes 256 of them.
constexpr size_t TextAt = 256;

// A popup menu that shows, of one process.
struct MenuSearch {
  DWORD pid;
  HWND found;
};
// Returning FALSE ends the enumeration, so the first match is kept; `found` must be null at the
// start.
BOOL CALLBACK findMenu(HWND h, LPARAM l) {
  auto* f = reinterpret_cast<MenuSearch*>(l);
  char cls[32] = {};
  DWORD pid = 0;
  GetClassNameA(h, cls, sizeof cls);
  GetWindowThreadProcessId(h, &pid);
  // "#32768" is the system's window class for popup menus. Menus of other processes and hidden
  // menu windows do not count.
  if (pid == f->pid && std::string(cls) == "#32768" && IsWindowVisible(h)) f->found = h;
  return f->found == nullptr;
}  // where the text buffer lies in a Remote

std::string windowText(HWND h) {
  char buffer[512] = {};
  GetWindowTextA(h, buffer, sizeof buffer);
  return buffer;
}

struct Place {
  int x, y, w, h;
  bool operator==(const Place&) const = default;
};

// Each test starts the host with startWith, then sets `about` with OPEN_ABOUT or find; the helpers
// for controls, tree and lists all go through that handle. Reads are sent messages and give their
// answer at once, while input is posted, so its effect has to be awaited.
class AboutWindow : public HostRun {
 protected:
  // Section a has no pluginname and appears under "probe", while b and c share "clock" and so give
  // one plug-in node with two instances. The logger registers !update and !refresh, which makes
  // those menu commands visible in the journal.
  static constexpr const char* Settings = R"(
[vesk]
priority=normal
[logger]
module=probe.dll
bangs=!log !update !refresh
pluginname=logger
[a]
module=probe.dll
copyright=(c) the probe
version=9.9
description=journals every call it receives
path=$veskpath$\skins
[b]
module=probe.dll
pluginname=clock
[c]
module=probe.dll
pluginname=clock
)";

  void startWith(const std::string& settings = Settings) {
    start(settings);
    // Section c is the last of Settings, so its log line means that the others were handled before
    // it. The start of a is looked for only when that first wait has run out.
    ASSERT_TRUE(journal.waitFor(logged("logger", "Loaded module probe.dll as c")) ||
                journal.waitFor("a.StartPlugin a"))
        << journal.dump();
  }
  // "!about" from another process; the window once it shows.
  HWND open() {
    EXPECT_EQ(send("!about"), S_OK);
    HWND w = nullptr;
    waitUntil([&] { return (w = find()) != nullptr && IsWindowVisible(w); });
    return w;
  }
  HWND find() const {
    HWND w = FindWindowA("vesk.frmAbout", nullptr);
    DWORD pid = 0;
    if (w) GetWindowThreadProcessId(w, &pid);
    // A window of another process is turned down, and so is no window at all, because pid then
    // stays 0.
    return pid == host->id() ? w : nullptr;
  }
  HWND item(int id) const { return GetDlgItem(about, id); }
  bool shown(int id) const { return IsWindowVisible(item(id)) != FALSE; }
  Place place(int id) const {
    RECT r;
    GetWindowRect(item(id), &r);
    // The RECT is converted as two points, from screen to client coordinates of the window, so the
    // result does not depend on where the window stands.
    MapWindowPoints(nullptr, about, reinterpret_cast<POINT*>(&r), 2);
    return {int(r.left), int(r.top), int(r.right - r.left), int(r.bottom - r.top)};
  }
  // The controls of the right side that show, by identifier.
  std::vector<int> page() const {
    // The result follows the order of this list, so expected pages must be written in the same
    // order. Title labels, tree and OK button are left out, and a hidden window yields an empty
    // page.
    std::vector<int> out;
    for (int id : {DescId, PluginId, PluginId + 1, PluginId + 2, PluginId + 3, InfoId, InfoId + 1, InfoId + 2,
                   InfoId + 3, SettingsId, VariablesId})
      if (shown(id)) out.push_back(id);
    return out;
  }

  // --- the tree -------------------------------------------------------------
  HWND tree() const { return item(TreeId); }
  // Node handles travel in the message itself and need no Remote. They mean something only to the
  // host's tree; null marks the end of a level.
  HTREEITEM next(HTREEITEM from, UINT how) const {
    return HTREEITEM(SendMessageW(tree(), TVM_GETNEXTITEM, how, LPARAM(from)));
  }
  std::string nodeText(HTREEITEM node) const {
    Remote m(host->handle(), 1024);
    TVITEMW it{};
    it.mask = TVIF_TEXT | TVIF_HANDLE;
    it.hItem = node;
    it.pszText = reinterpret_cast<wchar_t*>(m.at(TextAt));
    it.cchTextMax = 128;
    // The system does not carry the structures of common-control messages across processes, so
    // structure and text buffer must both lie in the host before the message is sent.
    m.put(it);
    SendMessageW(tree(), TVM_GETITEMW, 0, LPARAM(m.at()));
    return m.text(TextAt);
  }
  // Every node, indented by depth, "+" after an expanded one.
  std::vector<std::string> nodes() const {
    std::vector<std::string> out;
    walk(next(nullptr, TVGN_ROOT), 0, out);
    return out;
  }
  // The same without the expansion marks.
  std::vector<std::string> texts() const {
    std::vector<std::string> out = nodes();
    // "vesk +" becomes "vesk". Tests compare this form after middle() has been used, since making
    // a node visible can expand its parents.
    for (std::string& line : out)
      if (line.size() > 2 && line.compare(line.size() - 2, 2, " +") == 0) line.resize(line.size() - 2);
    return out;
  }
  // A node comes before its children and these before its next sibling. Children of a collapsed
  // node are listed too; only the mark tells the difference.
  void walk(HTREEITEM node, int depth, std::vector<std::string>& out) const {
    for (; node; node = next(node, TVGN_NEXT)) {
      const bool expanded = SendMessageW(tree(), TVM_GETITEMSTATE, WPARAM(node), TVIS_EXPANDED) & TVIS_EXPANDED;
      out.push_back(std::string(size_t(depth) * 2, ' ') + nodeText(node) + (expanded ? " +" : ""));
      walk(next(node, TVGN_CHILD), depth + 1, out);
    }
  }
  // The node with this text along this path of texts ("Loaded plugins", "clock", "b").
  HTREEITEM node(std::vector<std::string> path) const {
    HTREEITEM at = next(nullptr, TVGN_ROOT);
    for (size_t i = 0; i < path.size(); ++i) {
      while (at && nodeText(at) != path[i]) at = next(at, TVGN_NEXT);
      // The last text of the path must not step down to a child. For {"vesk", "Loaded plugins"}
      // the loop descends once, then stops at the second node; a text that is not found leaves
      // null.
      if (!at || i + 1 == path.size()) break;
      at = next(at, TVGN_CHILD);
    }
    return at;
  }
  // The middle of a node's text, made visible first.
  POINT middle(HTREEITEM node) const {
    // This expands collapsed parents and scrolls. Without it a hidden node has no rectangle, and a
    // click could not land on it.
    SendMessageW(tree(), TVM_ENSUREVISIBLE, 0, LPARAM(node));
    Remote m(host->handle(), sizeof(RECT));
    // TVM_GETITEMRECT reads the node's handle from the start of the same RECT that it then fills,
    // so the handle has to be written there first.
    m.put(node);
    SendMessageW(tree(), TVM_GETITEMRECT, TRUE, LPARAM(m.at()));
    const RECT r = m.get<RECT>();
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  void click(HTREEITEM node) const {
    const POINT p = middle(node);
    // Both messages are posted: the release is queued behind the press, and this process does not
    // wait for the host to handle either.
    PostMessageW(tree(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    PostMessageW(tree(), WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
  }
  void release(UINT down, UINT up, POINT p) const {
    PostMessageW(tree(), down, 0, MAKELPARAM(p.x, p.y));
    PostMessageW(tree(), up, 0, MAKELPARAM(p.x, p.y));
  }
  // Clicks and waits until the right side shows `expected`.
  bool clickShows(HTREEITEM node, const std::vector<int>& expected) const {
    click(node);
    // If the expected page shows already, this succeeds at once and proves nothing about the
    // click. Tests therefore go to a different page in between.
    return waitUntil([&] { return page() == expected; }, 5000);
  }

  // --- the lists -------------------------------------------------------------
  std::vector<std::string> rows(int id) const {
    std::vector<std::string> out;
    HWND list = item(id);
    Remote m(host->handle(), 1024);
    const int count = int(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      std::string row;
      for (int sub = 0; sub < 2; ++sub) {
        LVITEMW it{};
        it.iSubItem = sub;
        it.pszText = reinterpret_cast<wchar_t*>(m.at(TextAt));
        it.cchTextMax = 128;
        // The structure is written afresh for each cell, because the subitem changes and the
        // control may have altered the last copy. One block serves the whole list, which need not
        // be visible.
        m.put(it);
        SendMessageW(list, LVM_GETITEMTEXTW, WPARAM(i), LPARAM(m.at()));
        row += (sub ? "=" : "") + m.text(TextAt);
      }
      out.push_back(row);
    }
    return out;
  }

  // --- popup menus -----------------------------------------------------------
  HWND menu() const {
    MenuSearch f{host->id(), nullptr};
    EnumWindows(findMenu, LPARAM(&f));
    return f.found;
  }
  // Right-button release on a node; then the menu's item `choice` (1, 2, 3)
  // chosen with the keyboard, or the menu closed with Escape for 0. False
  // when no menu showed.
  bool choose(HTREEITEM node, int choice) {
    release(WM_RBUTTONDOWN, WM_RBUTTONUP, middle(node));
    HWND m = nullptr;
    if (!waitUntil([&] { return (m = menu()) != nullptr; }, 5000)) return false;
    // The menu opens with nothing selected, so the first Down reaches item 1 and three of them
    // item 3.
    for (int i = 0; i < choice; ++i) PostMessageW(m, WM_KEYDOWN, VK_DOWN, 0);
    PostMessageW(m, WM_KEYDOWN, choice ? VK_RETURN : VK_ESCAPE, 0);
    // Waiting for the menu to go keeps the next call from finding this one. The chosen command may
    // still be running, so callers wait for its effect themselves.
    return waitUntil([&] { return menu() == nullptr; }, 5000);
  }
  // A posted key passes through the host's message loop, where dialog keys such as Tab and Escape
  // are handled; a sent one would go straight to the tree's window procedure.
  void key(WPARAM vk) const { PostMessageW(tree(), WM_KEYDOWN, vk, 0); }
  bool closes() const {
    return waitUntil([&] { return !IsWindow(about); }, 5000);
  }

  HWND about = nullptr;
};

// A macro, because ASSERT_TRUE returns from the function it stands in: here that ends the test
// itself.
#define OPEN_ABOUT()                      \
  do {                                    \
    about = open();                       \
    ASSERT_TRUE(about) << journal.dump(); \
  } while (0)

// Plug-ins stand in the order in which their first instance loaded, with the instances below. Only
// "vesk" starts expanded.
const std::vector<std::string> LoadedTree = {
    "vesk +", "  Virtual variables", "  Loaded plugins", "    logger", "      logger", "    probe", "      a",
    "    clock", "      b", "      c", "suit"};
const std::vector<std::string> LoadedTexts = {
    "vesk", "  Virtual variables", "  Loaded plugins", "    logger", "      logger", "    probe", "      a",
    "    clock", "      b", "      c", "suit"};

// vesk.exe's pictures as the build embedded them.
TEST(AboutResources, IconImagesAndBackgroundPicture) {
  HMODULE exe = LoadLibraryExA((binFolder() + "vesk.exe").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_TRUE(exe);
#pragma pack(push, 2)
  // Packed to 2 bytes an entry takes 14 bytes and the first one follows the 6-byte header
  // directly. Default alignment would make it 16 and shift the entries, so the second would be
  // misread.
  struct Entry {
    BYTE width, height, colours, reserved;
    WORD planes, bits;
    DWORD bytes;
    WORD id;
  };
  struct Group {
    WORD reserved, type, count;
    Entry entries[2];
  };
#pragma pack(pop)
  HRSRC group = FindResourceA(exe, MAKEINTRESOURCEA(101), MAKEINTRESOURCEA(14));  // RT_GROUP_ICON
  ASSERT_TRUE(group);
  const auto* icons = static_cast<const Group*>(LockResource(LoadResource(exe, group)));
  ASSERT_EQ(icons->count, 2);
  for (int i = 0; i < 2; ++i) {
    const Entry& e = icons->entries[i];
    EXPECT_EQ(e.width, i ? 32 : 16);
    EXPECT_EQ(e.height, e.width);
    EXPECT_EQ(e.bits, 24);
    HRSRC image = FindResourceA(exe, MAKEINTRESOURCEA(e.id), MAKEINTRESOURCEA(3));  // RT_ICON
    ASSERT_TRUE(image);
    const auto* header = static_cast<const BITMAPINFOHEADER*>(LockResource(LoadResource(exe, image)));
    // The height is not compared here, since an icon's header counts the colour rows and the mask
    // rows together.
    EXPECT_EQ(header->biWidth, e.width);
    EXPECT_EQ(header->biBitCount, 24);
  }
  HRSRC bitmap = FindResourceA(exe, MAKEINTRESOURCEA(101), MAKEINTRESOURCEA(2));  // RT_BITMAP
  ASSERT_TRUE(bitmap);
  const auto* picture = static_cast<const BITMAPINFOHEADER*>(LockResource(LoadResource(exe, bitmap)));
  EXPECT_EQ(picture->biWidth, 589);
  EXPECT_EQ(picture->biHeight, 502);
  EXPECT_EQ(picture->biBitCount, 24);
  // Rows from the bottom: the top left corner is magenta, the panel's lower
  // left corner is its black frame.
  const auto* bits = reinterpret_cast<const BYTE*>(picture + 1);
  // Rows are padded to 4 bytes: 589 * 24 = 14136 bits, plus 31 and divided by 32 gives 442 units,
  // or 1768 bytes, one more than the 1767 of the pixels.
  const size_t row = ((589 * 24 + 31) / 32) * 4;
  const BYTE* top = bits + row * 501;
  EXPECT_EQ((std::vector<int>{top[0], top[1], top[2]}), (std::vector<int>{255, 0, 255}));
  EXPECT_EQ((std::vector<int>{bits[0], bits[1], bits[2]}), (std::vector<int>{0, 0, 0}));
  // Bytes 3 to 5 of the second row from the bottom are its second pixel, just inside the one-pixel
  // frame.
  EXPECT_EQ((std::vector<int>{bits[row + 3], bits[row + 4], bits[row + 5]}), (std::vector<int>{255, 255, 255}));
  FreeLibrary(exe);
}

TEST_F(AboutWindow, OpensWithItsLayoutTreeAndVariables) {
  startWith();
  OPEN_ABOUT();

  const LONG style = GetWindowLongA(about, GWL_STYLE);
  EXPECT_EQ(style & (WS_CAPTION | WS_BORDER | WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0);
  EXPECT_EQ(GetWindow(about, GW_OWNER), nullptr);
  RECT r;
  GetClientRect(about, &r);
  EXPECT_EQ(r.right, 580);
  EXPECT_EQ(r.bottom, 502);
  GetWindowRect(about, &r);
  // On a screen of 1024 by 768 this expects left 222 and top 133.
  EXPECT_EQ(r.left, (GetSystemMetrics(SM_CXSCREEN) - 580) / 2);
  EXPECT_EQ(r.top, (GetSystemMetrics(SM_CYSCREEN) - 502) / 2);

  const struct {
    int id;
    const char* cls;
    Place place;
    const char* text;
  } controls[] = {
      {TreeId, "SysTreeView32", {10, 88, 140, 401}, ""},       {IDOK, "Button", {416, 464, 73, 25}, "&OK"},
      {SettingsId, "SysListView32", {160, 224, 329, 236}, ""}, {VariablesId, "SysListView32", {160, 224, 329, 236}, ""},
      {VeskId, "Static", {160, 80, 209, 33}, "vesk"},
      {VersionId, "Static", {160, 112, 217, 17}, "Version " VESK_VERSION_SHORT},
      {BuildId, "Static", {160, 128, 217, 17}, "Build " VESK_VERSION_REVISION_TEXT},
      {DescId, "Static", {168, 224, 321, 233}, "vesk shell"},
      {PluginId, "Static", {160, 224, 107, 17}, "Module name:"}, {PluginId + 3, "Static", {160, 272, 97, 17}, "Description:"},
      {InfoId, "Static", {280, 224, 211, 17}, ""},             {InfoId + 3, "Static", {280, 272, 211, 185}, ""},
  };
  for (const auto& c : controls) {
    char cls[64] = {};
    GetClassNameA(item(c.id), cls, sizeof cls);
    EXPECT_STRCASEEQ(cls, c.cls) << c.id;
    EXPECT_EQ(place(c.id), c.place) << c.id;
    EXPECT_EQ(windowText(item(c.id)), c.text) << c.id;
  }
  EXPECT_TRUE(GetWindowLongA(item(IDOK), GWL_STYLE) & BS_DEFPUSHBUTTON);
  // Focus order: tree, OK, settings, variables.
  HWND first = GetWindow(about, GW_CHILD);
  // Tab order is the z-order of the children, so walking the siblings from the top one checks it.
  EXPECT_EQ(first, tree());
  EXPECT_EQ(GetWindow(first, GW_HWNDNEXT), item(IDOK));
  EXPECT_EQ(GetWindow(item(IDOK), GW_HWNDNEXT), item(SettingsId));
  EXPECT_EQ(GetWindow(item(SettingsId), GW_HWNDNEXT), item(VariablesId));
  for (int id : {SettingsId, VariablesId}) {
    EXPECT_TRUE(GetWindowLongA(item(id), GWL_STYLE) & LVS_REPORT);
    for (int column = 0; column < 2; ++column)
      EXPECT_EQ(SendMessageW(item(id), LVM_GETCOLUMNWIDTH, column, 0), 150) << id;
  }

  EXPECT_EQ(nodes(), LoadedTree);
  EXPECT_EQ(page(), (std::vector<int>{DescId}));

  const auto variables = rows(VariablesId);
  ASSERT_EQ(variables.size(), 20u);
  EXPECT_EQ(variables[0], "priority=normal");
  std::string folder = binFolder();
  // binFolder() ends with a separator, which the variable's value does not have.
  folder.pop_back();
  EXPECT_EQ(variables[17], "screenheight=" + std::to_string(GetSystemMetrics(SM_CYSCREEN)));
  EXPECT_EQ(variables[18], "screenwidth=" + std::to_string(GetSystemMetrics(SM_CXSCREEN)));
  EXPECT_EQ(variables[19], "veskpath=" + folder);

  // Hidden columns: the variables page is not shown yet.
  EXPECT_FALSE(shown(VariablesId));
  quitAndWait();
}

TEST_F(AboutWindow, EachNodeShowsItsPage) {
  startWith();
  OPEN_ABOUT();
  const std::vector<int> modulePage = {PluginId, PluginId + 1, PluginId + 2, PluginId + 3,
                                       InfoId,   InfoId + 1,   InfoId + 2,   InfoId + 3};
  EXPECT_TRUE(clickShows(node({"vesk", "Virtual variables"}), {VariablesId}));
  EXPECT_TRUE(clickShows(node({"suit"}), {})) << "only the labels of the top, the tree and the button";
  EXPECT_TRUE(clickShows(node({"vesk", "Loaded plugins"}), {DescId})) << "the main page, not a list";
  // The main page is left again here, so that the next click on "vesk" has a change to show.
  EXPECT_TRUE(clickShows(node({"suit"}), {}));
  EXPECT_TRUE(clickShows(node({"vesk"}), {DescId}));

  EXPECT_TRUE(clickShows(node({"vesk", "Loaded plugins", "probe"}), modulePage)) << journal.dump();
  EXPECT_EQ(windowText(item(InfoId)), "probe");
  EXPECT_EQ(windowText(item(InfoId + 1)), "(c) the probe");
  EXPECT_EQ(windowText(item(InfoId + 2)), "9.9");
  EXPECT_EQ(windowText(item(InfoId + 3)), "journals every call it receives");
  click(node({"vesk", "Loaded plugins", "clock"}));
  // Plug-in nodes share one set of controls, so the page looks the same after the click; only the
  // name tells that it was handled.
  EXPECT_TRUE(waitUntil([&] { return windowText(item(InfoId)) == "clock"; }, 5000));
  EXPECT_LT(journal.find("b.Copyright"), journal.lines().size()) << "the instance loaded first answers";
  EXPECT_FALSE(journal.has("c.Copyright"));

  EXPECT_TRUE(clickShows(node({"vesk", "Loaded plugins", "probe", "a"}), {SettingsId}));
  EXPECT_EQ(rows(SettingsId), (std::vector<std::string>{"module=probe.dll", "copyright=(c) the probe", "version=9.9",
                                                        "description=journals every call it receives",
                                                        "path=$veskpath$\\skins"}))
      << "as stored";
  // A node chosen with the keyboard shows its page too: up from a is probe.
  key(VK_UP);
  // The name was last "clock", so "probe" proves that the page was filled anew.
  EXPECT_TRUE(waitUntil([&] { return page() == modulePage && windowText(item(InfoId)) == "probe"; }, 5000));
  quitAndWait();
}

TEST_F(AboutWindow, InstancePageOfASectionWithoutKeys) {
  startWith();
  ASSERT_EQ(send("!load probe.dll ghost"), S_OK);
  OPEN_ABOUT();
  EXPECT_TRUE(clickShows(node({"vesk", "Loaded plugins", "probe", "a"}), {SettingsId}));
  EXPECT_EQ(rows(SettingsId).size(), 5u);
  // Both instances show the same control, so only the rows tell them apart. The click is repeated
  // each second while a's five rows remain.
  EXPECT_TRUE(waitUntil([&] {
    click(node({"vesk", "Loaded plugins", "probe", "ghost"}));
    return waitUntil([&] { return rows(SettingsId).empty(); }, 1000);
  }, 5000));
  EXPECT_EQ(page(), (std::vector<int>{SettingsId}));
  quitAndWait();
}

TEST_F(AboutWindow, MenuCommandsReachTheHostAndThePlugins) {
  startWith();
  OPEN_ABOUT();
  // These handles are used to the end of the unload checks, which works because the tree is not
  // rebuilt while the window stays open.
  HTREEITEM probe = node({"vesk", "Loaded plugins", "probe"}), clock = node({"vesk", "Loaded plugins", "clock"});
  HTREEITEM b = node({"vesk", "Loaded plugins", "clock", "b"});

  // A plug-in's menu passes the plug-in's name to the command, an instance's menu the instance's
  // name, as with b below.
  ASSERT_TRUE(choose(clock, 1)) << "Look for a update";
  EXPECT_TRUE(journal.waitFor("logger.Bang !update|clock")) << journal.dump();
  ASSERT_TRUE(choose(b, 1)) << "Refresh";
  EXPECT_TRUE(journal.waitFor("logger.Bang !refresh|b"));
  ASSERT_TRUE(choose(b, 0)) << "closed without a choice";
  ASSERT_TRUE(choose(b, 3)) << "Unload";
  EXPECT_TRUE(journal.waitFor("b.StopPlugin"));
  EXPECT_TRUE(journal.waitFor(logged("logger", "Unloaded b")));
  EXPECT_EQ(texts(), LoadedTexts) << "the tree stays";
  EXPECT_TRUE(clickShows(b, {SettingsId})) << "the node still shows its section";
  EXPECT_EQ(rows(SettingsId), (std::vector<std::string>{"module=probe.dll", "pluginname=clock"}));

  // "Create a new instance" asks for the name and loads the module that the
  // plug-in's PluginName names, beside the program.
  release(WM_RBUTTONDOWN, WM_RBUTTONUP, middle(probe));
  HWND m = nullptr;
  ASSERT_TRUE(waitUntil([&] { return (m = menu()) != nullptr; }, 5000));
  PostMessageW(m, WM_KEYDOWN, VK_DOWN, 0);
  PostMessageW(m, WM_KEYDOWN, VK_DOWN, 0);
  PostMessageW(m, WM_KEYDOWN, VK_RETURN, 0);
  Dialog prompt = waitForDialog("Load plugin", host->id());
  ASSERT_TRUE(prompt) << journal.dump();
  ASSERT_TRUE(prompt.type("fresh"));
  ASSERT_TRUE(prompt.press("OK"));
  EXPECT_TRUE(journal.waitFor("fresh.StartPlugin fresh"));
  EXPECT_EQ(texts(), LoadedTexts) << "no node for it until the window loads again";

  // "Reload" reloads the whole host; the window stays as it was.
  const size_t before = journal.count("a.StartPlugin a");
  ASSERT_TRUE(choose(node({"vesk", "Loaded plugins", "probe", "a"}), 2)) << "Reload";
  // The line of the first start is in the journal already, so one more than the earlier count is
  // awaited.
  EXPECT_TRUE(journal.waitFor("a.StartPlugin a", before + 1)) << journal.dump();
  EXPECT_TRUE(journal.waitFor(logged("logger", "Loaded module probe.dll as c"), 2));
  EXPECT_TRUE(IsWindowVisible(about));
  EXPECT_EQ(find(), about);
  EXPECT_EQ(texts(), LoadedTexts);
  quitAndWait();
}

TEST_F(AboutWindow, EscapeAndEnterCloseAndTheNextAboutLoadsAgain) {
  startWith();
  OPEN_ABOUT();
  // "!about" while open: the same window, not loaded again.
  ASSERT_EQ(send("!load probe.dll late"), S_OK);
  EXPECT_EQ(open(), about);
  EXPECT_EQ(nodes(), LoadedTree);

  // Tab moves the focus from the tree to the button.
  DWORD thread = GetWindowThreadProcessId(about, nullptr);
  auto focus = [&] {
    // GetFocus sees only the calling thread's own queue. The structure's size must be filled in
    // before the call.
    GUITHREADINFO info{sizeof info};
    return GetGUIThreadInfo(thread, &info) ? info.hwndFocus : nullptr;
  };
  EXPECT_TRUE(waitUntil([&] { return focus() == tree(); }, 5000));
  key(VK_TAB);
  EXPECT_TRUE(waitUntil([&] { return focus() == item(IDOK); }, 5000));

  key(VK_ESCAPE);
  EXPECT_TRUE(closes()) << "Escape";
  OPEN_ABOUT();
  std::vector<std::string> withLate = LoadedTree;
  // Without a pluginname the new instance belongs under "probe": index 6 is "a" and index 7
  // "clock", so it goes in between.
  withLate.insert(withLate.begin() + 7, "      late");
  EXPECT_EQ(nodes(), withLate) << "loaded again from the host as it is now";
  EXPECT_EQ(page(), (std::vector<int>{DescId}));

  key(VK_RETURN);
  EXPECT_TRUE(closes()) << "Enter";
  OPEN_ABOUT();
  PostMessageW(item(IDOK), BM_CLICK, 0, 0);
  EXPECT_TRUE(closes()) << "the button";
  quitAndWait();
}

TEST_F(AboutWindow, AFailureWhileLoadingReachesTheCallerAndKeepsWhatWasLoaded) {
  // The host inherits the environment when it starts, so the variable is set before and removed
  // right after, lest later processes get it too.
  SetEnvironmentVariableA("VESK_SETTINGS_FAIL", "GetKeys");  // section "vesk" cannot be listed
  startWith();
  SetEnvironmentVariableA("VESK_SETTINGS_FAIL", nullptr);
  Client client;
  ASSERT_TRUE(client);
  const Failure failure = client.failure(L"Execute", {text("!about")});
  EXPECT_EQ(failure.hr, DISP_E_EXCEPTION);
  // The number is 0x800A0000 plus 1001, which is 0x3E9.
  EXPECT_EQ(failure.scode, HRESULT(0x800A03E9)) << "the settings module's error 1001";
  // open() would send a second "!about"; here the window left by the failed call is looked up
  // instead.
  ASSERT_TRUE(waitUntil([&] { return (about = find()) != nullptr; }));
  EXPECT_EQ(nodes(), LoadedTree) << "the tree was built before";
  EXPECT_TRUE(rows(VariablesId).empty());
  EXPECT_EQ(windowText(item(VersionId)), "version ") << "loading ended before the labels";
  // Loaded, though not completely: showing it again loads nothing.
  EXPECT_EQ(send("!about"), S_OK);
  EXPECT_EQ(find(), about);
  EXPECT_TRUE(IsWindowVisible(about));
  quitAndWait();
}

TEST_F(AboutWindow, AFailingPluginEndsTheHandlerNotTheHost) {
  startWith(std::string(Settings) + R"(
[x]
module=probe.dll
pluginname=shaky
copyright=never shown
crash=Copyright
)");
  ASSERT_TRUE(journal.waitFor("x.StartPlugin x")) << journal.dump();
  OPEN_ABOUT();
  click(node({"vesk", "Loaded plugins", "shaky"}));
  EXPECT_TRUE(waitUntil([&] { return windowText(item(InfoId)) == "shaky"; }, 5000)) << "set before the failure";
  EXPECT_TRUE(journal.waitFor("x.Copyright"));
  EXPECT_EQ(windowText(item(InfoId + 1)), "");
  EXPECT_EQ(page(), (std::vector<int>{DescId})) << "the handler ended before the page";
  EXPECT_TRUE(clickShows(node({"vesk", "Virtual variables"}), {VariablesId})) << "the window goes on";
  EXPECT_EQ(Client().Version(), VESK_VERSION_SHORT) << "and so does the host";
  quitAndWait();
}

TEST_F(AboutWindow, KeysReachTheWindowWhileABoxWaits) {
  startWith();
  OPEN_ABOUT();
  // The next cycle finds no module and shows its box; the window, which
  // belongs to the process, stays open behind it.
  scratch.write("settings.ini", "");
  ASSERT_EQ(send("!reload"), S_OK);
  Dialog box = waitForDialog("No modules found", host->id());
  ASSERT_TRUE(box) << journal.dump();
  EXPECT_TRUE(IsWindowVisible(about));
  // The host is inside the box's own message loop now, so this shows that keys for the window are
  // handled there as well.
  key(VK_ESCAPE);
  EXPECT_TRUE(closes());
  ASSERT_TRUE(box.press("OK"));
  // The host ends by itself once the box is answered, so it is only waited for and not told to
  // quit.
  EXPECT_TRUE(host->waitExit()) << "a configuration without modules quits";
}

}  // namespace
}  // namespace vesk::wine
