// The evaluator's boxes as the user sees them: text, title, one OK button.
#include "host/win32/message_box_sink.h"
#include "tests/wine/glue/own_dialog.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <thread>

TEST(MessageBoxSink, ShowsAModalBoxWithOneButton) {
  for (auto icon : {vesk::MessageIcon::Exclamation, vesk::MessageIcon::Critical}) {
    std::string text, buttons;
    std::thread user([&] {
      HWND box = vesk::wine::waitForOwnDialog("Evaluator");
      if (!box) return;
      char t[256];
      for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        GetClassNameA(c, t, sizeof t);
        std::string cls = t;
        GetWindowTextA(c, t, sizeof t);
        if (cls == "Button") buttons += std::string(t) + ";";
        if (cls == "Static" && *t && text.empty()) text = t;
      }
      SendMessageA(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
    });
    vesk::win32::MessageBoxSink().Show(u"12,5", u"Evaluator", icon);
    user.join();
    EXPECT_EQ(text, "12,5");
    EXPECT_EQ(buttons, "OK;");
  }
}
