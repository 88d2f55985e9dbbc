#pragma once

#include "platform/facade/TermTypes.h"

namespace kavo {

// The terms reader as the panel manager drives it when the acceptance panel's links ask
// for one document.
class ITermsReader {
  public:
    virtual ~ITermsReader() = default;
    virtual void SelectTerm(TermTypes termType) = 0;
};

}  // namespace kavo
