#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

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

// One ANSI picture of the corpus: its path in the manifest and its bytes.
struct CorpusFile {
  std::string name;
  std::vector<uint8_t> bytes;
};

// Every file the manifest gives `type` (its sixth column: "ansi", "avatar",
// ...), and whose path holds `pathPart` when one is given, in its order; none
// without a corpus.
inline std::vector<CorpusFile> CorpusFilesOf(std::string_view type, std::string_view pathPart = {}) {
  std::vector<CorpusFile> files;
  const std::filesystem::path corpus = Corpus();
  if (corpus.empty()) return files;
  std::ifstream manifest(corpus / "MANIFEST.tsv");
  std::string line;
  std::getline(manifest, line);  // the header
  while (std::getline(manifest, line)) {
    std::vector<std::string> fields;
    std::stringstream row(line);
    for (std::string field; std::getline(row, field, '\t');) fields.push_back(field);
    if (fields.size() < 6 || fields[5] != type) continue;
    if (!pathPart.empty() && fields[3].find(pathPart) == std::string::npos) continue;
    std::ifstream in(corpus / fields[3], std::ios::binary);
    files.push_back({fields[3], std::vector<uint8_t>{std::istreambuf_iterator<char>(in), {}}});
  }
  return files;
}

// Every picture the manifest lists as ANSI.
inline std::vector<CorpusFile> CorpusAnsiFiles() { return CorpusFilesOf("ansi"); }
