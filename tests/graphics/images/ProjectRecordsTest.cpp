// The turtle world's part of a project file: a project saved with turtles,
// shapes, pictures in variables, a drawing, a background and a graphics size
// loads back into a fresh workspace the same; the small readers find the
// head, the preview and the stored pictures; and broken picture records are
// refused with error 1050 without touching the workspace.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/dict/Dictionary.h"
#include "core/project/Project.h"
#include "graphics/World.h"
#include "graphics/images/Pictures.h"
#include "graphics/project/ProjectRecords.h"
#include "tests/graphics/images/ImageSession.h"

namespace kestrawn::graphics::testing {
namespace {

constexpr std::uint16_t kFileError = 1050;

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteAll(const std::filesystem::path& path, const std::string& data) {
  std::ofstream out(path, std::ios::binary);
  out << data;
}

// The types of a project's records in chain order, blank-separated.
std::string RecordTypes(const std::string& bytes) {
  std::string out;
  std::size_t at = 0;
  while (at + 5 <= bytes.size()) {
    std::uint32_t next = 0;
    for (int b = 3; b >= 0; --b) next = next << 8 | std::uint8_t(bytes[at + std::size_t(b)]);
    const int type = std::uint8_t(bytes[at + 4]);
    if (!out.empty()) out += ' ';
    out += std::to_string(type);
    if (type == 0 || next <= at) break;
    at = next;
  }
  return out;
}

// Where the first record of [type] begins, or npos.
std::size_t RecordAt(const std::string& bytes, int type) {
  std::size_t at = 0;
  while (at + 5 <= bytes.size()) {
    std::uint32_t next = 0;
    for (int b = 3; b >= 0; --b) next = next << 8 | std::uint8_t(bytes[at + std::size_t(b)]);
    if (std::uint8_t(bytes[at + 4]) == type) return at;
    if (bytes[at + 4] == 0 || next <= at) break;
    at = next;
  }
  return std::string::npos;
}

// The canvas as pixels.
std::vector<std::uint32_t> CanvasPixels(ImageSession& s) {
  TurtleWorld& W = World(s.L);
  auto b = s.gdi.Get(W.canvas.Bitmap());
  std::vector<std::uint32_t> out;
  for (int y = 0; y < b->Height(); ++y)
    for (int x = 0; x < b->Width(); ++x) out.push_back(b->Pixel(x, y));
  return out;
}

// A picture's images as their geometry and pixels, to compare pictures of
// two workspaces.
std::string Describe(ImageSession& s, core::Node picture) {
  std::string out = std::to_string(PictureLength(s.L, picture)) + " images:";
  for (int i = 0; i < PictureLength(s.L, picture); ++i) {
    ImageView v = ReadImage(s.L, PictureImage(s.L, picture, i));
    out += " [" + std::to_string(v.hotX) + " " + std::to_string(v.hotY) + " " + std::to_string(v.width) + "x" +
           std::to_string(v.height);
    for (int y = 0; y < v.height; ++y)
      for (int x = 0; x < v.width; ++x)
        out += " " + std::to_string(s.PixelOf(v, x, y)) + (v.mask ? "/" + std::to_string(s.MaskBit(v, x, y)) : "");
    out += "]";
  }
  return out;
}

class ProjectRecordsTest : public ::testing::Test {
 protected:
  ProjectRecordsTest() {
    core::InstallProjectFiles(saved.L);
    core::InstallProjectFiles(loaded.L);
  }
  std::string File(const std::string& name) { return (saved.dir / name).string(); }

  // A workspace with a drawing, three turtles (one with a five-phase shape
  // that two variables share, one with the default shape, and turtle 0), a
  // picture in a property list, a background and a graphics size.
  void Build() {
    for (const char* line : {"setgs [200 150]", "setbackground 1", "setpc 4 fd 40 rt 90 fd 30 home",
                             "make \"one getimage [2 2 2 2]", "make \"five (word :one :one :one :one :one)",
                             "make \"same :five", "pprop \"shapes \"five :five",
                             "maketurtle \"a (list :five \"showturtle \"setphasemode)", "tell \"a pu setxy 10 20 seth 90",
                             "maketurtle \"b [-30 -40 45 penup]", "tell \"b setpc 2 setpenwidth 3",
                             "make \"none emptyimage"})
      ASSERT_EQ(saved.Run(line), 0) << line;
  }

  ImageSession saved;
  ImageSession loaded;
};

TEST_F(ProjectRecordsTest, TurtlesPicturesAndTheDrawingLoadBackTheSame) {
  Build();
  const std::string file = File("world.lgp");
  core::SaveProject(saved.L, file);
  ASSERT_EQ(saved.L.errors.code, 0);

  core::LoadProject(loaded.L, file, core::kLoadSettings, 0);
  ASSERT_EQ(loaded.L.errors.code, 0);
  EXPECT_EQ(loaded.AllNames(), saved.AllNames());
  for (const char* name : {"0", "a", "b"}) {
    SCOPED_TRACE(name);
    ASSERT_NE(loaded.T(name), nullptr);
    // Everything from the name to the fill mode is the same.
    EXPECT_EQ(std::memcmp(reinterpret_cast<const char*>(loaded.T(name)) + kProjectBlock1Offset,
                          reinterpret_cast<const char*>(saved.T(name)) + kProjectBlock1Offset, kProjectBlock1Size),
              0);
  }
  // One shared picture serves the turtle, both variables and the property.
  core::Node five = loaded.Value("five");
  EXPECT_EQ(Describe(loaded, five), Describe(saved, saved.Value("five")));
  EXPECT_EQ(PictureLength(loaded.L, five), 5);
  EXPECT_EQ(loaded.Value("same"), five);
  const core::Node shapeOfA = loaded.T("a")->shape;
  EXPECT_EQ(shapeOfA, five);
  EXPECT_EQ(loaded.Run("print equal? gprop \"shapes \"five :five"), 0);
  EXPECT_EQ(loaded.Output(), "true\n");
  // The default shape and the empty picture stay what they are.
  const core::Node shapeOfB = loaded.T("b")->shape;
  const core::Node defaultShape = core::At<core::TurtleNode>(loaded.L, loaded.L.turtleTemplate)->shape;
  EXPECT_EQ(shapeOfB, defaultShape);
  EXPECT_EQ(PictureLength(loaded.L, loaded.Value("none")), 0);
  // The drawing, its size and the background.
  EXPECT_EQ(loaded.Run("show getgs print background"), 0);
  EXPECT_EQ(loaded.Output(), "[200 150 1 0]\n1\n");
  EXPECT_EQ(CanvasPixels(loaded), CanvasPixels(saved));
  // Each picture is written once however many values refer to it: two
  // shared pictures, :one and :five, before the turtles and the names.
  EXPECT_EQ(RecordTypes(ReadAll(file)), "1 3 10 10 4 6 6 6 6 7 0");
}

TEST_F(ProjectRecordsTest, ObjectFieldsLoadBackAndAStoredRegionIsBuiltAgain) {
  ASSERT_EQ(saved.Run("maketurtle \"w [1 2] make \"w 5"), 0);
  TurtleRecord* t = saved.T("w");
  t->textFlags = 2;
  t->windowKind = kWindowRegion;
  t->windowRect = {-10, 10, 10, -10};
  const std::string file = File("objects.lgp");
  core::SaveProject(saved.L, file);
  ASSERT_EQ(saved.L.errors.code, 0);
  core::LoadProject(loaded.L, file, core::kLoadSettings, 0);
  ASSERT_EQ(loaded.L.errors.code, 0);
  TurtleRecord* back = loaded.T("w");
  ASSERT_NE(back, nullptr);
  const int textFlags = back->textFlags, windowKind = back->windowKind, region = back->windowRegion;
  const int x1 = back->windowRect.x1, y2 = back->windowRect.y2;
  EXPECT_EQ(textFlags, 2);
  EXPECT_EQ(windowKind, kWindowRect);
  EXPECT_EQ(region, 0);
  EXPECT_EQ(x1, -10);
  EXPECT_EQ(y2, -10);
}

TEST_F(ProjectRecordsTest, AStateBlockOutOfRangeIsBroughtIntoRange) {
  Build();
  const std::string file = File("state.lgp");
  core::SaveProject(saved.L, file);
  ASSERT_EQ(saved.L.errors.code, 0);
  std::string bytes = ReadAll(file);
  // The first turtle's block (turtle 0) follows the record's header and count.
  const std::size_t block = RecordAt(bytes, core::kRecordTurtles) + 5 + 2;
  auto field = [&](std::size_t offset) -> char& { return bytes[block + offset - kProjectBlock1Offset]; };
  field(78) = char(200);  // phase, beyond the default shape's phases
  field(79) = 9;          // pen state
  field(80) = 40;         // pen colour index
  field(89) = 99;         // font name length
  field(128) = field(129) = 0;  // pen width
  WriteAll(file, bytes);
  core::LoadProject(loaded.L, file, 0, 0);
  ASSERT_EQ(loaded.L.errors.code, 0);
  const TurtleRecord* t = loaded.T("0");
  ASSERT_NE(t, nullptr);
  const int phase = t->phase, penState = t->penState, colour = t->penColorIndex, font = t->fontNameLength,
            width = t->penWidth;
  // The phase shown lies among the shape's (this one follows the heading).
  EXPECT_GE(phase, 1);
  EXPECT_LE(phase, PhaseCount(loaded.L, t->shape));
  EXPECT_EQ(penState, kPenDown);
  EXPECT_EQ(colour, 0);
  EXPECT_EQ(font, 32);
  EXPECT_EQ(width, 1);
}

TEST_F(ProjectRecordsTest, BrokenPictureRecordsAreRefusedAndTheWorkspaceStays) {
  Build();
  const std::string file = File("pictures.lgp");
  core::SaveProject(saved.L, file);
  ASSERT_EQ(saved.L.errors.code, 0);
  const std::string good = ReadAll(file);
  // The reference of :five's record is the first 248 after its name.
  const std::size_t name = good.find("\x04" "five");
  ASSERT_NE(name, std::string::npos);
  const std::size_t ref = good.find('\xF8', name);
  ASSERT_NE(ref, std::string::npos);

  ASSERT_EQ(loaded.Run("make \"five \"kept"), 0);
  struct Case {
    const char* what;
    std::size_t at;
    std::string bytes;
    std::uint8_t flags;
    const char* five;  // what :five is afterwards
  };
  // The shared-picture offset follows the head's mask words and settings.
  const std::size_t shared = std::size_t(std::uint8_t(good[49])) | std::size_t(std::uint8_t(good[50])) << 8 |
                             std::size_t(std::uint8_t(good[51])) << 16;
  for (const Case& c : {
           Case{"index 0", ref + 1, std::string("\0\0", 2), 0, "kept"},
           Case{"index past the table", ref + 1, std::string("\x09\x00", 2), 0, "kept"},
           Case{"index 0, tolerant", ref + 1, std::string("\0\0", 2), core::kLoadTolerant, "[]"},
           Case{"a shared picture whose bitmap is broken", shared + 5 + 1 + 5, "XX", 0, "kept"},
       }) {
    SCOPED_TRACE(c.what);
    std::string bad = good;
    bad.replace(c.at, c.bytes.size(), c.bytes);
    WriteAll(file, bad);
    core::LoadProject(loaded.L, file, c.flags, 0);
    EXPECT_EQ(loaded.L.errors.code, (c.flags & core::kLoadTolerant) ? 0 : kFileError);
    core::ClearErrorState(loaded.L);
    EXPECT_EQ(loaded.Run("show :five"), 0);
    EXPECT_EQ(loaded.Output(), std::string(c.five) + "\n");
    ASSERT_EQ(loaded.Run("make \"five \"kept"), 0);
  }
}

TEST_F(ProjectRecordsTest, TheSmallReadersFindTheHeadThePreviewAndThePictures) {
  Build();
  saved.L.project.description = "A small world";
  saved.L.project.title = "World";
  // An icon record: an image and its mask.
  const auto image = Bmp24(4, 4, [](int, int) { return 0x0000FFu; });
  const auto mask = Bmp1(4, 4, [](int x, int) { return x < 2; });
  saved.L.project.icon.assign(image.begin(), image.end());
  saved.L.project.icon.append(mask.begin(), mask.end());
  const std::string file = File("small.lgp");
  core::SaveProject(saved.L, file);
  ASSERT_EQ(saved.L.errors.code, 0);

  auto head = core::ReadProjectHeader(loaded.L, File("small"));
  ASSERT_TRUE(head.has_value());
  EXPECT_EQ(head->graphicsWidth, 200);
  EXPECT_EQ(head->graphicsHeight, 150);
  EXPECT_EQ(loaded.L.project.rememberedName, file);
  EXPECT_FALSE(core::ReadProjectHeader(loaded.L, File("missing")).has_value());

  core::ProjectPreview preview = core::ReadProjectPreview(loaded.L, File("small"));
  EXPECT_EQ(preview.description, "A small world");
  EXPECT_EQ(preview.icon, saved.L.project.icon);

  // The screen picture, and the appendix's pictures by number.
  auto screen = core::ReadProjectPicture(loaded.L, file, false);
  ASSERT_TRUE(screen.has_value());
  EXPECT_EQ(screen->bmp.substr(0, 2), "BM");
  EXPECT_FALSE(core::ReadProjectPicture(loaded.L, "#1" + file, false).has_value());
  std::string withAppendix = ReadAll(file);
  const std::string extra(reinterpret_cast<const char*>(image.data()), image.size());
  for (int i = 0; i < 2; ++i) {
    const std::uint32_t next = std::uint32_t(withAppendix.size() + 5 + extra.size());
    for (int b = 0; b < 4; ++b) withAppendix.push_back(char(next >> (8 * b)));
    withAppendix.push_back(char(core::kRecordPicture));
    withAppendix += extra;
  }
  WriteAll(file, withAppendix);
  auto second = core::ReadProjectPicture(loaded.L, "#2" + file, false);
  ASSERT_TRUE(second.has_value());
  EXPECT_EQ(second->bmp, extra);
  EXPECT_FALSE(core::ReadProjectPicture(loaded.L, "#3" + file, false).has_value());
  // The whole file still loads: the appendix lies after the end record.
  core::LoadProject(loaded.L, file, core::kLoadSettings, 0);
  EXPECT_EQ(loaded.L.errors.code, 0);
  EXPECT_EQ(loaded.L.project.icon, saved.L.project.icon);
  EXPECT_EQ(loaded.L.project.title, "World");
}

TEST_F(ProjectRecordsTest, ScreenPicturesGoIntoAProjectAndComeBackByNumber) {
  for (ImageSession* s : {&saved, &loaded}) s->L.files.projectPath = s->L.files.screenPath = saved.dir.string();
  ASSERT_EQ(saved.Run("setgs [120 90] setbackground 2 ht"), 0);
  core::SaveProject(saved.L, File("p.lgp"));
  ASSERT_EQ(saved.L.errors.code, 0);
  ASSERT_EQ(saved.Run("setpc 4 pd fd 30 savescreen \"#1p"), 0);
  const std::vector<std::uint32_t> drawn = CanvasPixels(saved);
  EXPECT_EQ(saved.Run("savescreen \"#3p"), 0x031A) << "past the end of the appendix";
  ASSERT_EQ(saved.Run("cs loadscreen \"#1p"), 0);
  EXPECT_EQ(CanvasPixels(saved), drawn);
  // "#" alone names the screen picture, which a load brings back.
  ASSERT_EQ(saved.Run("savescreen \"#p"), 0);
  core::LoadProject(loaded.L, File("p.lgp"), core::kLoadSettings, 0);
  ASSERT_EQ(loaded.L.errors.code, 0);
  EXPECT_EQ(CanvasPixels(loaded), drawn);
  EXPECT_EQ(RecordTypes(ReadAll(File("p.lgp"))).substr(0, 4), "1 3 ");

  // A project without a screen picture gives its size and background.
  loaded.L.project.hooks.writeScreenPicture = nullptr;
  ASSERT_EQ(loaded.Run("setgs [100 70] setbackground 3"), 0);
  core::SaveProject(loaded.L, File("np.lgp"));
  ASSERT_EQ(loaded.L.errors.code, 0);
  ASSERT_EQ(saved.Run("loadscreen \"#np show getgs print background"), 0);
  EXPECT_EQ(saved.Output(), "[100 70 1 0]\n3\n");
  EXPECT_EQ(saved.Run("loadscreen \"#1np"), 0x021A);
  EXPECT_EQ(saved.Run("(loadscreen \"#np [0 0])"), 0x021A);
}

}  // namespace
}  // namespace kestrawn::graphics::testing
