#include "platform/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include "platform/key_codes.h"

#include <random>
#include <string>
#include <vector>

namespace vx {
namespace {

std::string Printable(std::string_view bytes) {
  std::string text;
  for (const unsigned char c : bytes) {
    if (c == 0x1B) {
      text += "\\e";
    } else if (c < 0x20 || c >= 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      text += hex;
    } else {
      text += static_cast<char>(c);
    }
  }
  return text;
}

// Takes every event out the way the terminal session does: a sequence still
// incomplete once no more bytes come is taken as it stands, as after
// libtermkey's wait. Fails the test instead of looping for ever.
std::vector<TerminalEvent> TakeEvents(KeyDecoder& decoder) {
  std::vector<TerminalEvent> events;
  TerminalEvent event;
  for (int guard = 0; guard < 100000; ++guard) {
    KeyDecoder::Status status = decoder.Next(event);
    if (status == KeyDecoder::Status::Incomplete) status = decoder.NextForced(event);
    if (status != KeyDecoder::Status::Event) return events;
    events.push_back(event);
  }
  ADD_FAILURE() << "the decoder did not get through the input";
  return events;
}

std::vector<TerminalEvent> DecodeAll(KeyDecoder& decoder, std::string_view bytes) {
  decoder.Push(bytes);
  return TakeEvents(decoder);
}

// The same bytes arriving one read() at a time, events taken between reads
// without forcing (the next byte comes within the wait).
std::vector<TerminalEvent> DecodeByteByByte(KeyDecoder& decoder, std::string_view bytes) {
  std::vector<TerminalEvent> events;
  TerminalEvent event;
  for (const char byte : bytes) {
    decoder.Push(std::string_view(&byte, 1));
    while (decoder.Next(event) == KeyDecoder::Status::Event) events.push_back(event);
  }
  for (const TerminalEvent& last : TakeEvents(decoder)) events.push_back(last);
  return events;
}

struct KeyRow {
  const char* bytes;
  uint16_t code;  // 0: nothing is delivered
};

// What xterm and tmux send (both with TERM=xterm-256color and with
// TERM=tmux-256color) and the BIOS code each must give.
const KeyRow kCommonRows[] = {
    {"\x1bOP", 0x3B00}, {"\x1bOQ", 0x3C00}, {"\x1bOR", 0x3D00}, {"\x1bOS", 0x3E00},
    {"\x1b[15~", 0x3F00}, {"\x1b[17~", 0x4000}, {"\x1b[18~", 0x4100}, {"\x1b[19~", 0x4200},
    {"\x1b[20~", 0x4300}, {"\x1b[21~", 0x4400},
    {"\x1b[23~", 0x7200},  // F11 stands in for Ctrl+PrtSc
    {"\x1b[1;2P", 0x5400}, {"\x1b[21;2~", 0x5D00},
    {"\x1b[1;5P", 0x5E00}, {"\x1b[1;5Q", 0x5F00}, {"\x1b[1;5R", 0x6000}, {"\x1b[1;5S", 0x6100},
    {"\x1b[15;5~", 0x6200},
    {"\x1b[1;3P", 0x6800}, {"\x1b[1;3S", 0x6B00}, {"\x1b[17;3~", 0x6D00}, {"\x1b[21;3~", 0x7100},
    {"\x1b[A", 0x48E0}, {"\x1b[B", 0x50E0}, {"\x1b[D", 0x4BE0}, {"\x1b[C", 0x4DE0},
    {"\x1bOA", 0x48E0}, {"\x1bOB", 0x50E0}, {"\x1bOD", 0x4BE0}, {"\x1bOC", 0x4DE0},
    {"\x1b[1;5A", 0x8D00}, {"\x1b[1;5B", 0x9100}, {"\x1b[1;5D", 0x7300}, {"\x1b[1;5C", 0x7400},
    {"\x1b[1;3D", 0x9B00}, {"\x1b[1;3C", 0x9D00}, {"\x1b[1;3A", 0x9800}, {"\x1b[1;3B", 0xA000},
    {"\x1b[1~", 0x47E0}, {"\x1b[4~", 0x4FE0}, {"\x1b[H", 0x47E0}, {"\x1b[F", 0x4FE0},
    {"\x1bOH", 0x47E0}, {"\x1bOF", 0x4FE0},
    {"\x1b[1;5H", 0x7700}, {"\x1b[1;5F", 0x7500},
    {"\x1b[2~", 0x52E0}, {"\x1b[3~", 0x53E0}, {"\x1b[5~", 0x49E0}, {"\x1b[6~", 0x51E0},
    {"\x1b[5;5~", 0x8400}, {"\x1b[6;5~", 0x7600},
    {"\x1b[Z", 0x0F00}, {"\t", 0x0F09}, {"\r", 0x1C0D}, {"\x1bOM", 0xE00D}, {"\x7f", 0x0E08},
    {"\x1b" "b", 0x3000}, {"\x1bx", 0x2D00}, {"\x1b" "B", 0x3000}, {"\x1bj", 0x2400},
    {"\x1b" "1", 0x7800}, {"\x1b" "0", 0x8100}, {"\x1b-", 0x8200}, {"\x1b[", 0x1A00},
    {"\x04", 0x2004}, {"\x06", 0x2106}, {"\x08", 0x2308}, {"\n", 0x240A},
    {"\x03", 0x2E03}, {"\x1a", 0x2C1A}, {"\x13", 0x1F13}, {"\x11", 0x1011}, {"\x1c", 0x2B1C},
    {"a", 0x1E61}, {"A", 0x1E41}, {" ", 0x3920}, {"~", 0x297E}, {"7", 0x0837},
    {"\xe2\x96\x91", 0x00B0},  // ░
    {"\xc3\xa9", 0x0082},      // é
    {"\xe2\x80\xa2", 0xFF07},  // • the glyph of 07h, not a key's code
    {"\xe2\x99\xaa", 0xFF0D},  // ♪ the glyph of 0Dh, not Enter
    {"\xe2\x82\xac", 0},       // € is not in code page 437
    {"\xc3\xa2", 0x0083},      // xterm's Alt+B without metaSendsEscape: â
    {"\x1b[200~", 0},          // unknown CSI
    {"\x1b[1;6A", 0},          // Ctrl+Shift+Up has no BIOS code
    {"\x1b\x04", 0},           // Ctrl+Alt+D neither
    // Intermediate bytes before a cursor-key final crash libtermkey 0.22.
    {"\x1b[1!B", 0}, {"\x1b[?$A", 0}, {"\x1b[ Z", 0}, {"\x1b[<0;1;/P", 0},
};

// xterm's terminfo names \e[1~ and \e[4~ Find and Select, tmux's Home and End;
// the other entries differ too (key_mouse, kf13 and up), so every row is
// checked under both.
class DecoderForTerm : public ::testing::TestWithParam<const char*> {};

TEST_P(DecoderForTerm, DeliversTheBiosCodeOfEveryKey) {
  std::unique_ptr<KeyDecoder> decoder = KeyDecoder::Create(GetParam());
  ASSERT_NE(decoder, nullptr);
  for (const KeyRow& row : kCommonRows) {
    const std::vector<TerminalEvent> events = DecodeAll(*decoder, row.bytes);
    const std::vector<TerminalEvent> split = DecodeByteByByte(*decoder, row.bytes);
    ASSERT_EQ(split.size(), events.size()) << Printable(row.bytes) << " in single bytes";
    if (!split.empty()) {
      EXPECT_EQ(split[0].key, events[0].key) << Printable(row.bytes) << " in single bytes";
    }
    if (row.code == 0) {
      EXPECT_TRUE(events.empty()) << Printable(row.bytes) << " gave " << events.size() << " events";
      continue;
    }
    ASSERT_EQ(events.size(), 1u) << Printable(row.bytes);
    EXPECT_EQ(events[0].kind, TerminalEvent::Kind::Key) << Printable(row.bytes);
    EXPECT_EQ(events[0].key, row.code) << Printable(row.bytes) << std::hex << " gave 0x" << events[0].key
                                       << " instead of 0x" << row.code;
  }
}

TEST_P(DecoderForTerm, F12TogglesScrollLockInsteadOfGivingAKey) {
  std::unique_ptr<KeyDecoder> decoder = KeyDecoder::Create(GetParam());
  const std::vector<TerminalEvent> events = DecodeAll(*decoder, "\x1b[24~");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, TerminalEvent::Kind::ScrollLockToggle);
}

TEST_P(DecoderForTerm, DecodesSgrMouseReports) {
  using Action = MouseReport::Action;
  using Button = MouseReport::Button;
  struct Row {
    const char* bytes;
    MouseReport report;
  };
  const Row rows[] = {
      {"\x1b[<0;10;5M", {Action::Press, Button::Left, 10, 5}},
      {"\x1b[<32;11;5M", {Action::Drag, Button::Left, 11, 5}},
      {"\x1b[<0;11;5m", {Action::Release, Button::Left, 11, 5}},
      {"\x1b[<35;12;6M", {Action::Motion, Button::None, 12, 6}},
      {"\x1b[<2;1;1M", {Action::Press, Button::Right, 1, 1}},
      {"\x1b[<34;3;4M", {Action::Drag, Button::Right, 3, 4}},
      {"\x1b[<2;3;4m", {Action::Release, Button::Right, 3, 4}},
      {"\x1b[<1;7;8M", {Action::Press, Button::Middle, 7, 8}},
      {"\x1b[<4;80;50M", {Action::Press, Button::Left, 80, 50}},  // with Shift held
      {"\x1b[<0;250;120M", {Action::Press, Button::Left, 250, 120}},
  };
  std::unique_ptr<KeyDecoder> decoder = KeyDecoder::Create(GetParam());
  for (const Row& row : rows) {
    const std::vector<TerminalEvent> events = DecodeAll(*decoder, row.bytes);
    ASSERT_EQ(events.size(), 1u) << Printable(row.bytes);
    EXPECT_EQ(events[0].kind, TerminalEvent::Kind::Mouse) << Printable(row.bytes);
    EXPECT_EQ(events[0].mouse, row.report) << Printable(row.bytes) << " gave action "
                                           << int(events[0].mouse.action) << " button "
                                           << int(events[0].mouse.button) << " at " << events[0].mouse.column
                                           << "," << events[0].mouse.row;
  }
}

INSTANTIATE_TEST_SUITE_P(Terminals, DecoderForTerm, ::testing::Values("xterm-256color", "tmux-256color"),
                         [](const auto& info) {
                           std::string name = info.param;
                           std::erase(name, '-');
                           return name;
                         });

TEST(KeyDecoder, TellsALoneEscapeFromAltByWaiting) {
  std::unique_ptr<KeyDecoder> decoder = KeyDecoder::Create("xterm-256color");
  TerminalEvent event;
  decoder->Push("\x1b");
  ASSERT_EQ(decoder->Next(event), KeyDecoder::Status::Incomplete);
  EXPECT_EQ(decoder->WaitTime(), 50);
  // The next byte came within the wait: ESC x is Alt+X.
  decoder->Push("x");
  ASSERT_EQ(decoder->Next(event), KeyDecoder::Status::Event);
  EXPECT_EQ(event.key, 0x2D00);
  // Nothing came: ESC alone.
  decoder->Push("\x1b");
  ASSERT_EQ(decoder->Next(event), KeyDecoder::Status::Incomplete);
  ASSERT_EQ(decoder->NextForced(event), KeyDecoder::Status::Event);
  EXPECT_EQ(event.key, 0x011B);
  EXPECT_EQ(decoder->Next(event), KeyDecoder::Status::Empty);
}

// Focus reports (mode 1004): losing the focus is an event in its place among
// the keys; gaining it is nothing; look-alikes with parameters are no report.
TEST(KeyDecoder, TakesTheFocusOutReportInItsPlace) {
  std::unique_ptr<KeyDecoder> decoder = KeyDecoder::Create("xterm-256color");
  const std::vector<TerminalEvent> events = DecodeAll(*decoder, "a\x1b[Ob\x1b[Ic\x1b[1O\x1b[?Od");
  std::string kinds;
  for (const TerminalEvent& event : events) {
    kinds += event.kind == TerminalEvent::Kind::FocusOut ? '|' : static_cast<char>(event.key & 0xFF);
  }
  EXPECT_EQ(kinds, "a|bcd");
  EXPECT_EQ(DecodeByteByByte(*decoder, "\x1b[Ox").size(), 2u);
}

// Bytes that make several keys, or none, in the order typed. 0xFFFF marks a
// mouse report. Whatever the bytes were, the key after them is read as itself.
TEST(KeyDecoder, SplitsBurstsIntoKeysInOrder) {
  struct Row {
    std::string bytes;
    std::vector<uint16_t> keys;
  };
  const Row rows[] = {
      {"ab\x1b[A\x1b[<0;2;3M\x1bOP\r\xe2\x96\x88", {0x1E61, 0x3062, 0x48E0, 0xFFFF, 0x3B00, 0x1C0D, 0x00DB}},
      {"\x1b\x1b", {0x011B, 0x011B}},
      {"\x1b\x1b[D", {0x9B00}},  // rxvt's Alt+Left
      {"\x1b\x1b\x1b[C", {0x011B, 0x9D00}},
      {"\x1bO1", {0x1800, 0x0231}},  // Alt+Shift+O, then 1
      {"\x1b[M !!x", {0x2D78}},  // an old-style mouse report is dropped whole
      {"\x1b]0;title\x07y", {0x1579}},
      {"\x1bP1$r\x1b\\z", {0x2C7A}},
      // The terminal's answers to the viewer's graphics queries, come late:
      // a kitty graphics answer (APC), the cell size and device attributes.
      {"\x1b_Gi=31;OK\x1b\\q", {0x1071}},
      {"\x1b_Gi=31;ENOTSUPPORTED:no graphics here, none at all\x1b\\q", {0x1071}},
      {"\x1b[6;20;10t\x1b[?62;4;22cw", {0x1177}},
      {"\x9b" "1!B" "a", {0x0231, 0x0221, 0x3042, 0x1E61}},  // 8-bit CSI dropped, the rest is text
      {"\x1b\x80[1!B", {}},  // a dropped byte cannot join ESC to what follows
      {"\xc3", {}},           // half a character
      // ESC P (Alt+P) and text, then Escape with nothing after it: once the
      // wait is over the text and the Escape key come out.
      {"\x1bPab\x1b", {0x1E61, 0x3062, 0x011B}},
      // Found by the key input fuzzer: the same with a string too long to be
      // typed, which is dropped. The ESC after it waited a second time and
      // joined the next key ("\e[B" became Alt+Down).
      {"\x1b\x1bPab\x14" + std::string(64, '\x95') + "b\x1b", {0x011B, 0x011B}},
  };
  for (const Row& row : rows) {
    std::unique_ptr<KeyDecoder> decoder = KeyDecoder::Create("xterm-256color");
    std::vector<uint16_t> keys;
    for (const TerminalEvent& event : DecodeAll(*decoder, row.bytes)) {
      keys.push_back(event.kind == TerminalEvent::Kind::Key ? event.key : 0xFFFF);
    }
    EXPECT_EQ(keys, row.keys) << Printable(row.bytes);
    keys.clear();
    for (const TerminalEvent& event : DecodeAll(*decoder, "\x1b[B")) keys.push_back(event.key);
    EXPECT_EQ(keys, std::vector<uint16_t>{keys::kDown}) << "after " << Printable(row.bytes);
  }
}

// A paste or a held key sends far more than libtermkey's buffer of 256 bytes in
// one read: every key arrives, in order, however much comes at once.
TEST(KeyDecoder, DeliversBurstsLongerThanLibtermkeysBuffer) {
  struct Row {
    const char* name;
    std::string bytes;
    std::vector<uint16_t> keys;
  };
  std::vector<Row> rows;
  {
    Row text{"64 KB of typed text", {}, {}};
    const std::string_view letters = "The quick brown fox jumps over the lazy dog 0123456789.";
    for (size_t i = 0; text.bytes.size() < 65536; ++i) {
      const char letter = letters[i % letters.size()];
      text.bytes.push_back(letter);
      text.keys.push_back(keys::Code(keys::kScanOf[static_cast<uint8_t>(letter)], static_cast<uint8_t>(letter)));
    }
    rows.push_back(std::move(text));
  }
  {
    Row arrows{"5,000 arrow keys and a letter", {}, {}};
    for (int i = 0; i < 5000; ++i) {
      arrows.bytes += i % 3 == 0 ? "\x1b[A" : "\x1bOB";
      arrows.keys.push_back(i % 3 == 0 ? keys::kUp : keys::kDown);
    }
    arrows.bytes += "q";
    arrows.keys.push_back(keys::Code(0x10, 'q'));
    rows.push_back(std::move(arrows));
  }
  for (const Row& row : rows) {
    std::unique_ptr<KeyDecoder> decoder = KeyDecoder::Create("xterm-256color");
    std::vector<uint16_t> keys;
    for (const TerminalEvent& event : DecodeAll(*decoder, row.bytes)) keys.push_back(event.key);
    ASSERT_EQ(keys.size(), row.keys.size()) << row.name;
    EXPECT_EQ(keys, row.keys) << row.name;
  }
}

// Sequences libtermkey 0.22 cannot take safely. The guard keeps each of them
// from libtermkey, and the decoder goes on with the next key.
TEST(KeyDecoder, KeepsUnsafeSequencesFromLibtermkey) {
  struct Row {
    const char* name;
    const char* bytes;
  };
  const Row rows[] = {
      // Its CSI parser writes a 17th parameter into a 16-entry array on the stack.
      {"17 parameters", "\x1b[1;;;;;;;;;;;;;;;;u"},
      {"18 parameters", "\x1b[1;;;;;;;;;;;;;;;;;u"},
      {"17 parameters, the last chosen by the sender", "\x1b[;;;;;;;;;;;;;;;;1234567u"},
      {"17 parameters after two ESCs", "\x1b\x1b[;;;;;;;;;;;;;;;;1A"},
      {"17 parameters of a mouse report", "\x1b[<0;1;1;;;;;;;;;;;;;;5M"},
      {"16 parameters", "\x1b[1;;;;;;;;;;;;;;;~"},
      // CSI u takes its first parameter as a character: empty is -1, which
      // indexes the control-key table backwards; missing is never set at all.
      {"CSI u without a key number", "\x1b[;6u"},
      {"CSI u without parameters", "\x1b[u"},
      // CSI 27 ; m ; c ~ (a modified key) takes its third parameter as a
      // character, and CSI ~ reads its first even when there is none.
      {"CSI 27 ~ without a character", "\x1b[27;5~"},
      {"CSI 27 ~ with an empty character", "\x1b[27;5;~"},
      {"CSI 27 ~ alone", "\x1b[027~"},
      {"CSI ~ without parameters", "\x1b[~"},
      {"CSI ~ without a key number", "\x1b[;5~"},
  };
  for (const Row& row : rows) {
    SequenceGuard guard;
    SequenceGuard::Output passed;
    guard.Feed(row.bytes, passed);
    guard.Flush(passed);
    EXPECT_TRUE(passed.empty()) << row.name << ": " << Printable(row.bytes) << " reached libtermkey";
    std::unique_ptr<KeyDecoder> decoder = KeyDecoder::Create("xterm-256color");
    std::vector<uint16_t> keys;
    for (const TerminalEvent& event : DecodeAll(*decoder, std::string(row.bytes) + "\x1b[B")) keys.push_back(event.key);
    EXPECT_EQ(keys, std::vector<uint16_t>{keys::kDown}) << row.name;
  }
}

// What terminals send keeps passing: the longest parameter lists and the
// modified-key forms next to the ones dropped above.
TEST(KeyDecoder, PassesTheSafeNeighboursOfUnsafeSequences) {
  const KeyRow rows[] = {
      {"\x1b[1;5;;;;;;;;;;;;;A", 0x8D00},  // 15 parameters: Ctrl+Up
      {"\x1b[97;3u", 0x1E00},              // CSI u: Alt+A
      {"\x1b[27;3;97~", 0x1E00},           // modifyOtherKeys: Alt+A
      {"\x1b[2;5~", 0x9200},               // Ctrl+Insert
  };
  std::unique_ptr<KeyDecoder> decoder = KeyDecoder::Create("xterm-256color");
  for (const KeyRow& row : rows) {
    const std::vector<TerminalEvent> events = DecodeAll(*decoder, row.bytes);
    ASSERT_EQ(events.size(), 1u) << Printable(row.bytes);
    EXPECT_EQ(events[0].key, row.code) << Printable(row.bytes) << std::hex << " gave 0x" << events[0].key;
  }
}

// Whatever arrives (line noise, pasted binary, cut-off sequences, sequences
// longer than the buffer), the decoder neither crashes nor stalls, and decodes
// the next real key correctly.
TEST(KeyDecoder, SurvivesAnyBytes) {
  std::unique_ptr<KeyDecoder> decoder = KeyDecoder::Create("xterm-256color");
  auto expectRecovers = [&decoder](const std::string& what) {
    const std::vector<TerminalEvent> events = DecodeAll(*decoder, "\x1b[B");
    ASSERT_FALSE(events.empty()) << what;
    EXPECT_EQ(events.back().key, 0x50E0) << what;
  };

  std::mt19937 random(42);
  using namespace std::string_literals;
  const std::string alphabet = "\x1b\x1b\x1b[[[O<;;0123456789~MmPA\xc3\xa9\xe2\x96\x91\x80\xff\xfe\x7f\x00\r\n"s;
  for (int round = 0; round < 200; ++round) {
    std::string noise;
    const int length = 1 + static_cast<int>(random() % 300);
    for (int i = 0; i < length; ++i) {
      noise.push_back(random() % 3 == 0 ? static_cast<char>(random()) : alphabet[random() % alphabet.size()]);
    }
    for (const TerminalEvent& event : DecodeAll(*decoder, noise)) {
      if (event.kind == TerminalEvent::Kind::Key) {
        EXPECT_NE(event.key, 0) << Printable(noise);
      } else if (event.kind == TerminalEvent::Kind::Mouse) {
        EXPECT_GE(event.mouse.column, 1) << Printable(noise);
      }
    }
    expectRecovers(Printable(noise));
  }

  for (const KeyRow& row : kCommonRows) {
    const std::string_view bytes(row.bytes);
    for (size_t cut = 1; cut < bytes.size(); ++cut) {
      DecodeAll(*decoder, bytes.substr(0, cut));
      expectRecovers("cut " + Printable(bytes.substr(0, cut)));
    }
  }

  DecodeAll(*decoder, "\x1b[" + std::string(5000, '1'));
  expectRecovers("a parameter longer than the buffer");
  DecodeAll(*decoder, "\x1b[<" + std::string(300, ';') + "M");
  expectRecovers("a mouse report without numbers");
}

}  // namespace
}  // namespace vx

namespace vx {
namespace {

// The answer to the question whether pointer positions come in pixels (DECRQM
// for mode 1016) is an event in its place, with the mode's state; other
// reports with the private marker, and look-alikes, are no event and no key.
TEST(KeyDecoder, TakesThePixelMouseAnswerInItsPlace) {
  std::unique_ptr<KeyDecoder> decoder = KeyDecoder::Create("xterm-256color");
  const std::vector<TerminalEvent> events = DecodeAll(
      *decoder, "a\x1b[?1016;1$yb\x1b[?1016;0$yc\x1b[?1006;1$yd\x1b[?1016;5$ye\x1b[?1016;1$$yf\x1b[?1016;2$y\x1b[<0;700;300M");
  std::string kinds;
  for (const TerminalEvent& event : events) {
    switch (event.kind) {
      case TerminalEvent::Kind::PixelMouseMode: kinds += "[" + std::to_string(event.modeAnswer) + "]"; break;
      case TerminalEvent::Kind::Mouse: kinds += "<" + std::to_string(event.mouse.column) + "," + std::to_string(event.mouse.row) + ">"; break;
      default: kinds += static_cast<char>(event.key & 0xFF);
    }
  }
  // A pixel report is a mouse report like any other: the session divides it.
  EXPECT_EQ(kinds, "a[1]b[0]cdef[2]<700,300>");
  EXPECT_EQ(DecodeByteByByte(*decoder, "\x1b[?1016;3$yx").size(), 2u);
}

}  // namespace
}  // namespace vx
