/*
 * Stands in for the game's language tables in tests. Texts come from a map filled through Set, and
 * a term without one comes back in angle brackets, so a forgotten term is easy to spot in a
 * failure.
 */
#pragma once

#include <map>
#include <string>

#include "engine/core/TermSource.h"

namespace kavo::testing {

// Terms shown as "<term>" unless given a text, in a language the test chooses.
class FakeTermSource final : public engine::ITermSource {
  public:
    explicit FakeTermSource(std::string code = "en") : code_(std::move(code)) {}

    std::string TermText(std::string_view term) const override {
        auto it = texts_.find(std::string(term));
        return it != texts_.end() ? it->second : "<" + std::string(term) + ">";
    }
    const std::string& LanguageCode() const override { return code_; }
    engine::Event<>& LanguageChanged() override { return changed_; }

    void Set(std::string term, std::string text) { texts_[std::move(term)] = std::move(text); }
    // Changes the code only: changed_ is not raised and the stored texts stay.
    void SetLanguage(std::string code) { code_ = std::move(code); }

  private:
    std::string code_;
    std::map<std::string, std::string> texts_;
    engine::Event<> changed_;
};

}  // namespace kavo::testing
