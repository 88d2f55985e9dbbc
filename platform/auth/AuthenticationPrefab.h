#pragma once

#include <functional>
#include <string>

namespace kavo {

class AuthServiceClient;
class AuthenticationManager;
class FirebaseManager;
class ISignUpAnalytics;
class ProtectedPreferences;
class UserAccountData;
struct KAVOPlatformParts;

// What the platform's sign-in is built from. Everything referred to must outlive the scene.
struct KAVOAuthenticationServices {
    AuthServiceClient* client = nullptr;
    UserAccountData* userData = nullptr;
    ProtectedPreferences* prefs = nullptr;
    // The device's unique identifier, sent with the back-end login.
    std::function<std::string()> uniqueID;
    // Where the sign-up success goes; may be null (then it is not recorded).
    ISignUpAnalytics* signUpAnalytics = nullptr;
};

struct KAVOAuthenticationParts {
    FirebaseManager* firebase = nullptr;
    AuthenticationManager* authentication = nullptr;
};

// Adds the object "Authentication" below the platform's root, holding FirebaseManager and
// AuthenticationManager, and wires them to the facade (as its authentication manager and
// auth-service status), to the response handler (for renewing the sign-in) and to the
// connectivity status (for a sign-in kept while offline). Meant for the
// platform template's addManagers step, before anything is awoken. The objects live as long
// as the platform's root.
KAVOAuthenticationParts AddKAVOAuthentication(KAVOPlatformParts& parts,
                                              const KAVOAuthenticationServices& services);

}  // namespace kavo
