// Task windows in the real main window on Qt's offscreen platform: the
// title line's header, the flowed text with its picture and shape lines
// (checked by their pixels), rewrapping and the scroll bar, the cascade of
// new windows, the task list, and loadproblem and closeproblem.
#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>
#include <functional>

#include "environment/MainWindow.h"
#include "environment/tasks/TaskListDialog.h"
#include "environment/tasks/TaskWindow.h"
#include "platform/dialog/DialogDriver.h"
#include "tests/environment/TaskPrintFixture.h"
#include "tests/support/BmpBytes.h"

namespace kestrawn::environment {
namespace {

using namespace platform;
using Bytes = std::vector<std::uint8_t>;

[[maybe_unused]] const bool qtApp = platform::testing::UseQtApp<QApplication>;

using test::Le16;

// A 24-bit bitmap file of one colour (red in the low byte).
Bytes Bmp24(int w, int h, std::uint32_t colour) {
  return test::Bmp24(w, h, [colour](int, int) { return colour; });
}

// A shape file of phases without masks, each [w] x [h] of one colour.
struct Phase {
  int w, h;
  std::uint32_t colour;
};
Bytes ShapeFile(const std::vector<Phase>& phases) {
  Bytes out;
  Le16(out, std::uint32_t(phases.size()));
  for (const Phase& p : phases) {
    const Bytes image = Bmp24(p.w, p.h, p.colour);
    Le16(out, std::uint32_t(image.size() + 8));
    out.push_back(0);
    out.push_back(0);
    out.push_back(std::uint8_t(p.w));
    out.push_back(std::uint8_t(p.h));
    Le16(out, std::uint32_t(image.size()));
    out.insert(out.end(), image.begin(), image.end());
  }
  return out;
}

constexpr std::uint32_t kRed = 0x0000FF;
constexpr std::uint32_t kBlue = 0xFF0000;
constexpr std::uint32_t kGreen = 0x00FF00;
constexpr std::uint32_t kYellow = 0x00FFFF;
constexpr std::uint32_t kWhite = 0xFFFFFF;

class TaskWindowTest : public testing::TaskPrintProgram {
 protected:
  TaskWindows& Tasks() { return main->Tasks(); }
  int CellWidth() { return main->TextWindow().CharWidth(); }
  int CellHeight() { return main->TextWindow().LineHeight(); }
  // The task window of [name] in the task directory.
  TTaskWindow* Window(std::string_view name) { return Tasks().Find(Path(name)); }
  // Whether a pixel of the row band [y0, y1) of the window's image is dark,
  // or of [colour].
  bool Ink(TTaskWindow& w, int y0, int y1) {
    for (int y = y0; y < y1; ++y)
      for (int x = 0; x < w.ClientRect().Width(); ++x)
        if ((w.Backing().Pixel(x, y) & 0xFFFFFF) == 0) return true;
    return false;
  }
  bool Has(TTaskWindow& w, int y0, int y1, std::uint32_t colour) {
    for (int y = y0; y < y1; ++y)
      for (int x = 0; x < w.ClientRect().Width(); ++x)
        if ((w.Backing().Pixel(x, y) & 0xFFFFFF) == colour) return true;
    return false;
  }
};

TEST_F(TaskWindowTest, TheHeaderGivesSizeBorderPlaceAndTitle) {
  Write("tri.txt", "#!%60,20 Triangles\r\nDraw three.\r\n");
  Write("plain.txt", "\r\nNo header.\r\n");
  Write("placed.txt", "#30,5,100,120 Placed\r\nHere.\r\n");
  ASSERT_EQ(Run("loadproblem \"tri loadproblem \"plain loadproblem \"placed"), 0);
  TTaskWindow* tri = Window("tri.txt");
  TTaskWindow* plain = Window("plain.txt");
  TTaskWindow* placed = Window("placed.txt");
  ASSERT_TRUE(tri && plain && placed);

  const int frameX = 2 * GetSystemMetrics(SM_CXFRAME);
  const int frameY = 2 * GetSystemMetrics(SM_CYFRAME);
  const int caption = GetSystemMetrics(SM_CYCAPTION);
  struct Case {
    TTaskWindow* w;
    const char* title;
    int columns, rows;
    bool thin, fixed;
  };
  const Case cases[] = {{tri, "Triangles", 60, 20, true, true},
                        {plain, "Task plain.txt", 50, 15, false, false},
                        {placed, "Placed", 30, 5, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    EXPECT_EQ(c.w->Text(), c.title);
    EXPECT_EQ(c.w->WindowRect().Width(), frameX + c.columns * CellWidth() - 1);
    EXPECT_EQ(c.w->WindowRect().Height(), frameY + c.rows * CellHeight() + caption - 1);
    EXPECT_EQ((c.w->Style() & WS_THICKFRAME) == 0, c.thin);
    EXPECT_EQ(c.w->SystemMenu().Find(SC_MOVE) == nullptr, c.fixed);
    EXPECT_TRUE(c.w->IsVisible());
  }
  EXPECT_EQ(placed->WindowRect().left, 100);
  EXPECT_EQ(placed->WindowRect().top, 120);
  // Opening a shown task again makes no second window.
  ASSERT_EQ(Run("loadproblem \"plain"), 0);
  EXPECT_EQ(Tasks().All().size(), 3u);
  // A geometry replaces the window with one of that geometry.
  ASSERT_EQ(Run("(loadproblem \"plain [10 20 40 4 2])"), 0);
  PumpPendingMessages();
  plain = Window("plain.txt");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(Tasks().All().size(), 3u);
  EXPECT_EQ(plain->WindowRect().left, 10);
  EXPECT_EQ(plain->WindowRect().Width(), frameX + 40 * CellWidth() - 1);
  EXPECT_TRUE(plain->ThinBorder());
  EXPECT_FALSE(plain->FixedPlace());

  ASSERT_EQ(Run("closeproblem \"tri"), 0);
  PumpPendingMessages();
  EXPECT_EQ(Window("tri.txt"), nullptr);
  EXPECT_EQ(Tasks().All().size(), 2u);
  ASSERT_EQ(Run("closeproblem []"), 0);
  PumpPendingMessages();
  EXPECT_TRUE(Tasks().All().empty());
  // A file that is not there opens nothing.
  EXPECT_NE(Run("loadproblem \"absent"), 0);
  EXPECT_TRUE(Tasks().All().empty());
}

TEST_F(TaskWindowTest, FlowedTextWithPictureAndShapeLines) {
  std::filesystem::create_directory(Path("tasks"));
  L->files.problemPath = Path("tasks");
  Write("tasks/pic.bmp", Bmp24(20, 31, kRed));
  Write("tasks/walk.lgw", ShapeFile({{10, 12, kBlue}, {8, 20, kGreen}, {6, 6, kYellow}}));
  // A picture outside the task directory exists but must not be shown.
  Write("outside.bmp", Bmp24(20, 31, kRed));
  Write("tasks/show.txt",
        "Pictures\r\nSome words\r\nhere\r\n\r\n#pic\r\n\r\n$walk 1 2 3\r\n\r\n#../outside\r\n\r\n#missing\r\n\r\nafter@all\r\n");
  ASSERT_EQ(Run("loadproblem \"show"), 0);
  TTaskWindow* w = Tasks().Find(Path("tasks/show.txt"));
  ASSERT_NE(w, nullptr);
  PumpPendingMessages();

  const int ch = CellHeight();
  const int x0 = CellWidth() / 2;
  const int pictureLines = (31 + ch - 1) / ch;
  const int stripLines = (20 + ch - 1) / ch;
  EXPECT_EQ(w->TotalLines(), 1 + pictureLines + stripLines + 3);
  // The joined paragraph's text on the first line.
  EXPECT_TRUE(Ink(*w, 0, ch));
  // The bitmap, unscaled, half a cell in.
  const int pictureTop = ch;
  EXPECT_EQ(w->Backing().Pixel(x0, pictureTop) & 0xFFFFFF, kRed);
  EXPECT_EQ(w->Backing().Pixel(x0 + 19, pictureTop + 30) & 0xFFFFFF, kRed);
  EXPECT_EQ(w->Backing().Pixel(x0 + 20, pictureTop + 10) & 0xFFFFFF, kWhite);
  EXPECT_EQ(w->Backing().Pixel(x0 - 1, pictureTop + 10) & 0xFFFFFF, kWhite);
  // Phases 1 and 2 side by side, 3 pixels apart; phase 3 is not shown.
  const int stripTop = pictureTop + pictureLines * ch;
  EXPECT_EQ(w->Backing().Pixel(x0 + 9, stripTop + 11) & 0xFFFFFF, kBlue);
  EXPECT_EQ(w->Backing().Pixel(x0 + 11, stripTop + 5) & 0xFFFFFF, kWhite);
  EXPECT_EQ(w->Backing().Pixel(x0 + 13, stripTop + 19) & 0xFFFFFF, kGreen);
  EXPECT_EQ(w->Backing().Pixel(x0 + 20, stripTop + 19) & 0xFFFFFF, kGreen);
  EXPECT_FALSE(Has(*w, stripTop, stripTop + stripLines * ch, kYellow));
  // The picture outside the directory and the missing one are text lines.
  const int outsideTop = stripTop + stripLines * ch;
  for (int line = 0; line < 3; ++line) {
    SCOPED_TRACE(line);
    EXPECT_TRUE(Ink(*w, outsideTop + line * ch, outsideTop + (line + 1) * ch));
    EXPECT_FALSE(Has(*w, outsideTop + line * ch, outsideTop + (line + 1) * ch, kRed));
  }
  EXPECT_FALSE(Ink(*w, outsideTop + 3 * ch, w->ClientRect().Height()));
}

TEST_F(TaskWindowTest, ANarrowerWindowRewrapsAndBringsTheScrollBar) {
  std::string words;
  for (int i = 0; i < 40; ++i) words += "word" + std::to_string(i) + " ";
  Write("long.txt", "#50,15 Long\r\n" + words + "\r\n");
  ASSERT_EQ(Run("loadproblem \"long"), 0);
  TTaskWindow* w = Window("long.txt");
  ASSERT_NE(w, nullptr);
  PumpPendingMessages();
  // Everything fits: no scroll bar.
  EXPECT_LT(w->TotalLines(), 15);
  EXPECT_EQ(w->MaxTopDisplayLine(), 0);
  const auto [low, high] = w->GetScrollRange(ScrollBar::Vertical);
  EXPECT_EQ(low, high);

  const Rect r = w->WindowRect();
  w->Move(Rect::FromSize(r.left, r.top, r.Width() / 4, r.Height()));
  PumpPendingMessages();
  EXPECT_GT(w->TotalLines(), 15);
  EXPECT_GT(w->MaxTopDisplayLine(), 0);
  EXPECT_EQ(w->GetScrollRange(ScrollBar::Vertical).second, w->MaxTopDisplayLine());
  // The keys scroll by lines, pages and to the ends.
  struct Key {
    std::uint16_t key;
    std::function<int()> expected;
  };
  const int rows = w->ClientRect().Height() / CellHeight();
  const Key keys[] = {{vk::Down, [] { return 1; }},
                      {vk::Next, [&] { return std::min(1 + rows, w->MaxTopDisplayLine()); }},
                      {vk::End, [&] { return w->MaxTopDisplayLine(); }},
                      {vk::Up, [&] { return w->MaxTopDisplayLine() - 1; }},
                      {vk::Home, [] { return 0; }},
                      {vk::Up, [] { return 0; }}};
  for (const Key& k : keys) {
    SCOPED_TRACE(k.key);
    w->Send(WM_KEYDOWN, k.key, 1);
    PumpPendingMessages();
    EXPECT_EQ(w->TopDisplayLine(), k.expected());
    EXPECT_EQ(w->GetScrollPos(ScrollBar::Vertical), k.expected());
  }

  // Narrower than one cell: the text still lays out, a character a line.
  const int nonClient = w->WindowRect().Width() - w->ClientRect().Width();
  w->Move(Rect::FromSize(r.left, r.top, nonClient + CellWidth() / 2, r.Height()));
  PumpPendingMessages();
  ASSERT_EQ(w->ClientRect().Width(), CellWidth() / 2);
  EXPECT_EQ(w->TotalLines(), static_cast<int>(words.size()) - 40);
}

TEST_F(TaskWindowTest, NewWindowsTakeTheCascadePlacesInTurn) {
  const std::vector<Point>& grid = Tasks().Grid();
  ASSERT_EQ(grid.size(), 10u);
  for (int i = 0; i < 11; ++i) {
    Write("c" + std::to_string(i) + ".txt", "Cascade\r\n");
    ASSERT_EQ(Run("loadproblem \"c" + std::to_string(i)), 0);
  }
  for (int i = 0; i < 11; ++i) {
    SCOPED_TRACE(i);
    TTaskWindow* w = Window("c" + std::to_string(i) + ".txt");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->WindowRect().left, grid[i % 10].x);
    EXPECT_EQ(w->WindowRect().top, grid[i % 10].y);
  }
  // The menu's cascade moves each window on to the next place, its size
  // kept.
  Window("c3.txt")->Move(Rect::FromSize(0, 0, 50, 50));
  main->Send(WM_COMMAND, CommandWParam(cmCascadeTasks, kNotifyMenu), 0);
  const std::vector<TTaskWindow*> all = Tasks().All();
  ASSERT_EQ(all.size(), 11u);
  for (std::size_t i = 0; i < all.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(all[i]->WindowRect(),
              Rect::FromSize(grid[(i + 1) % 10].x, grid[(i + 1) % 10].y, all[i]->PixelWidth(), all[i]->PixelHeight()));
  }
}

TEST_F(TaskWindowTest, TheTaskListShowsTitlesAndOpensTheRealFile) {
  Write("b.txt", "#!50 Zebra\r\n");
  Write("A.TXT", "\r\nuntitled\r\n");
  Write("MiXeD.Txt", "#!% Alpha\r\n");
  Write("notes.md", "Not a task\r\n");
  std::filesystem::create_directory(Path("folder.txt"));
  main->SetRunState(core::RunState::Idle);
  std::vector<std::string> items;
  testing::DialogScript script([&](TemplateDialog& d) {
    auto* list = d.ItemAs<ListBoxControl>(kTaskList);
    ASSERT_NE(list, nullptr);
    items.clear();
    for (int i = 0; i < list->Count(); ++i) items.push_back(list->ItemText(i));
    if (script.opened == 1) {
      // OK without a choice beeps and waits.
      const int before = beeps;
      d.PressButton(IDOK);
      PumpPendingMessages();
      EXPECT_FALSE(d.Ended());
      EXPECT_EQ(beeps, before + 1);
    }
    platform::testing::ClickListItem(d, kTaskList, 1);
    d.PressButton(IDOK);
  });
  main->Send(WM_COMMAND, CommandWParam(cmTaskList, kNotifyMenu), 0);
  EXPECT_EQ(items, (std::vector<std::string>{"A.TXT", "Alpha", "Zebra"}));
  // The file opened is the one listed, by its real name.
  ASSERT_EQ(Tasks().All().size(), 1u);
  EXPECT_EQ(Tasks().All()[0]->FileName(), Path("MiXeD.Txt"));
  EXPECT_EQ(Tasks().All()[0]->Text(), "Alpha");
  // Chosen again, the window comes back; no second one is made.
  main->Send(WM_COMMAND, CommandWParam(cmTaskList, kNotifyMenu), 0);
  EXPECT_EQ(script.opened, 2);
  EXPECT_EQ(Tasks().All().size(), 1u);
}

TEST_F(TaskWindowTest, ATaskDirectoryWithoutTasksIsReported) {
  std::filesystem::create_directory(Path("empty"));
  L->files.problemPath = Path("empty");
  main->SetRunState(core::RunState::Idle);
  std::string message;
  testing::DialogScript script([&](TemplateDialog& d) {
    message = d.GetItemText(101).value_or("");
    d.PressButton(IDCANCEL);
  });
  main->Send(WM_COMMAND, CommandWParam(cmTaskList, kNotifyMenu), 0);
  EXPECT_EQ(script.opened, 1);
  EXPECT_NE(message.find("There are no task files"), std::string::npos) << message;
  EXPECT_TRUE(Tasks().All().empty());
}

TEST_F(TaskWindowTest, NextWindowGoesOnFromATaskWindowAndMinimisingCloses) {
  Write("one.txt", "One\r\n");
  Write("two.txt", "Two\r\n");
  ASSERT_EQ(Run("loadproblem \"one loadproblem \"two"), 0);
  TTaskWindow* one = Window("one.txt");
  TTaskWindow* two = Window("two.txt");
  ASSERT_TRUE(one && two);
  one->Activate();
  PumpPendingMessages();
  one->Send(WM_COMMAND, CommandWParam(cmNextWindow, kNotifyMenu), 0);
  PumpPendingMessages();
  EXPECT_EQ(platform::Window::Active(), two);
  // After the last window comes the main window.
  two->Send(WM_COMMAND, CommandWParam(cmNextWindow, kNotifyMenu), 0);
  PumpPendingMessages();
  EXPECT_EQ(platform::Window::Active(), main.get());
  // Minimising a task window closes it.
  two->Send(WM_SYSCOMMAND, SC_MINIMIZE, 0);
  PumpPendingMessages();
  EXPECT_EQ(Window("two.txt"), nullptr);
  EXPECT_NE(Window("one.txt"), nullptr);
}

}  // namespace
}  // namespace kestrawn::environment
