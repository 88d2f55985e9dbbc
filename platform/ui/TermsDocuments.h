#pragma once

#include <string>
#include <string_view>

#include "platform/ui/PanelTerms.h"

namespace kavo {

// Reads the terms of use and the privacy policy of a language from the asset folder
// (documents/<code>/terms.html and privacy.html) and converts them for the reader. The
// product name that the documents' titles begin with is a setting of its own
// (documents/product.txt), so a rename changes no code.
class TermsDocuments {
  public:
    // The document in `language`; English when the language has none or the code is not one
    // of the app's languages (a code never becomes a path unchecked). A document that cannot
    // be read or converted is logged and comes back empty.
    static PanelTerms::Document Load(const std::string& assetFolder, std::string_view language,
                                     TermTypes type);
    // The file of a document, relative to the asset folder; empty for an unknown code.
    static std::string RelativePath(std::string_view language, TermTypes type);
};

}  // namespace kavo
