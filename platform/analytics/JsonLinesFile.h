#pragma once

#include <string>
#include <string_view>

#include "engine/services/DataFolder.h"

namespace kavo {

// A file of JSON lines in the data folder, written one whole line at a time and flushed, so a
// crash loses at most the line being written. A write that fails is logged once and the line
// is dropped: analytics never stop the app. Main thread only.
class JsonLinesFile {
  public:
    // `folder` must outlive the file; `relativePath` is checked by the folder.
    JsonLinesFile(const engine::DataFolder& folder, std::string relativePath);

    // Appends `jsonLine` (one JSON value without a line break) and a line break.
    bool Append(std::string_view jsonLine);
    const std::string& RelativePath() const { return _relativePath; }

  private:
    const engine::DataFolder* _folder;
    std::string _relativePath;
    bool _reportedFailure = false;
};

}  // namespace kavo
