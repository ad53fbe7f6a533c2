// The stack marks: a collection of the head walks the value and frame stacks
// only above them, and still finds every reference into the head.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/Interp.h"
#include "core/heap/Allocator.h"
#include "core/heap/Collector.h"
#include "core/heap/HeapCheck.h"
#include "core/values/Words.h"
#include "tests/support/TextHost.h"

namespace kestrawn::core {
namespace {

// Small regions, so that the head is collected and retired every few dozen
// steps; the stack check walks both ways before each collection of the head.
HeapConfig MarkedConfig() {
  HeapConfig c = HeapConfig::FromEnvironment();
  c.maxRegion = 4000;
  c.mergeLimit = 10000;
  c.check = true;
  c.verifyStacks = true;
  return c;
}

class StackMarksTest : public ::testing::Test {
 protected:
  test::TextHost host;
  Interp L{host, MarkedConfig()};

  // What the stacks should hold, bottom first: a text per value cell, and per
  // frame the texts of its operand and its bindings.
  std::vector<std::string> values;
  struct FrameTexts {
    std::string operand;
    std::string state;
  };
  std::vector<FrameTexts> frames;
  int serial = 0;

  std::string Fresh(const char* kind) { return kind + std::to_string(serial++); }

  Node Below(Node top, std::size_t n, bool cells) {
    for (; n > 0; --n) top = cells ? At<StackCell>(L, top)->next : At<OperatorFrame>(L, top)->next;
    return top;
  }

  void ExpectStacksAsModelled() {
    ASSERT_EQ(L.stacks.values.Depth(), values.size());
    ASSERT_EQ(L.stacks.frames.Depth(), frames.size());
    Node c = L.stacks.values;
    for (std::size_t i = values.size(); i-- > 0; c = At<StackCell>(L, c)->next)
      ASSERT_EQ(WordText(L, At<StackCell>(L, c)->value), values[i]) << "value cell " << i;
    EXPECT_EQ(c, kNil);
    Node f = L.stacks.frames;
    for (std::size_t i = frames.size(); i-- > 0; f = At<OperatorFrame>(L, f)->next) {
      auto* fr = At<OperatorFrame>(L, f);
      ASSERT_EQ(WordText(L, fr->operand), frames[i].operand) << "frame " << i;
      if (frames[i].state.empty()) ASSERT_EQ(Node{fr->state}, kNil) << "frame " << i;
      else ASSERT_EQ(WordText(L, fr->state), frames[i].state) << "frame " << i;
    }
    EXPECT_EQ(f, kNil);
    EXPECT_EQ(VerifyHeap(L), std::nullopt);
  }
};

// Every way the stacks change, at random from a fixed seed, between
// allocations that collect the head, retire it, collect older regions and
// the whole heap: the stacks always hold what they should.
TEST_F(StackMarksTest, RandomStackWorkKeepsEveryValueThroughCollections) {
  std::mt19937 random(12);
  auto below = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
  for (int step = 0; step < 20000; ++step) {
    switch (std::uniform_int_distribution<int>(0, 9)(random)) {
      case 0:
      case 1: {
        std::string text = Fresh("v");
        PushValue(L, MakeTextWord(L, text));
        values.push_back(text);
        break;
      }
      case 2:
        if (!values.empty()) {
          ASSERT_EQ(WordText(L, PopValue(L)), values.back());
          values.pop_back();
        }
        break;
      case 3:
      case 4: {
        std::string text = Fresh("o");
        PushFrame(L, 1, 0, 0, 0, MakeTextWord(L, text));
        frames.push_back({text, ""});
        break;
      }
      case 5:
        if (!frames.empty()) {
          PopFrame(L);
          frames.pop_back();
        }
        break;
      case 6:
        // Bindings added to a frame below the top, as local does.
        if (!frames.empty()) {
          std::size_t down = below(frames.size());
          std::string text = Fresh("s");
          Node state = MakeTextWord(L, text);
          StoreFrameState(L, Below(L.stacks.frames, down, false), state);
          frames[frames.size() - 1 - down].state = text;
        }
        break;
      case 7:
        // The value stack cut back to a saved place, as a catch does.
        if (!values.empty()) {
          std::size_t drop = below(std::min<std::size_t>(values.size(), 40)) + 1;
          SetValueTop(L, Below(L.stacks.values, drop, true));
          values.resize(values.size() - drop);
        }
        break;
      case 8:
        for (int i = 0; i < 30; ++i) Cons(L, kNil, kNil);
        break;
      default:
        if (step % 97 == 0) {
          ASSERT_TRUE(FullCollection(L));
        } else if (L.heap.Region(L.heap.young)->next != kNil && step % 13 == 0) {
          Node older = L.heap.Region(L.heap.young)->next;
          CollectRegion(L, older, true, L.heap.collectThreshold);
          if (older != kNil && older != L.heap.young && L.heap.Region(older)->deadline == kNeverDue)
            ScheduleRegion(L, older);
        }
        break;
    }
    if (step % 500 == 0) ExpectStacksAsModelled();
  }
  ExpectStacksAsModelled();
}

// A stack that grows by thousands of frames: each collection of the head
// walks only the frames pushed since the last, so the marks stay near the top.
TEST_F(StackMarksTest, TheMarkOfADeepStackStaysNearItsTop) {
  for (int i = 0; i < 5000; ++i) {
    std::string text = Fresh("o");
    PushFrame(L, 1, 0, 0, 0, MakeTextWord(L, text));
    frames.push_back({text, ""});
  }
  CollectRegion(L, L.heap.young, false, L.heap.collectThreshold);
  // Frames of 41 bytes and words of 10: a region of 4,000 bytes holds fewer
  // than a hundred of them.
  EXPECT_GE(L.stacks.frames.Clean() + 100, L.stacks.frames.Depth());
  ExpectStacksAsModelled();
}

// The check that walks both ways finds a store into a deep frame that went
// around StoreFrameState.
TEST(StackMarksDeathTest, AStoreAroundTheBarrierFailsTheStackCheck) {
  EXPECT_DEATH(
      {
        test::TextHost host;
        HeapConfig c = MarkedConfig();
        c.torture = false;  // the frames must leave the head first
        Interp L(host, c);
        for (int i = 0; i < 500; ++i) PushFrame(L, 1, 0, 0, 0, kNil);
        CollectRegion(L, L.heap.young, false, L.heap.collectThreshold);
        Node deep = L.stacks.frames;
        for (int i = 0; i < 400; ++i) deep = At<OperatorFrame>(L, deep)->next;
        At<OperatorFrame>(L, deep)->state = MakeTextWord(L, "stray");
        CollectRegion(L, L.heap.young, false, L.heap.collectThreshold);
      },
      "stack walk check failed");
}

}  // namespace
}  // namespace kestrawn::core
