#pragma once

#include <filesystem>
#include <random>
#include <string>

#include "app/features.h"
#include "config/config_record.h"
#include "core/editor.h"
#include "platform/headless.h"

namespace vx {

// An editor on the headless platform with its features, canvas 80 or 160
// columns wide, every cell of its page a different shade in a different
// colour: the worst case for what reaches the terminal. `name` keeps the
// settings file of one benchmark apart from another's.
struct DenseEditor {
  std::filesystem::path folder = std::filesystem::temp_directory_path() / "vellumax-bench";
  HeadlessPlatform platform;
  Editor editor{platform.Services()};

  DenseEditor(const std::string& name, bool wide) {
    std::filesystem::create_directories(folder);
    editor.configFile.programPath = (folder / (name + (wide ? "-wide.cfg" : "-narrow.cfg"))).string();
    ConfigRecord record;
    ResetConfig(record);
    record.screenWidth = wide ? 1 : 0;
    ConfigFile file{editor.configFile.programPath};
    WriteConfig(record, file);
    InstallFeatures(editor);
    editor.state.xmsPresent = true;
    editor.state.startMemory = 64u << 20;
    SetUp(editor);
    std::mt19937 random(7);
    for (int line = 0; line <= editor.state.lastLine; ++line) {
      for (int column = 0; column < editor.state.canvasWidth; ++column) {
        CellAt(editor, column, line) =
            Cell{static_cast<uint8_t>(176 + random() % 40), static_cast<uint8_t>(random() & 0x7F)};
      }
    }
  }
};

}  // namespace vx
