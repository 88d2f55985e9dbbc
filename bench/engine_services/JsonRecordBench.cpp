/*
 * Measures turning a user record into JSON and back. Each record type lists its keys and member
 * pointers in JsonFields, which is what the reader and writer work from. MakeUser builds one fixed
 * record: the parse benchmark writes it to text once and then reads that text repeatedly, while
 * the write benchmark serialises it on every pass.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/services/JsonRecordReader.h"
#include "engine/services/JsonRecordWriter.h"

namespace engine {
namespace {

struct StreakRecord {
    std::string product_name;
    std::string icon_url;
    int32_t streak_length = 0;
    bool next_reward_available = false;
    bool user_has_pending_reward = false;
    int32_t user_pending_reward_amount = 0;
    std::vector<int32_t> next_available_streak_rewards;

    // Pairs each JSON key with the member that holds its value. A member added to the struct takes
    // no part in reading or writing until it is listed here.
    static constexpr auto JsonFields() {
        using S = StreakRecord;
        return std::tuple{
            JsonField("product_name", &S::product_name),
            JsonField("icon_url", &S::icon_url),
            JsonField("streak_length", &S::streak_length),
            JsonField("next_reward_available", &S::next_reward_available),
            JsonField("user_has_pending_reward", &S::user_has_pending_reward),
            JsonField("user_pending_reward_amount", &S::user_pending_reward_amount),
            JsonField("next_available_streak_rewards", &S::next_available_streak_rewards)};
    }
};

// A user record as the back end sends it, with the user's streaks: about 2 KB of JSON.
struct UserRecord {
    int32_t user_id = 0;
    std::string email;
    std::string iota_address;
    double cash_balance = 0;
    int64_t iota_balance = 0;
    std::string cash_email;
    std::string ref_code;
    int32_t ref_used = 0;
    int32_t ref_status = 0;
    int32_t default_currency = 0;
    int64_t current_credit = 0;
    int32_t policy_version_accepted = 0;
    DateTime created;
    std::vector<StreakRecord> streaks;

    // The streaks entry is a vector of records, so its elements are handled through StreakRecord's
    // own field list.
    static constexpr auto JsonFields() {
        using U = UserRecord;
        return std::tuple{JsonField("user_id", &U::user_id),
                          JsonField("email", &U::email),
                          JsonField("iota_address", &U::iota_address),
                          JsonField("cash_balance", &U::cash_balance),
                          JsonField("iota_balance", &U::iota_balance),
                          JsonField("cash_email", &U::cash_email),
                          JsonField("ref_code", &U::ref_code),
                          JsonField("ref_used", &U::ref_used),
                          JsonField("ref_status", &U::ref_status),
                          JsonField("default_currency", &U::default_currency),
                          JsonField("current_credit", &U::current_credit),
                          JsonField("policy_version_accepted", &U::policy_version_accepted),
                          JsonField("created", &U::created),
                          JsonField("streaks", &U::streaks)};
    }
};

// Uses constants throughout, so both benchmarks work on the same content and runs can be compared.
UserRecord MakeUser() {
    UserRecord u;
    u.user_id = 48213;
    u.email = "player.one@example.com";
    // Ninety characters make this the longest string in the record.
    u.iota_address = std::string(90, 'Q');
    u.cash_balance = 12.75;
    u.iota_balance = 1500000;
    u.cash_email = "payouts.player.one@example.com";
    u.ref_code = "ab12cd34";
    u.ref_used = 1;
    u.ref_status = 2;
    u.default_currency = 1;
    u.current_credit = 987654;
    u.policy_version_accepted = 1;
    u.created = DateTime::FromParts(2024, 7, 4, 15, 5, 9, 0);
    // Seven streaks supply the repeated, nested part of the record. The last one, i = 6, has
    // length 9, a reward available and a pending amount of 25 x 6 = 150; user_has_pending_reward
    // keeps its default of false in all of them.
    for (int i = 0; i < 7; ++i) {
        StreakRecord s;
        s.product_name = "numbrawl_game_" + std::to_string(i);
        s.icon_url =
            "https://cdn.example.com/images/icons/numbrawl_game_" + std::to_string(i) + ".jpg";
        s.streak_length = i + 3;
        s.next_reward_available = i % 2 == 0;
        s.user_pending_reward_amount = 25 * i;
        s.next_available_streak_rewards = {10, 20, 30, 40, 50};
        u.streaks.push_back(s);
    }
    return u;
}

void BM_JsonParseUserRecord2KB(benchmark::State& state) {
    // The text comes from the writer, so a change to either field list also changes what is parsed
    // here.
    const std::string json = JsonRecordWriter::Write(MakeUser());
    for (auto _ : state) {
        // A new record on each pass means the strings and the streak vector start empty, so the
        // cost of filling them from nothing is part of the time.
        UserRecord user;
        Status status = JsonRecordReader::Read(json, user);
        benchmark::DoNotOptimize(status);
        benchmark::DoNotOptimize(user);
    }
    // Bytes per pass times passes lets the library report throughput: 1,000 passes over 2,000
    // bytes would count as 2,000,000.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * json.size()));
    // The benchmark's name gives a rounded size, and the label shows the actual one.
    state.SetLabel(std::to_string(json.size()) + " bytes");
}
BENCHMARK(BM_JsonParseUserRecord2KB);

void BM_JsonWriteUserRecord2KB(benchmark::State& state) {
    // Built once outside the loop, so only serialising is timed, including the creation of a new
    // string on each pass.
    const UserRecord user = MakeUser();
    for (auto _ : state) {
        std::string json = JsonRecordWriter::Write(user);
        benchmark::DoNotOptimize(json);
    }
}
BENCHMARK(BM_JsonWriteUserRecord2KB);

}  // namespace
}  // namespace engine
