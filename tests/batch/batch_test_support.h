#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "batch/batch.h"
#include "png_pictures.h"
#include "test_support.h"

namespace vx::testing {

// What one command did: its exit code and what it said on stderr.
struct CommandResult {
  int exitCode = -1;
  std::string errors;
};

// Runs `vellumax ARGUMENTS...` as the command line does once it has seen a
// batch command.
inline CommandResult RunCommand(const std::vector<std::string>& arguments) {
  std::vector<const char*> pointers;
  for (const std::string& argument : arguments) pointers.push_back(argument.c_str());
  ::testing::internal::CaptureStderr();
  CommandResult result;
  result.exitCode = batch::RunBatchCommand(pointers);
  result.errors = ::testing::internal::GetCapturedStderr();
  return result;
}

inline void WriteWholeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

inline std::filesystem::path SourceDirectory() {
  const char* source = std::getenv("VX_SOURCE_DIR");
  return source != nullptr ? source : ".";
}

// A file of the shared corpus; empty when there is no corpus beside the source.
inline std::filesystem::path CorpusFile(const std::string& path) {
  const std::filesystem::path file = SourceDirectory() / ".." / "shared" / "corpus" / path;
  return std::filesystem::exists(file) ? file : std::filesystem::path();
}

inline std::filesystem::path Fixture(const std::string& name) {
  return SourceDirectory() / "tests" / "formats" / "fixtures" / name;
}

}  // namespace vx::testing
