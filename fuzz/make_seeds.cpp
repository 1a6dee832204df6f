// ravelmoor-fuzz-seeds OUT BUNDLE CONFIG_BIN CONTENT: writes seed inputs for the fuzz targets
// from the demo content into OUT/<target>/: the table file (whole, and its body for the
// targets that put their own header in front), the manifest, every package decrypted, the
// bundle settings, the JSON files of the content, and the number texts of the tables.
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "core/files.h"
#include "core/settings.h"
#include "package/package_file.h"

namespace fs = std::filesystem;

namespace {

void Write(const fs::path& folder, const std::string& name, std::string_view bytes) {
  fs::create_directories(folder);
  core::WriteFileAtomic(folder / name, bytes);
}

// Header strings and the version before the body: magic, version, build identifier, digest.
std::size_t TableHeaderSize(const core::Bytes& file) {
  std::size_t at = 0;
  const auto skipString = [&] {
    std::uint32_t length = 0;
    for (int i = 0; i < 4; ++i) length |= static_cast<std::uint32_t>(file.at(at + static_cast<std::size_t>(i))) << (8 * i);
    at += 4 + length;
  };
  skipString();
  at += 4;
  skipString();
  skipString();
  return at;
}

void CollectTexts(const nlohmann::json& value, std::set<std::string>& texts) {
  if (value.is_string()) {
    texts.insert(value.get<std::string>());
  } else if (value.is_number()) {
    texts.insert(value.dump());
  } else if (value.is_structured()) {
    for (const auto& item : value) CollectTexts(item, texts);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: ravelmoor-fuzz-seeds OUT BUNDLE CONFIG_BIN CONTENT\n");
    return 2;
  }
  const fs::path out = argv[1], bundle = argv[2], configBin = argv[3], content = argv[4];
  try {
    const core::Bytes table = core::ReadFileBytes(configBin);
    const std::string tableText(table.begin(), table.end());
    Write(out / "table_header", "demo", tableText);
    Write(out / "table_body", "demo", tableText.substr(TableHeaderSize(table)));
    Write(out / "config_load", "demo", tableText.substr(TableHeaderSize(table)));

    Write(out / "manifest", "demo", core::ReadFileText(bundle / "Packages.manifest"));
    Write(out / "bundle_settings", "demo", core::ReadFileText(bundle / "settings.json"));
    core::Settings::Global().Load(bundle / "settings.json");
    for (const auto& entry : fs::directory_iterator(bundle / "Packages")) {
      const std::string name = entry.path().filename().string();
      const core::Bytes archive = Halvern::PackageFile::Decrypt(name, core::ReadFileBytes(entry.path()));
      Write(out / "package_archive", name, std::string(archive.begin(), archive.end()));
    }

    std::set<std::string> texts;
    for (const auto& entry : fs::recursive_directory_iterator(content)) {
      if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
      const std::string text = core::ReadFileText(entry.path());
      Write(out / "lua_json", entry.path().filename().string(), text);
      if (entry.path().parent_path().filename() == "tables") Write(out / "table_json", entry.path().filename().string(), text);
      if (entry.path().parent_path().filename() == "tables") CollectTexts(nlohmann::json::parse(text), texts);
    }
    std::size_t n = 0;
    for (const auto& text : texts) Write(out / "number_text", std::to_string(n++), text);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "ravelmoor-fuzz-seeds: %s\n", error.what());
    return 1;
  }
  return 0;
}
