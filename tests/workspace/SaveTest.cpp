// save, append and savelibrary: what they write loads back, in a fresh
// interpreter, into the same procedures, variables and property lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/heap/Allocator.h"
#include "core/values/Numbers.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/QuietHeap.h"
#include "tests/workspace/WorkspaceSession.h"

namespace kestrawn::test {
namespace {

using core::At;
using core::Interp;
using core::kNil;
using core::ListNode;
using core::Node;
using core::Tag;
using core::WordRecord;

// Whether two values of two interpreters are the same: words by their text
// (numbers by their value, whatever their written form), lists element by
// element with the layout bytes of their nodes.
bool SameValue(Interp& A, Node a, Interp& B, Node b, std::string& why) {
  // kNil counts as a list, and it is tested before TagOf so that the tag is read only from a real
  // node.
  bool listA = a == kNil || core::TagOf(A, a) == Tag::List;
  bool listB = b == kNil || core::TagOf(B, b) == Tag::List;
  if (listA != listB) {
    why = "a list and a word";
    return false;
  }
  if (!listA) {
    // Numbers are compared as reals only when both words are number texts and both parse, so 1.50
    // and 1.5 would match. If either one fails, control falls through to the comparison by text.
    core::NumberRecord x, y;
    if (core::IsNumberText(A, a) && core::IsNumberText(B, b) && core::ParseNumber(A, a, x) &&
        core::ParseNumber(B, b, y)) {
      if (x.AsReal() == y.AsReal()) return true;
      why = "numbers " + core::WordText(A, a) + " and " + core::WordText(B, b);
      return false;
    }
    if (core::WordText(A, a) == core::WordText(B, b)) return true;
    why = "words " + core::WordText(A, a) + " and " + core::WordText(B, b);
    return false;
  }
  // Empty lists are settled before the walk below, which reads list nodes. One empty side is a
  // mismatch, and two empty sides are equal without looking further.
  if (core::IsEmptyList(A, a) != core::IsEmptyList(B, b)) {
    why = "an empty list and another";
    return false;
  }
  if (core::IsEmptyList(A, a)) return true;
  // The walk along rest is a loop and only first recurses, so stack use grows with nesting depth
  // and not with length. The first mismatch found at a deeper level leaves its reason in why and
  // ends every level above it.
  for (; a != kNil && b != kNil; a = At<ListNode>(A, a)->rest, b = At<ListNode>(B, b)->rest) {
    if (At<ListNode>(A, a)->layout != At<ListNode>(B, b)->layout) {
      why = "layout bytes";
      return false;
    }
    if (!SameValue(A, At<ListNode>(A, a)->first, B, At<ListNode>(B, b)->first, why)) return false;
  }
  // The loop stops as soon as either side runs out, so a node left over means unequal lengths: for
  // [1 2] against [1], b is kNil after one step while a still holds the 2.
  if (a != kNil || b != kNil) {
    why = "lists of different lengths";
    return false;
  }
  return true;
}

// Every name of [a] that has something is the same in [b], and [b] has
// nothing that [a] lacks.
void ExpectSameWorkspace(WorkspaceSession& a, WorkspaceSession& b) {
  // One direction cannot show equality, because a name found only in the target is never visited.
  // The second pass swaps the sessions to catch such extras, and skips values because the first
  // pass has compared every field that [a] holds.
  auto compare = [&](WorkspaceSession& from, WorkspaceSession& to, bool values) {
    core::ForEachWord(from.L, [&](Node record) {
      const auto* r = At<WordRecord>(from.L, record);
      std::string name(core::RecordName(from.L, record));
      // The other interpreter may have no record for this name at all. That is acceptable for a
      // word that holds nothing, so o stays null and the three fields below read as kNil.
      Node other = to.Record(name);
      const WordRecord* o = other == kNil ? nullptr : At<WordRecord>(to.L, other);
      struct Field {
        const char* what;
        Node mine;
        Node theirs;
      } fields[] = {
          {"procedure", r->definition, o ? Node{o->definition} : kNil},
          {"value", r->value, o ? Node{o->value} : kNil},
          {"property list", r->plist, o ? Node{o->plist} : kNil},
      };
      for (const Field& f : fields) {
        // Words that lack this field are skipped, so a name that one session merely happens to
        // know does not count as a difference.
        if (f.mine == kNil) continue;
        // ASSERT_NE returns from the inner lambda only. The remaining checks of this word are
        // dropped, while ForEachWord goes on to the next word.
        ASSERT_NE(f.theirs, kNil) << "the " << f.what << " of " << name << " is missing";
        std::string why;
        if (values) {
          EXPECT_TRUE(SameValue(from.L, f.mine, to.L, f.theirs, why)) << f.what << " of " << name << ": " << why;
        }
      }
      if (o != nullptr) {
        // Only the bits in the mask have to agree; other flag bits may differ between the
        // sessions. The check runs in both passes, but a null o can reach this point only for a
        // word with no procedure, value or property list.
        EXPECT_EQ(r->flags & 0x4E, o->flags & 0x4E) << "burial of " << name;
      }
    });
  };
  compare(a, b, true);
  compare(b, a, false);
}

class SaveTest : public ::testing::Test {
 protected:
  // A workspace with something of every shape the text form must carry.
  void Build(WorkspaceSession& s) {
    // The lines cover cases where text could change meaning when read back: a line continued with
    // ~, words in bars, escaped delimiters, a comment, an empty procedure, an empty word, nested
    // and empty lists, a sum just past the 32-bit signed range, and a property list that repeats
    // the name p. Each "to" line takes the lines after it, up to "end", as its body.
    s.Lines({
        "to square :size",
        "repeat 4 [forward :size right 90]",
        "end",
        "to greet :who [1]",
        "print (sentence \"hello\\ there :who ~",
        "   \"| and more| \"a\\[b)",
        "; a comment line",
        "print \"\\;semi \"\\~tilde \"\\:colon 3-2 -2 :who",
        "end",
        "to empty",
        "end",
        "make \"n 3",
        "make \"r 0.1 + 0.2",
        "make \"big 2147483647 + 1",
        "make \"list [a \"b :c [d [e]] [] 1.5]",
        "make \"spaced \"two\\ words",
        "make \"odd \"\\(a",
        "make \"blank \"",
        "make \"colon \"\\:x",
        "make \"nested [[a][b]]",
        "pprop \"pl \"colour \"red",
        "pprop \"pl \"size 4",
        "pprop \"pl \"shape [circle 3]",
        "setplist \"twice [p 1 q 2 p 3]",
        "greet \"world",
    });
    // Step clears the error state before each line, so the code read here belongs to the last
    // line, the call of greet, which runs one of the procedures defined above.
    ASSERT_EQ(s.L.errors.code, 0);
  }

  // Each test gets its own fixture object and so its own directory. The sessions are locals of the
  // test body, so they are gone before the directory is removed.
  ScratchDir dir;
};

TEST_F(SaveTest, SaveThenLoadInAFreshInterpreterRestoresEverything) {
  WorkspaceSession a;
  Build(a);
  // The name is given without an extension and the file is then loaded as all.lgo, so this also
  // checks that save adds the extension.
  ASSERT_EQ(a.Run("save " + Quoted(dir.File("all"))), 0);
  WorkspaceSession b;
  ASSERT_EQ(b.Run("load " + Quoted(dir.File("all.lgo"))), 0) << dir.Read("all.lgo");
  ExpectSameWorkspace(a, b);
  // The printouts agree too.
  a.Output();
  // Lines returns everything the host has collected, so text printed during the load has to be
  // drained first or it would be mixed into the printout compared below.
  b.Output();
  EXPECT_EQ(a.Lines({"po procs"}), b.Lines({"po procs"}));
  // The repeated name p must come back with both of its values and in the same order, not merged
  // into one pair.
  EXPECT_EQ(b.Lines({"show plist \"twice"}), "[p 1 q 2 p 3]\n");
  // pprop puts a new pair at the front: Build adds colour, size and shape, and the list shows
  // shape first. The order survives only if the file replays the pairs oldest first.
  EXPECT_EQ(b.Lines({"show plist \"pl"}), "[shape [circle 3] size 4 colour red]\n");
}

TEST_F(SaveTest, TheSavedTextIsLogoSource) {
  WorkspaceSession a;
  a.Lines({"to sq :n", "output :n * :n", "end", "make \"x [1 2]", "pprop \"p \"a 1", "pprop \"p \"b 2"});
  ASSERT_EQ(a.Run("save " + Quoted(dir.File("small.lgo"))), 0);
  // The file is compared byte for byte: CRLF line ends, one space before each body line and a
  // blank line after "end". The pairs of p appear in the order they were added, so that running
  // the lines rebuilds the same list.
  EXPECT_EQ(dir.Read("small.lgo"),
            "to sq :n\r\n output :n * :n\r\nend\r\n\r\n"
            "make \"x [1 2]\r\n"
            "pprop \"p \"a 1\r\npprop \"p \"b 2\r\n");
}

TEST_F(SaveTest, SaveLeavesOutSecretProceduresAndPictures) {
  WorkspaceSession a;
  a.Lines({"to open", "end", "to closed", "end", "setlogo [secret [closed]]", "make \"kept 1"});
  // The picture word is built directly on the heap, and Rooted holds it while MakeTextWord
  // allocates the name of the variable.
  core::Node picture = core::NewWord(a.L, core::kPicture, 0);
  core::Rooted r(a.L, picture);
  core::SetVariable(a.L, picture, core::MakeTextWord(a.L, "pic"));
  ASSERT_EQ(a.Run("save " + Quoted(dir.File("s"))), 0);
  WorkspaceSession b;
  ASSERT_EQ(b.Run("load " + Quoted(dir.File("s"))), 0);
  EXPECT_NE(b.Record("open"), kNil);
  // A kNil record is a stronger result than a missing definition: loading the file did not even
  // introduce the name.
  EXPECT_EQ(b.Record("closed"), kNil);
  EXPECT_EQ(b.ValueOf("pic"), kNil);
  EXPECT_NE(b.ValueOf("kept"), kNil);
}

TEST_F(SaveTest, SaveWritesOnlyTheVisibleAndSavelibraryBuriesAgain) {
  WorkspaceSession a;
  // The bury list names one thing of each kind: a bare word for a procedure, :w for a variable and
  // "q for a property list. The same notation comes back from "show buried" at the end.
  a.Lines({"to shown", "end", "to hidden", "end", "make \"v 1", "make \"w 2", "pprop \"q \"a 1", "bury [hidden :w \"q]"});
  ASSERT_EQ(a.Run("save " + Quoted(dir.File("visible"))), 0);
  WorkspaceSession b;
  ASSERT_EQ(b.Run("load " + Quoted(dir.File("visible"))), 0);
  EXPECT_NE(b.Record("shown"), kNil);
  EXPECT_EQ(b.Record("hidden"), kNil);
  EXPECT_EQ(b.ValueOf("w"), kNil);

  ASSERT_EQ(a.Run("savelibrary " + Quoted(dir.File("library"))), 0);
  WorkspaceSession c;
  ASSERT_EQ(c.Run("load " + Quoted(dir.File("library"))), 0) << dir.Read("library.lgo");
  // This comparison includes the flag bits as well as the contents, so the buried things have to
  // be present and buried again in c.
  ExpectSameWorkspace(a, c);
  c.Output();
  EXPECT_EQ(c.Run("show buried"), 0);
  EXPECT_EQ(c.Output(), "[hidden :w \"q]\n");
}

TEST_F(SaveTest, NamedThingsAndAppend) {
  WorkspaceSession a;
  a.Lines({"to one", "end", "to two", "end", "make \"x 1", "make \"y 2", "pprop \"p \"k 1"});
  // The parentheses let save take an input after the file name. It may be a single word or a list,
  // and within a list :x picks the variable and "p the property list.
  ASSERT_EQ(a.Run("(save " + Quoted(dir.File("part")) + " \"one [:x \"p])"), 0);
  ASSERT_EQ(a.Run("(append " + Quoted(dir.File("part")) + " \"two)"), 0);
  WorkspaceSession b;
  ASSERT_EQ(b.Run("load " + Quoted(dir.File("part"))), 0);
  EXPECT_NE(b.Record("one"), kNil);
  EXPECT_NE(b.Record("two"), kNil);
  EXPECT_NE(b.ValueOf("x"), kNil);
  // y was named in neither command, so its absence shows that a name list limits what is written.
  EXPECT_EQ(b.ValueOf("y"), kNil);
  EXPECT_NE(core::Node{At<WordRecord>(b.L, b.Record("p"))->plist}, kNil);
  // append makes the file when there is none.
  ASSERT_EQ(a.Run("append " + Quoted(dir.File("fresh"))), 0);
  EXPECT_NE(dir.Read("fresh.lgo"), "");
}

TEST_F(SaveTest, AFailedSaveLeavesTheFileAsItWas) {
  WorkspaceSession a;
  a.Lines({"to one", "end"});
  dir.Write("keep.lgo", "old text");
  // The list mixes a valid name with one that has nothing. The whole command fails, and the next
  // line checks that the valid part was not written over the old file.
  EXPECT_EQ(a.Run("(save " + Quoted(dir.File("keep")) + " [one nothing])"), 4);
  EXPECT_EQ(dir.Read("keep.lgo"), "old text");
  EXPECT_EQ(a.Run("save " + Quoted(dir.File("no/such/dir/file"))), core::kErrFileFailed);
  // This session sets no saveProject hook, and the .lgp name ends in a file error.
  // AProjectNameGoesToTheProjectWriter sets the hook, and there the same extension succeeds.
  EXPECT_EQ(a.Run("save " + Quoted(dir.File("project.lgp"))), core::kErrFileFailed);
  EXPECT_EQ(a.Run("(save)"), 7);
  EXPECT_EQ(a.Run("save [a]"), core::kErrPictureForWord);
  EXPECT_EQ(a.Run("save \"" + std::string(2000, 'n')), core::kErrFileFailed);
}

TEST_F(SaveTest, TheClipboardWordSavesToTheClipboard) {
  WorkspaceSession a;
  a.Lines({"make \"x 1"});
  ASSERT_EQ(a.Run("save \"clipboard"), 0);
  EXPECT_EQ(a.host.clipboard, "make \"x 1\r\n");
  ASSERT_EQ(a.Run("append \"clipboard"), 0);
  // The host's SetClipboardText replaces the whole clipboard, so append has to hand over the old
  // text together with the new. The single line therefore appears twice.
  EXPECT_EQ(a.host.clipboard, "make \"x 1\r\nmake \"x 1\r\n");
  WorkspaceSession b;
  // Each session has a host with its own clipboard, so the text is carried over by hand.
  b.host.clipboard = a.host.clipboard;
  ASSERT_EQ(b.Run("load \"clipboard"), 0);
  EXPECT_NE(b.ValueOf("x"), kNil);
}

TEST_F(SaveTest, AProjectNameGoesToTheProjectWriter) {
  WorkspaceSession a;
  std::string written;
  // The hook records its arguments instead of writing a file. The path must arrive whole, without
  // the backslashes that Quoted added, and append must be false for a plain save.
  a.L.workspace.hooks.saveProject = [&](core::Interp&, const std::string& file, bool append) {
    written = file + (append ? " appended" : " written");
  };
  ASSERT_EQ(a.Run("save " + Quoted(dir.File("p.lgp"))), 0);
  EXPECT_EQ(written, dir.File("p.lgp") + " written");
}


// The names a directory holds, sorted: nothing may be left behind by a
// failed write.
std::vector<std::string> Entries(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
  // A directory iterator gives no fixed order, so the names are sorted to make two listings
  // comparable.
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(SaveTest, AFullDiskLeavesEveryOldFileAsItWas) {
  WorkspaceSession a;
  Build(a);
  // This value alone is longer than the 200 used as the limit below, so any file that holds the
  // whole workspace must exceed it.
  a.Lines({"make \"long \"" + std::string(500, 'x')});
  dir.Write("keep.lgo", "old text");
  dir.Write("lib.lgo", "old library");
  dir.Write("more.lgo", "old lines\r\n");
  const std::vector<std::string> before = Entries(dir.Path());
  const struct {
    std::string line;
    std::uint16_t error;
  } cases[] = {
      {"save " + Quoted(dir.File("keep")), core::kErrFileFailed},
      {"savelibrary " + Quoted(dir.File("lib")), core::kErrFileFailed},
      {"append " + Quoted(dir.File("more")), core::kErrFileFailed},
      // A file that did not exist is not made at all.
      {"save " + Quoted(dir.File("new")), core::kErrFileFailed},
      {"append " + Quoted(dir.File("newer")), core::kErrFileFailed},
      // The print-to file reports the text it could not write.
      {"printto " + Quoted(dir.File("out.txt")) + " repeat 40 [print :long] printto []", 0x011A},
  };
  {
    // The limit lasts only for this block. It has to be lifted before the saves at the end of the
    // test, which are expected to succeed.
    FileSizeLimit full(200);
    for (const auto& c : cases) EXPECT_EQ(a.Run(c.line), c.error) << c.line;
  }
  EXPECT_EQ(dir.Read("keep.lgo"), "old text");
  EXPECT_EQ(dir.Read("lib.lgo"), "old library");
  EXPECT_EQ(dir.Read("more.lgo"), "old lines\r\n");
  std::vector<std::string> after = Entries(dir.Path());
  // printto may leave its own file behind, so out.txt is taken out before the listings are
  // compared. Any other new name, such as a leftover temporary file, fails the test.
  std::erase(after, "out.txt");
  EXPECT_EQ(after, before);
  // With room again, save and append succeed in the same places.
  ASSERT_EQ(a.Run("save " + Quoted(dir.File("keep"))), 0);
  ASSERT_EQ(a.Run("append " + Quoted(dir.File("more"))), 0);
  // The workspace has not changed between the two commands, so append must add exactly the text
  // that save wrote, after the untouched old lines.
  EXPECT_EQ(dir.Read("more.lgo"), "old lines\r\n" + dir.Read("keep.lgo"));
}

TEST_F(SaveTest, SaveReplacesTheFileALinkNamesAndWritesDevicesInPlace) {
  WorkspaceSession a;
  a.Lines({"make \"x 1"});
  dir.Write("real.lgo", "old");
  std::filesystem::create_symlink(dir.File("real.lgo"), dir.File("link.lgo"));
  // Mode 0640 differs from the 0644 a new file gets under the common umask 022, so finding it
  // again after the save shows that the permissions were kept.
  std::filesystem::permissions(dir.File("real.lgo"), std::filesystem::perms::owner_read |
                                                          std::filesystem::perms::owner_write |
                                                          std::filesystem::perms::group_read);
  ASSERT_EQ(a.Run("save " + Quoted(dir.File("link"))), 0);
  EXPECT_TRUE(std::filesystem::is_symlink(dir.File("link.lgo")));
  EXPECT_EQ(dir.Read("real.lgo"), "make \"x 1\r\n");
  EXPECT_EQ(std::filesystem::status(dir.File("real.lgo")).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                std::filesystem::perms::group_read);
  // A device is written as it stands and stays the device.
  std::filesystem::create_symlink("/dev/full", dir.File("full.lgo"));
  // On Linux a write to /dev/full fails for lack of space and a write to /dev/null succeeds, which
  // gives one failing and one working device behind ordinary .lgo names.
  std::filesystem::create_symlink("/dev/null", dir.File("null.lgo"));
  EXPECT_EQ(a.Run("save " + Quoted(dir.File("full"))), core::kErrFileFailed);
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
  EXPECT_EQ(a.Run("append " + Quoted(dir.File("full"))), core::kErrFileFailed);
  EXPECT_EQ(a.Run("save " + Quoted(dir.File("null"))), 0);
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
  // Only the real file and the three links may remain, so neither the successful nor the failed
  // saves left a helper file in the directory.
  EXPECT_EQ(Entries(dir.Path()), (std::vector<std::string>{"full.lgo", "link.lgo", "null.lgo", "real.lgo"}));
}


TEST_F(SaveTest, AListAMillionLevelsDeepSavesAndPrintsOut) {
  WorkspaceSession a;
  constexpr std::uint32_t kDepth = 1000000;
  Node d = a.L.emptyList;
  core::Rooted keep(a.L, d);
  {
    QuietHeap quiet(a.L);
    // Each pass wraps the previous list as the only element of a new one. The start [] has one
    // pair of brackets and the first pass gives [[]], so kDepth passes give kDepth + 1 pairs, the
    // count used for brackets below.
    for (std::uint32_t i = 0; i < kDepth; ++i) d = core::Cons(a.L, d, kNil);
  }
  core::SetVariable(a.L, d, core::MakeTextWord(a.L, "d"));
  ASSERT_EQ(a.Run("save " + Quoted(dir.File("deep"))), 0);
  const std::string brackets = std::string(kDepth + 1, '[') + std::string(kDepth + 1, ']');
  // The strings are compared inside EXPECT_TRUE so that a failure does not print and diff two
  // texts of about two million characters.
  EXPECT_TRUE(dir.Read("deep.lgo") == "make \"d " + brackets + "\r\n");
  a.Output();
  // The definition is a list whose first element is the empty input list, followed by one body
  // line. Since :d is evaluated here, the body holds the deep list itself and po has to print
  // every level of it.
  ASSERT_EQ(a.Run("define \"p list [] (list \"show :d)"), 0);
  ASSERT_EQ(a.Run("po \"p"), 0);
  EXPECT_TRUE(a.Output() == "to p\n show " + brackets + "\nend\n\n");
}

}  // namespace
}  // namespace kestrawn::test
