/*
 * Finds, reads and converts a legal document for the reader panel. Load asks RelativePath for the
 * file, falls back to English if that gives nothing readable, then passes the HTML and the product
 * name to the converter.
 */
#include "platform/ui/TermsDocuments.h"

#include <array>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "platform/ui/ConvertHTMLToString.h"

namespace kavo {
namespace {

constexpr std::array<std::string_view, 12> kLanguages{
    "zh-CN", "zh-TW", "en", "fr", "de-DE", "it-IT", "ja", "ko", "pt", "ru", "es", "th"};

// Reads the bytes unchanged, line ends included. If the file cannot be opened, `out` keeps its old
// content.
bool ReadAll(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream text;
    text << in.rdbuf();
    out = text.str();
    return true;
}

}  // namespace

std::string TermsDocuments::RelativePath(std::string_view language, TermTypes type) {
    // The match is exact: "de-DE" with TermsOfUse gives "documents/de-DE/terms.html", while "de"
    // gives an empty path.
    bool known = false;
    for (std::string_view code : kLanguages)
        known = known || code == language;
    if (!known)
        return {};
    return "documents/" + std::string(language) +
           (type == TermTypes::TermsOfUse ? "/terms.html" : "/privacy.html");
}

PanelTerms::Document TermsDocuments::Load(const std::string& assetFolder, std::string_view language,
                                          TermTypes type) {
    if (assetFolder.empty())
        return {};  // a build without assets (tests of the panels' wiring)
    std::string relative = RelativePath(language, type);
    std::string html;
    // The empty path is tested first, so an unknown code never reaches the file system. Both
    // failures take the same English fallback.
    if (relative.empty() || !ReadAll(assetFolder + "/" + relative, html)) {
        relative = RelativePath("en", type);
        if (!ReadAll(assetFolder + "/" + relative, html)) {
            engine::Log::Error("The terms document " + relative + " cannot be read");
            return {};
        }
    }
    std::string productName;
    // A missing product file is no error: the name stays empty and the conversion still runs.
    if (ReadAll(assetFolder + "/documents/product.txt", productName)) {
        // Strips the line ends a text editor leaves, in either style, so that they do not end up
        // in the title.
        while (!productName.empty() && (productName.back() == '\n' || productName.back() == '\r'))
            productName.pop_back();
    }
    auto converted = ConvertHTMLToString::Convert(html, productName);
    if (!converted) {
        engine::Log::Error("The terms document " + relative +
                           " cannot be shown: " + converted.Error());
        return {};
    }
    return {converted.Value().header(), converted.Value().body()};
}

}  // namespace kavo
