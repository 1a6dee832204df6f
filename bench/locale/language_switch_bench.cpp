// A language switch with 2,000 enabled Localize components and 5,000-key language files, next
// to the baseline of parsing the same file into a map and writing the same 2,000 texts by hand.
// The real switch also stores the choice in the player settings file (one atomic write); the
// baseline does not.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/bytes.h"
#include "core/settings.h"
#include "locale/localization.h"
#include "locale/localize.h"
#include "package/package_builder.h"
#include "package/package_loader.h"
#include "platform/engine/app.h"
#include "platform/engine/paths.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/ui/graphic.h"

namespace {

// Builds a small bundle with an English and a German text file, creates labels bound to its keys,
// and times switching between the two languages. The baseline parses the English file and assigns
// the same labels itself. Both benchmarks get their files and labels from a Scene, which sets up
// process-wide state (settings, package root, app objects) and resets the app, localization and
// loader when it ends. Only one Scene may therefore exist at a time.
constexpr int kKeys = 5000;
constexpr int kComponents = 2000;

std::string LanguageFile(const std::string& word) {
  nlohmann::json texts = nlohmann::json::object();
  for (int i = 0; i < kKeys; ++i) texts["key_" + std::to_string(i)] = word + " number {0} of the list";
  return texts.dump();
}

class Scene {
 public:
  Scene() {
    ::unsetenv("RAVELMOOR_HASH_SALT");
    core::Settings::Global().Set("hash_salt", "BenchSaltLanguage001");
    // The process id keeps the folders of two runs at the same time apart.
    dir_ = std::filesystem::temp_directory_path() / ("rm-bench-locale-" + std::to_string(::getpid()));
    english_ = LanguageFile("Text");
    Halvern::PackageSources sources;
    sources.AddBytes("Locales/en.json", core::ToBytes(english_));
    sources.AddBytes("Locales/de.json", core::ToBytes(LanguageFile("Satz")));
    Halvern::PackageBuilder::Build(sources, dir_ / "bundle", {"1.0.0", "1.0.0", ""});
    Halvern::PackageLoader::SetPackageRoot((dir_ / "bundle" / "Packages").string());
    engine::Paths::SetPersistentFolder((dir_ / "persistent").string());
    for (int i = 0; i < kComponents; ++i) {
      engine::SceneObject* object = engine::SceneObject::Create("Text");
      labels_.push_back(object->AddComponent<engine::Text>());
      auto* localize = object->AddComponent<Halvern::Localize>();
      // Uses every second key: component 1999 asks for key_3998, which is still inside the 5,000
      // keys.
      localize->Format("key_" + std::to_string(i * 2), std::vector<std::string>{std::to_string(i)});
    }
  }
  // The benchmark library may call a benchmark function several times while it settles the
  // iteration count, so each Scene has to leave the static state ready for the next one. The error
  // code overload keeps a failed removal from throwing out of the destructor.
  ~Scene() {
    engine::App::Reset();
    Halvern::Localization::Reset();
    Halvern::PackageLoader::Reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  const std::string& English() const { return english_; }
  const std::vector<engine::Text*>& Labels() const { return labels_; }

 private:
  std::filesystem::path dir_;
  std::string english_;
  std::vector<engine::Text*> labels_;
};

void BM_LanguageSwitch(benchmark::State& state) {
  Scene scene;
  Halvern::Localization::SetLanguage(10);
  Halvern::PackageLoader::ReadAllText("Locales/de.json");  // both packages open before timing
  bool german = false;
  for (auto _ : state) {
    // The language was set to 10 above, so the first pass goes to 15 and each later one changes it
    // again; no pass sets the language already in use.
    german = !german;
    Halvern::Localization::SetLanguage(german ? 15 : 10);
  }
  benchmark::DoNotOptimize(scene.Labels().front()->text);
}
BENCHMARK(BM_LanguageSwitch)->Unit(benchmark::kMillisecond);

void BM_BaselineParseAndAssign(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) {
    const std::string text = *Halvern::PackageLoader::ReadAllText("Locales/en.json");
    const nlohmann::json document = nlohmann::json::parse(text);
    std::unordered_map<std::string, std::string> texts;
    for (const auto& [key, value] : document.items()) texts.emplace(key, value.get<std::string>());
    for (int i = 0; i < kComponents; ++i) {
      // Assigns the raw text with its {0} left in place, so argument formatting is not part of the
      // baseline.
      scene.Labels()[static_cast<std::size_t>(i)]->text = texts.at("key_" + std::to_string(i * 2));
    }
  }
}
BENCHMARK(BM_BaselineParseAndAssign)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
