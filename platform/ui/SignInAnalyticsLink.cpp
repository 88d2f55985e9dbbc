/*
 * Forwards each sign-in event to the one matching call of the borrowed analytics object. It keeps
 * no state, so a repeated call is passed on again.
 */
#include "platform/ui/SignInAnalyticsLink.h"

#include "platform/analytics/AnalyticEvents.h"

namespace kavo {

void SignInAnalyticsLink::RecordSignUpView() {
    _events.RecordSignUpView();
}
void SignInAnalyticsLink::RecordSignUpEnsureEmailView() {
    _events.RecordSignUpEnsureEmailView();
}
void SignInAnalyticsLink::RecordFirstSignUp() {
    _events.RecordFirstSignUp();
}
void SignInAnalyticsLink::RecordPolicyAgreement() {
    _events.RecordPolicyAgreement();
}

}  // namespace kavo
