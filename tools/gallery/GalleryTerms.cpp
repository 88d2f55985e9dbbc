/*
 * Supplies the gallery's texts from two layers: a small table per language, filled in the
 * constructor, and the game's own tables, loaded from the asset folder. TermText asks the first
 * layer before the second. SetLanguage switches the language and then tells the listeners, and
 * Next calls it with the code that follows in LanguageSamples.
 */
#include "tools/gallery/GalleryTerms.h"

#include <filesystem>

namespace gallery {

using namespace engine;  // the gallery shows the engine's widgets

const std::array<LanguageSample, 12>& LanguageSamples() {
    static const std::array<LanguageSample, 12> samples = {{
        {"zh-CN", "简体中文", "每答对一题，时钟就会增加时间。"},
        {"zh-TW", "繁體中文", "每答對一題，時鐘就會增加時間。"},
        {"en", "English", "Every right answer adds time to the clock."},
        {"fr", "Français", "Chaque bonne réponse ajoute du temps à l’horloge."},
        {"de-DE", "Deutsch", "Jede richtige Antwort bringt mehr Zeit auf die Uhr."},
        {"it-IT", "Italiano", "Ogni risposta giusta aggiunge tempo all’orologio."},
        {"ja", "日本語", "正解するたびに時計の時間が増えます。"},
        {"ko", "한국어", "정답을 맞힐 때마다 시계에 시간이 추가됩니다."},
        {"pt", "Português", "Cada resposta certa acrescenta tempo ao relógio."},
        {"ru", "Русский", "Каждый верный ответ добавляет время на часах."},
        {"es", "Español", "Cada respuesta correcta añade tiempo al reloj."},
        {"th", "ไทย", "ทุกคำตอบที่ถูกต้องจะเพิ่มเวลาให้กับนาฬิกา"},
    }};
    return samples;
}

GalleryTerms::GalleryTerms(std::string language)
    : language_(std::move(language)),
      shipped_(Localisation::LoadFolder(std::filesystem::path(NUMBRAWL_ASSET_DIR) / "i18n")) {
    if (Localisation::IsKnownLanguage(language_))
        shipped_.SetLanguage(language_);
    for (const LanguageSample& s : LanguageSamples()) {
        tables_[s.code]["sample_sentence"] = s.sentence;
        tables_[s.code]["language_name"] = s.nativeName;
    }
    tables_["en"]["gallery_title"] = "Numbrawl UI";
    tables_["en"]["play_btn"] = "PLAY";
    tables_["fr"]["play_btn"] = "JOUER";
    tables_["de-DE"]["play_btn"] = "SPIELEN";
    tables_["es"]["play_btn"] = "JUGAR";
    tables_["it-IT"]["play_btn"] = "GIOCA";
    tables_["pt"]["play_btn"] = "JOGAR";
    tables_["ru"]["play_btn"] = "ИГРАТЬ";
    tables_["ja"]["play_btn"] = "プレイ";
    tables_["ko"]["play_btn"] = "플레이";
    tables_["zh-CN"]["play_btn"] = "开始";
    tables_["zh-TW"]["play_btn"] = "開始";
    tables_["th"]["play_btn"] = "เล่น";
}

// The gallery's English text wins over the game's tables, even if those have the term in the
// current language. With fr, gallery_title misses in the first pass and is found under en in the
// second.
std::string GalleryTerms::TermText(std::string_view term) const {
    for (const std::string& lang : {language_, std::string("en")}) {
        auto t = tables_.find(lang);
        if (t == tables_.end())
            continue;
        auto it = t->second.find(std::string(term));
        if (it != t->second.end())
            return it->second;
    }
    return shipped_.TermText(term);
}

void GalleryTerms::SetLanguage(std::string code) {
    if (code == language_)
        return;
    language_ = std::move(code);
    if (Localisation::IsKnownLanguage(language_))
        shipped_.SetLanguage(language_);
    // Raised last, so a listener that reads its terms again gets the new language. Setting the
    // current code again returns early and raises nothing.
    changed_.Invoke();
}

void GalleryTerms::Next() {
    const auto& all = LanguageSamples();
    size_t i = 0;
    while (i < all.size() && language_ != all[i].code)
        ++i;
    // The remainder wraps the end to the start: th is at 11, and 12 % 12 gives 0, zh-CN.
    SetLanguage(all[(i + 1) % all.size()].code);
}

}  // namespace gallery
