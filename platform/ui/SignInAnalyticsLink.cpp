#include "platform/ui/SignInAnalyticsLink.h"

#include "platform/analytics/AnalyticEvents.h"

namespace kavo {

void SignInAnalyticsLink::RecordSignUpView() {
    events_.RecordSignUpView();
}
void SignInAnalyticsLink::RecordSignUpEnsureEmailView() {
    events_.RecordSignUpEnsureEmailView();
}
void SignInAnalyticsLink::RecordFirstSignUp() {
    events_.RecordFirstSignUp();
}
void SignInAnalyticsLink::RecordPolicyAgreement() {
    events_.RecordPolicyAgreement();
}

}  // namespace kavo
