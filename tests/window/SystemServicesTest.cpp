// Accelerator tables, menus from a message block, profile strings, the
// clipboard, the single-instance lock and the backing image.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>
#include <fstream>

#include "QtTestApp.h"
#include "platform/system/Accelerators.h"
#include "platform/system/Clipboard.h"
#include "platform/system/InstanceLock.h"
#include "platform/system/Menu.h"
#include "platform/system/Profile.h"
#include "platform/system/Surface.h"
#include "platform/system/SystemMetrics.h"
#include "resources/MessageBlock.h"
#include "MenuFixture.h"

namespace kestrawn::platform {
namespace {

// Checks the services around the windows, each against known input: accelerator tables and profile
// files from text, menus from a compiled message block, then the clipboard, the instance lock, the
// metrics and the pixel surface. The parts do not build on one another, so a failure points at one
// service. Some of them work on state that outlives a test, namely the clipboard, the environment
// variables and the fixed screen size. Those tests therefore put their own values in place before
// they read, and the environment and the screen size are set back afterwards.
[[maybe_unused]] const bool qtApp = testing::UseQtApp<QGuiApplication>;

// --- accelerators ---

constexpr const char* kTables = R"(
# the idle table, in part
accelerators Logo
  Alt+X        800
  F3           211
  Shift+F3     2110
  Keypad-      501
  Shift+Keypad+ 506
  Ctrl+Insert  24321
  Ctrl+C       24321
end
accelerators LogoRun0
  Alt+F6 920
  Ctrl+F6 920
  F10 997
end
)";

TEST(AcceleratorsTest, KeysMatchWithExactlyTheirModifiers) {
  AcceleratorSet set;
  // Parse returns the text of the fault, so an empty optional means success.
  ASSERT_EQ(set.Parse(kTables), std::nullopt);
  // Names are looked up without regard to case, while Name keeps the spelling of the source.
  const AcceleratorTable* logo = set.Find("logo");
  ASSERT_NE(logo, nullptr);
  EXPECT_EQ(logo->Name(), "Logo");
  struct Case {
    std::uint16_t vk;
    bool shift, ctrl, alt;
    // Empty when the key is no accelerator, which differs from a command number of any value.
    std::optional<std::uint16_t> command;
  };
  // The modifiers must match exactly: F3, written F1 + 2, gives 211 alone, 2110 with Shift and
  // nothing with Ctrl. The keypad's minus and the main keyboard's minus are different keys, so
  // only the first gives 501.
  const Case cases[] = {
      {'X', false, false, true, 800},        {'X', false, false, false, std::nullopt},
      {vk::F1 + 2, false, false, false, 211}, {vk::F1 + 2, true, false, false, 2110},
      {vk::F1 + 2, false, true, false, std::nullopt}, {vk::Subtract, false, false, false, 501},
      {vk::OemMinus, false, false, false, std::nullopt}, {vk::Add, true, false, false, 506},
      {vk::Add, false, false, false, std::nullopt}, {vk::Insert, false, true, false, 24321},
      {'C', false, true, false, 24321},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(logo->Translate(c.vk, c.shift, c.ctrl, c.alt), c.command)
        << "vk " << c.vk << " shift " << c.shift << " ctrl " << c.ctrl << " alt " << c.alt;
  }
  ASSERT_NE(set.Find("LOGORUN0"), nullptr);
  // F1 + 5 is F6. The second table lists it under both Alt and Ctrl with the same command; this
  // takes the Ctrl line.
  EXPECT_EQ(set.Find("LogoRun0")->Translate(vk::F1 + 5, false, true, false), 920);
  EXPECT_EQ(set.Find("nothing"), nullptr);
}

TEST(AcceleratorsTest, FaultsInTheSourceAreReportedWithTheirLine) {
  struct Case {
    const char* source;
    const char* fault;
  };
  // 70000 does not fit a 16-bit command, whose highest value is 65535. In the last case the names
  // differ only in case and so count as the same table given twice.
  const Case cases[] = {
      {"accelerators A\n  Hyper+Q 1\nend\n", "line 2"},
      {"accelerators A\n  F3\nend\n", "line 2"},
      {"accelerators A\n  F3 70000\nend\n", "line 2"},
      {"accelerators A\n  F3 1\n", "has no end"},
      {"F3 1\n", "line 1"},
      {"accelerators A\nend\naccelerators a\nend\n", "twice"},
  };
  for (const auto& c : cases) {
    AcceleratorSet set;
    auto fault = set.Parse(c.source);
    ASSERT_TRUE(fault.has_value()) << c.source;
    EXPECT_NE(fault->find(c.fault), std::string::npos) << *fault;
    // Holds for the last case too, where the first table A was complete before the second one
    // failed: nothing is kept until the whole source has been read.
    EXPECT_EQ(set.Find("A"), nullptr) << "a faulty source adds nothing";
  }
}

// --- menus ---

class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The block's reader must give back what its compiler wrote: a fixture
    // that cannot be built fails the test.
    auto built = fixture_.Build();
    ASSERT_TRUE(built);
    // Points into the fixture member, so it is good as long as this test object lives.
    block_ = &fixture_.Block();
  }
  testing::MenuFixture fixture_;
  const resources::MessageBlock* block_ = nullptr;
};

TEST_F(MenuTest, AMenuOfTheBlockComesWithItsCommandsAndFlags) {
  // The name is given in small letters here and in capitals in the next test; both find the same
  // menu.
  auto menu = BlockLoadMenu(*block_, "main_menu");
  ASSERT_NE(menu, nullptr);
  // Counts the top level only; the items of the File menu are counted on the submenu.
  ASSERT_EQ(menu->Count(), 2u);
  Menu* file = menu->SubMenu(0);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(menu->At(0).text, "&File");
  ASSERT_EQ(file->Count(), 4u);
  EXPECT_EQ(file->At(0).command, 200);
  EXPECT_TRUE(file->At(0).IsEnabled());
  EXPECT_FALSE(file->At(1).IsEnabled());
  EXPECT_TRUE(file->At(2).IsSeparator());
  EXPECT_EQ(file->At(2).command, 0);
  // Find goes down into the submenus, so the top menu answers for a command that it does not hold
  // itself.
  EXPECT_TRUE(menu->Find(407)->IsChecked());
  EXPECT_FALSE(menu->Find(408)->IsEnabled());
  EXPECT_EQ(BlockLoadMenu(*block_, "NO_SUCH_MENU"), nullptr);
}

TEST_F(MenuTest, EditsByCommandReachTheSubmenusAndTellTheirObserver) {
  auto menu = BlockLoadMenu(*block_, "MAIN_MENU");
  Menu* changed = nullptr;
  int changes = 0;
  // The observer sits on the File submenu alone. The edits below are made through the top menu, so
  // they must find the submenu that holds the command and tell its observer.
  menu->SubMenu(0)->SetObserver([&](Menu& m) {
    changed = &m;
    ++changes;
  });
  EXPECT_TRUE(menu->Enable(202, MenuState::Enabled));
  EXPECT_TRUE(menu->Find(202)->IsEnabled());
  EXPECT_EQ(changed, menu->SubMenu(0));
  EXPECT_TRUE(menu->Enable(200, MenuState::Grayed));
  EXPECT_FALSE(menu->Find(200)->IsEnabled());
  EXPECT_TRUE(menu->Check(407, false));
  EXPECT_FALSE(menu->Find(407)->IsChecked());
  EXPECT_TRUE(menu->SetText(800, "&Quit"));
  EXPECT_EQ(menu->Find(800)->text, "&Quit");
  // Replaces the command as well as the text, so the item is found under 215 from now on and no
  // longer under 200.
  EXPECT_TRUE(menu->Modify(200, 215, "&Paste picture"));
  EXPECT_EQ(menu->Find(200), nullptr);
  EXPECT_EQ(menu->Find(215)->text, "&Paste picture");
  EXPECT_TRUE(menu->InsertBefore(800, 0, 2000, "Extension"));
  // Item 800 stood at index 3, the last of four; the new item takes that place and pushes it to 4.
  EXPECT_EQ(menu->SubMenu(0)->At(3).command, 2000);
  EXPECT_EQ(menu->HolderOf(2000), menu->SubMenu(0));
  EXPECT_TRUE(menu->Remove(2000));
  EXPECT_EQ(menu->Find(2000), nullptr);
  EXPECT_FALSE(menu->Enable(9999, MenuState::Enabled));
  EXPECT_FALSE(menu->Remove(0)) << "a separator has no command to find it by";
  menu->SubMenu(1)->Append(0, 2001, "Added");
  EXPECT_NE(menu->Find(2001), nullptr);
  // The six are the two Enable calls that succeed, SetText, Modify, InsertBefore and Remove(2000).
  // Check(407) and the Append belong to the other menu, and the two calls that fail change
  // nothing.
  EXPECT_EQ(changes, 6) << "changes of the Options menu are not the File menu's";
}

// --- profile strings ---

class ProfileTest : public ::testing::Test {
 protected:
  void Write(const std::string& text) {
    // Binary mode writes the bytes as they stand. The stream is a temporary, so the file is closed
    // by the end of the statement and a Profile made next reads the whole text.
    std::ofstream(path_, std::ios::binary) << text;
  }
  QTemporaryDir dir_;
  // Must stay below dir_: members are initialised in the order of their declaration, and this one
  // uses the directory's path.
  std::filesystem::path path_ = std::filesystem::path(dir_.path().toStdString()) / "kestrawn.ini";
};

TEST_F(ProfileTest, TheFileWinsThenTheBuiltInDefaultsThenTheCallersFallback) {
  // The text tries the reader's freedoms: a comment line, a section name in mixed case, blanks
  // around the equals sign, a quoted value that ends in a blank, and a UTF-8 letter of two bytes
  // that must come back as one.
  Write("; settings\n[Intl]\nsDecimal=,\niTime = 0\ns1159=dop.\ns2359=\"popol. \"\nsLongDate=d. MMMM yyyy \xC3\xA9\n"
        "[other]\nkey=x\n");
  Profile p(path_);
  EXPECT_EQ(p.GetString("intl", "sDecimal", "."), ",");
  EXPECT_EQ(p.GetString("INTL", "SDECIMAL", "."), ",") << "sections and keys ignore case";
  EXPECT_EQ(p.GetInt("intl", "iTime", 1), 0);
  EXPECT_EQ(p.GetString("intl", "s1159", ""), "dop.");
  EXPECT_EQ(p.GetString("intl", "s2359", ""), "popol. ") << "quotes keep blanks";
  EXPECT_EQ(p.GetString("intl", "sLongDate", ""), "d. MMMM yyyy \xE9") << "values come in Windows-1252";
  EXPECT_EQ(p.GetString("intl", "sShortDate", "x"), "dd.mm.yyyy") << "built-in default";
  EXPECT_EQ(p.GetInt("intl", "iTLZero", 5), 1);
  EXPECT_EQ(p.GetInt("intl", "iMeasure", 5), 0);
  // This key is neither in the file nor among the defaults, so the caller's value is the last
  // resort.
  EXPECT_EQ(p.GetString("intl", "sCountry", "fallback"), "fallback");
  EXPECT_EQ(p.GetString("other", "sDecimal", "f"), "f") << "defaults belong to [intl] only";
  EXPECT_EQ(p.GetString("other", "key", ""), "x");
}

TEST_F(ProfileTest, AMissingFileGivesTheDefaultsAndAWordGivesZero) {
  // Nothing has been written yet, so the path names no file. That is no error: the built-in
  // defaults answer, ahead of the fallbacks given here.
  Profile missing(path_);
  EXPECT_EQ(missing.GetString("intl", "sDecimal", "?"), ".");
  EXPECT_EQ(missing.GetString("intl", "sTime", "?"), ":");
  EXPECT_EQ(missing.GetInt("intl", "iTime", 0), 1);
  Write("[intl]\niTime=yes\niTLZero=-3x\n");
  Profile words(path_);
  // The key is present, so the fallback 1 does not apply and a value without a leading number
  // reads as 0. The next line shows that "-3x" gives its leading number, -3.
  EXPECT_EQ(words.GetInt("intl", "iTime", 1), 0);
  EXPECT_EQ(words.GetInt("intl", "iTLZero", 1), -3);
}

TEST_F(ProfileTest, TheUsersFileIsFoundThroughTheEnvironment) {
  Write("[intl]\nsDecimal=;\n");
  qputenv("KESTRAWN_PROFILE", QByteArray::fromStdString(path_.string()));
  EXPECT_EQ(Profile::UserPath(), path_);
  EXPECT_EQ(Profile::User().GetString("intl", "sDecimal", "."), ";");
  // The variable that names the file wins over the configuration directory, so it has to go before
  // the second rule can be seen.
  qunsetenv("KESTRAWN_PROFILE");
  qputenv("XDG_CONFIG_HOME", dir_.path().toUtf8());
  EXPECT_EQ(Profile::UserPath(), std::filesystem::path(dir_.path().toStdString()) / "kestrawn" / "kestrawn.ini");
  // The environment belongs to the whole process; a value left here would reach the tests that
  // follow.
  qunsetenv("XDG_CONFIG_HOME");
}

// --- clipboard ---

TEST(ClipboardTest, TextCrossesWithCrLfInsideAndLfOutside) {
  ASSERT_TRUE(ClipboardAvailable());
  // Inside the program text is Windows-1252 with CR LF, outside it is Unicode with LF. The byte E9
  // therefore leaves as the UTF-8 pair C3 A9 and comes back as E9.
  ASSERT_TRUE(SetClipboardText("to sq\r\nrepeat 4 [fd 10 rt 90]\r\nend \xE9"));
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "to sq\nrepeat 4 [fd 10 rt 90]\nend \xC3\xA9");
  EXPECT_EQ(GetClipboardText(), "to sq\r\nrepeat 4 [fd 10 rt 90]\r\nend \xE9");
  // Text from elsewhere may end its lines with LF, CR LF or a lone CR. Each becomes one CR LF, and
  // an existing pair must not be doubled. The euro sign becomes the single byte 80.
  QGuiApplication::clipboard()->setText(QString::fromUtf8("a\nb\r\nc\rd \xE2\x82\xAC"));
  EXPECT_EQ(GetClipboardText(), "a\r\nb\r\nc\r\nd \x80");
  auto formats = EnumClipboardFormats();
  EXPECT_EQ(formats, std::vector<ClipboardFormat>{CF_TEXT});
}

TEST(ClipboardTest, NamedFormatsTravelAsMimeTypesAndListByName) {
  ClipboardFormat project = RegisterClipboardFormat("LOGOPROJECT");
  ClipboardFormat shapes = RegisterClipboardFormat("lgw");
  EXPECT_EQ(RegisterClipboardFormat("LOGOPROJECT"), project);
  EXPECT_NE(project, shapes);
  // Registered formats start at 0xC000, which keeps them apart from the predefined ones such as
  // CF_TEXT.
  EXPECT_GE(project, 0xC000u);
  EXPECT_EQ(GetClipboardFormatName(project), "LOGOPROJECT");
  EXPECT_EQ(GetClipboardFormatName(CF_TEXT), std::nullopt);
  // A zero, a 255 and a CR LF pair would not survive if the data were handled as text somewhere on
  // the way.
  const std::vector<std::uint8_t> bytes{0, 1, 2, 255, 13, 10};
  ASSERT_TRUE(SetClipboardData(project, bytes));
  EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat("application/x-kestrawn-LOGOPROJECT"));
  EXPECT_EQ(GetClipboardData(project), bytes);
  // The format is registered but holds nothing, which is told apart from empty data by the missing
  // value.
  EXPECT_EQ(GetClipboardData(shapes), std::nullopt);
  EXPECT_EQ(GetClipboardText(), std::nullopt) << "setting a format empties the clipboard first";
  EXPECT_EQ(EnumClipboardFormats(), std::vector<ClipboardFormat>{project});
  ASSERT_TRUE(EmptyClipboard());
  EXPECT_TRUE(EnumClipboardFormats().empty());
}

// Our bitmap goes out as Qt's image (what other programs paste) and comes
// back pixel for pixel; an image another program put there is our bitmap;
// a palette goes beside a bitmap only when one is given.
TEST(ClipboardTest, BitmapsCrossAsImagesPixelForPixel) {
  auto bitmap = raster::ColorBitmap::Create(3, 2, raster::kWhite);
  ASSERT_TRUE(bitmap);
  // The two marked pixels lie at places that differ in column and row, so swapped axes would show.
  bitmap->SetPixel(1, 0, raster::Rgb(255, 0, 0));
  bitmap->SetPixel(2, 1, raster::Rgb(0, 0, 255));
  ASSERT_TRUE(SetClipboardBitmap(*bitmap));
  EXPECT_EQ(EnumClipboardFormats(), std::vector<ClipboardFormat>{CF_BITMAP});
  const QImage outside = QGuiApplication::clipboard()->image();
  ASSERT_EQ(outside.size(), QSize(3, 2));
  // The mask drops the alpha byte, since only the colours are compared.
  EXPECT_EQ(outside.pixel(1, 0) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(outside.pixel(2, 1) & 0xFFFFFF, 0x0000FFu);
  EXPECT_EQ(GetClipboardBitmap(), bitmap);
  EXPECT_EQ(GetClipboardPalette(), std::nullopt);

  QImage foreign(2, 2, QImage::Format_ARGB32);
  foreign.fill(qRgba(0, 128, 0, 255));
  foreign.setPixel(0, 1, qRgba(10, 20, 30, 255));
  QGuiApplication::clipboard()->setImage(foreign);
  // The list of formats follows what the clipboard holds, so an image set by way of Qt counts as a
  // bitmap.
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_BITMAP));
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
  auto pasted = GetClipboardBitmap();
  ASSERT_TRUE(pasted);
  EXPECT_EQ(pasted->Dimensions(), (raster::Size{2, 2}));
  EXPECT_EQ(pasted->Pixel(1, 0), raster::Rgb(0, 128, 0));
  EXPECT_EQ(pasted->Pixel(0, 1), raster::Rgb(10, 20, 30));

  const std::vector<raster::ColorRef> palette{raster::Rgb(1, 2, 3), raster::kWhite};
  ASSERT_TRUE(SetClipboardBitmap(*bitmap, &palette));
  EXPECT_EQ(EnumClipboardFormats(), (std::vector<ClipboardFormat>{CF_BITMAP, CF_PALETTE}));
  EXPECT_EQ(GetClipboardPalette(), palette);
  // Setting text replaces the whole contents, so the bitmap and the palette go together.
  ASSERT_TRUE(SetClipboardText("text"));
  EXPECT_EQ(GetClipboardBitmap(), std::nullopt);
  EXPECT_EQ(GetClipboardPalette(), std::nullopt);
}

// --- single instance ---

TEST(InstanceLockTest, OnlyTheFirstCopyHoldsTheLockUntilItGoes) {
  QTemporaryDir dir;
  std::filesystem::path where = dir.path().toStdString();
  // Held by pointer so that the lock can be given up in the middle of the test.
  auto first = std::make_unique<InstanceLock>("NABRE", where);
  EXPECT_TRUE(first->IsFirstInstance());
  {
    // The lock is refused even to a second object of the same process, which lets one test play
    // both copies. Another name in the same directory is a lock of its own.
    InstanceLock second("NABRE", where);
    EXPECT_FALSE(second.IsFirstInstance());
    InstanceLock other("OTHER", where);
    EXPECT_TRUE(other.IsFirstInstance());
  }
  first.reset();
  InstanceLock third("NABRE", where);
  EXPECT_TRUE(third.IsFirstInstance());
}

// --- metrics and the backing image ---

TEST(SystemMetricsTest, TheScreenComesFromTheDisplayOrTheFixedSize) {
  SetScreenSize(640, 480);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 640);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 480);
  // Zero by zero ends the fixed size and goes back to the display. The setting is global, so this
  // also cleans up for later tests.
  SetScreenSize(0, 0);
  EXPECT_GT(GetSystemMetrics(SM_CXSCREEN), 0);
  EXPECT_EQ(GetSystemMetrics(SM_CXFRAME), 4);
  EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION), 20);
  EXPECT_EQ(GetSystemMetrics(SM_CYMENU), 20);
  EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), 16);
  // An index that is not known gives 0.
  EXPECT_EQ(GetSystemMetrics(999), 0);
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE), Rgb(192, 192, 192));
}

// Rows of a 10 x 10 surface as letters: pixels of colour `c` are 'x'.
std::vector<std::string> Rows(const Surface& s, ColorRef c) {
  std::vector<std::string> rows;
  for (int y = 0; y < s.Height(); ++y) {
    std::string row;
    for (int x = 0; x < s.Width(); ++x) row += s.Pixel(x, y) == c ? 'x' : '.';
    rows.push_back(row);
  }
  return rows;
}

TEST(SurfaceTest, ScrollingMovesThePixelsInsideTheAreaOnly) {
  const ColorRef ink = Rgb(10, 20, 30), paper = Rgb(255, 255, 255);
  Surface s(10, 10, paper);
  s.Fill({2, 2, 4, 4}, ink);
  // The right and bottom edges of a rectangle are outside it, so the ink covers columns and rows 2
  // and 3 and moves to columns 5 and 6, rows 1 and 2. Columns 0 to 2 receive nothing, so the old
  // ink stays in column 2, while column 3 is overwritten with paper moved from column 0.
  s.Scroll(3, -1, {0, 0, 8, 10});
  EXPECT_EQ(Rows(s, ink), (std::vector<std::string>{
                              "..........", ".....xx...", "..x..xx...", "..x.......", "..........",
                              "..........", "..........", "..........", "..........", ".........."}))
      << "the old pixels stay where nothing moved over them";
  s.Fill(s.Bounds(), paper);
  s.Fill({6, 6, 10, 10}, ink);
  s.Scroll(-3, -3, {0, 0, 8, 8});  // the ink outside the area stays put
  auto rows = Rows(s, ink);
  // Only the ink in columns and rows 6 and 7 lies inside the area; three less puts it at 3 and 4.
  EXPECT_EQ(rows[3], "...xx.....");
  EXPECT_EQ(rows[4], "...xx.....");
  EXPECT_EQ(rows[8], "......xxxx");
  // A point outside the surface reads as 0 and is no error.
  EXPECT_EQ(s.Pixel(-1, 0), 0u);
}

TEST(SurfaceTest, ResizingKeepsThePixelsAndFillsTheNewPart) {
  Surface s(2, 2, Rgb(1, 2, 3));
  s.SetPixel(1, 1, Rgb(9, 9, 9));
  s.Resize(3, 3, Rgb(7, 7, 7));
  EXPECT_EQ(s.Pixel(0, 0), Rgb(1, 2, 3));
  EXPECT_EQ(s.Pixel(1, 1), Rgb(9, 9, 9));
  EXPECT_EQ(s.Pixel(2, 2), Rgb(7, 7, 7));
  EXPECT_EQ(s.View().stride, 3);
  // The stride counts pixels: row 1, column 1 is now 1 * 3 + 1 = 4, while it was 3 at the old
  // width of 2. The rows must be moved, not just the buffer made longer.
  EXPECT_EQ(s.View().pixels[4], PixelOf(Rgb(9, 9, 9)));
}

}  // namespace
}  // namespace kestrawn::platform
