/*
 * Splits each transfer in two: a shadow that gets the outcome, from curl or the script, and the
 * caller's own, which stays unfinished until Poll copies the outcome over. Poll does so for
 * entries that a successful Settle has released, so a frame calls Settle first and Poll after it.
 */
#include "SteppedTransport.h"

#include <algorithm>
#include <thread>

namespace kavo::testing {

void SteppedTransport::Start(const std::shared_ptr<engine::HttpTransfer>& transfer) {
    Entry entry;
    entry.real = transfer;
    entry.shadow = std::make_shared<engine::HttpTransfer>();
    entry.shadow->request = transfer->request;
    entry.shadow->limits = transfer->limits;
    std::optional<engine::HttpResult> scripted;
    // A scripted answer finishes the shadow at once but is still held back until Settle and Poll,
    // like one from the network.
    if (script_)
        scripted = script_(transfer->request);
    if (scripted) {
        entry.shadow->result = std::move(*scripted);
        entry.shadow->finished = true;
    } else {
        curl_.Start(entry.shadow);
    }
    entries_.push_back(std::move(entry));
}

void SteppedTransport::Cancel(engine::HttpTransfer& transfer) {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [&](const Entry& e) { return e.real.get() == &transfer; });
    if (it == entries_.end())
        return;
    // A finished shadow has nothing left to cancel, and a scripted one was not handed to curl in
    // the first place.
    if (!it->shadow->finished)
        curl_.Cancel(*it->shadow);
    entries_.erase(it);
}

void SteppedTransport::Poll() {
    curl_.Poll();
    // The predicate also delivers: it moves the result over and records it as it drops the entry.
    // Entries started after the last Settle are not released and stay.
    std::erase_if(entries_, [this](Entry& e) {
        if (!e.released || !e.shadow->finished)
            return false;
        e.real->result = std::move(e.shadow->result);
        e.real->finished = true;
        finished_.push_back({e.real->request.url, e.real->result.status});
        return true;
    });
}

bool SteppedTransport::Settle(std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    for (;;) {
        curl_.Poll();
        // With no entries this is true at once, so an idle frame does not wait.
        const bool all = std::all_of(entries_.begin(), entries_.end(),
                                     [](const Entry& e) { return e.shadow->finished; });
        if (all) {
            for (Entry& e : entries_)
                e.released = true;
            return true;
        }
        // On a timeout no entry is released, not even one whose outcome is in.
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

size_t SteppedTransport::CountFinished(const std::string& part, long status) const {
    return static_cast<size_t>(
        std::count_if(finished_.begin(), finished_.end(), [&](const Done& d) {
            return d.url.find(part) != std::string::npos && d.status == status;
        }));
}

}  // namespace kavo::testing
