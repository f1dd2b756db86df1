#pragma once

#include <cstdlib>
#include <filesystem>

// The shared art corpus beside the source (its MANIFEST.tsv lists the files),
// or an empty path when there is none.
inline std::filesystem::path Corpus() {
  namespace fs = std::filesystem;
  const char* source = std::getenv("VX_SOURCE_DIR");
  for (const fs::path& candidate : {fs::path(source != nullptr ? source : "") / ".." / "shared" / "corpus",
                                    fs::path("../shared/corpus"), fs::path("../../shared/corpus")}) {
    if (fs::exists(candidate / "MANIFEST.tsv")) return candidate;
  }
  return {};
}
