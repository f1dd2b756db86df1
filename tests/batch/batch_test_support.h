#pragma once

#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "batch/batch.h"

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

inline std::string ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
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

// A PNG file's pixels as red, green, blue bytes; width 0 when it cannot be read.
struct RgbPixels {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;
};

inline RgbPixels ReadPng(const std::filesystem::path& path) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  RgbPixels pixels;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return pixels;
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) == 0) {
    png_image_free(&image);
    return pixels;
  }
  return {static_cast<int>(image.width), static_cast<int>(image.height), std::move(rgb)};
}

// Empty when the two match pixel for pixel, else the first difference.
inline std::string PixelDifference(const RgbPixels& expected, const RgbPixels& actual) {
  if (expected.width != actual.width || expected.height != actual.height) {
    return "size " + std::to_string(actual.width) + "x" + std::to_string(actual.height) + " instead of " +
           std::to_string(expected.width) + "x" + std::to_string(expected.height);
  }
  for (size_t at = 0; at < expected.rgb.size(); ++at) {
    if (expected.rgb[at] != actual.rgb[at]) {
      const size_t pixel = at / 3;
      return "pixel " + std::to_string(pixel % static_cast<size_t>(expected.width)) + "," +
             std::to_string(pixel / static_cast<size_t>(expected.width)) + " differs";
    }
  }
  return {};
}

}  // namespace vx::testing
