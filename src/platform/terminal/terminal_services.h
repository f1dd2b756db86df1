#pragma once

#include "platform/services.h"
#include "platform/terminal/terminal_session.h"

namespace vx {

// The PC services over one terminal session. Each is a thin view; the session
// holds the state they share (the screen presented when waiting, keys, mouse).

class TerminalKeyboard final : public Keyboard {
 public:
  explicit TerminalKeyboard(TerminalSession& session) : session_(session) {}
  InputEvent WaitForInput(int milliseconds) override;
  uint16_t ReadKey() override;
  bool KeyPressed() override;
  void FlushKeys() override { session_.FlushKeys(); }
  bool ScrollLock() const override { return session_.ScrollLock(); }

 private:
  void PresentBeforeWaiting();

  TerminalSession& session_;
};

class TerminalSpeaker final : public Speaker {
 public:
  explicit TerminalSpeaker(TerminalSession& session) : session_(session) {}
  // The terminal has one sound, whatever the frequency and length.
  void Tone(int, int) override { session_.Bell(); }

 private:
  TerminalSession& session_;
};

class TerminalClock final : public Clock {
 public:
  explicit TerminalClock(TerminalSession& session) : session_(session) {}
  uint64_t Milliseconds() override { return session_.Milliseconds(); }
  void Wait(int milliseconds) override;

 private:
  TerminalSession& session_;
};

class TerminalMouse final : public Mouse {
 public:
  explicit TerminalMouse(TerminalSession& session) : session_(session) {}
  // Mouse reports are switched on with the editor screen; an interactive
  // terminal is taken to have a mouse.
  bool Reset() override { return true; }
  MouseReading State() override;
  void SetPosition(int column, int row) override { session_.SetVirtualPointer(column, row); }
  void SetVerticalRange(int lowPixel, int highPixel) override;
  void WaitRelease() override;

 private:
  TerminalSession& session_;
};

class TerminalGraphics final : public GraphicsPort {
 public:
  explicit TerminalGraphics(TerminalSession& session) : session_(session) {}
  void Show(const GraphicsFrame& frame, std::string_view caption) override { session_.ShowGraphics(frame, caption); }
  void Close() override { session_.CloseGraphics(); }
  Size DisplaySize() override { return session_.DisplaySize(); }
  void ShowCells(std::span<const Cell> cells, int columns, std::string_view caption) override {
    session_.ShowCells(cells, columns, caption);
  }

 private:
  TerminalSession& session_;
};

class TerminalHost final : public Host {
 public:
  explicit TerminalHost(TerminalSession& session) : session_(session) {}
  void ConsoleWrite(std::string_view text) override { session_.ConsoleWrite(text); }
  void ConsoleWaitForKey() override { session_.ConsoleWaitForKey(); }
  void EnterEditorScreen() override { session_.EnterEditorScreen(); }
  void LeaveEditorScreen() override { session_.LeaveEditorScreen(); }
  void ConsoleWriteScreen(const TextScreen& screen, int rows) override { session_.ConsoleWriteScreen(screen, rows); }
  uint64_t FreeMemory() override;
  // $SHELL, or /bin/sh when it is not set.
  std::string RunShell() override;
  void CopyToClipboard(std::string_view text) override { session_.CopyToClipboard(text); }

 private:
  TerminalSession& session_;
};

}  // namespace vx
