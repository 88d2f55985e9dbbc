#pragma once

namespace kavo {

// Hears the outcome of every token credit, for the anti-cheat measures.
class ICheatDetector {
  public:
    virtual ~ICheatDetector() = default;

    virtual void OnCreditResult(bool succeeded) = 0;
};

}  // namespace kavo
