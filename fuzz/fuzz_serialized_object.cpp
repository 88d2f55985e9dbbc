// Values saved with SaveSerializeObject, read back from whatever the store holds.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "engine/services/Encryption.h"
#include "engine/services/MemoryPrefs.h"

namespace {

// Takes arbitrary bytes as a stored object, loads them into a Record and, if the entry survives
// the load, saves that record under a second key and loads it again. A difference in a compared
// field aborts, which the fuzzer reports as a crash.
struct Record {
    int32_t level = 0;
    std::vector<std::string> names;
    std::map<std::string, int64_t> counts;
    bool flag = false;
    double value = 0.0;

    template <class Archive>
    void Serialize(Archive& archive) {
        archive(level, names, counts, flag, value);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::MemoryPrefs prefs;
    prefs.SetString("obj", std::string(reinterpret_cast<const char*>(data), size));
    Record record = engine::Encryption::LoadSerializeObject<Record>(prefs, "obj");
    // Either it read, and stays, or it was deleted.
    if (prefs.HasKey("obj") && size > 0) {
        engine::Encryption::SaveSerializeObject(prefs, record, "obj2");
        Record again = engine::Encryption::LoadSerializeObject<Record>(prefs, "obj2");
        // The double is left out of the comparison: a NaN is unequal to itself, so it would abort
        // even after a perfect round trip.
        if (again.level != record.level || again.names != record.names ||
            again.counts != record.counts || again.flag != record.flag) {
            std::abort();
        }
    }
    return 0;
}
