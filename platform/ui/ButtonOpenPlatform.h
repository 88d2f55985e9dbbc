#pragma once

#include <deque>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {
class GameObject;
class LayoutElement;
class RectTransform;
class Text;
}  // namespace engine

namespace kavo {

class UserAccountData;
struct UISettings;

// The platform button on the game screen, with three faces: the token counter, "sign in",
// and "verify". When tokens arrive while the counter shows, the old number rolls up and out
// and the new one rolls in, one queued value after another; the counter widens before a
// longer number comes in and narrows after a shorter one. Values already shown or already
// waiting are not queued twice.
//
// Every reference must outlive the button (the texts and faces are below its object; the
// settings and the account data belong to the scene's wiring). Main thread only.
class ButtonOpenPlatform final : public engine::Component {
  public:
    struct Parts {
        engine::Text* textTokens = nullptr;       // the counter at rest
        engine::Text* textTokensAnim0 = nullptr;  // the outgoing number while rolling
        engine::Text* textTokensAnim1 = nullptr;  // the incoming number, one height below
        engine::GameObject* goTokens = nullptr;
        engine::GameObject* goLogin = nullptr;
        engine::GameObject* goVerify = nullptr;
        engine::RectTransform* rectTransformAnim0 = nullptr;  // moves both numbers
        engine::LayoutElement* tokenLayoutElement = nullptr;  // the counter's width
    };
    // Formats a token count for the player's culture ("n0").
    using FormatTokens = std::function<std::string(int64_t)>;

    ButtonOpenPlatform(const UISettings& settings, Parts parts, UserAccountData* userData,
                       FormatTokens format)
        : _settings(settings), _parts(parts), _userData(userData), _format(std::move(format)) {}

    void Initialize();
    // Shows the last waiting value at once and stops the rolling (the overlay hides).
    void Reset();
    void ShowLogin();
    void ShowVerify();
    // The counter face, with the account's tokens.
    void ShowTokens();
    void UpdateTokens(const std::string& newValue);
    void SetTokensText(const std::string& value);

    const std::string& CurrentTokenValue() const { return _currentTokenValue; }
    bool IsAnimating() const { return _animating; }
    size_t QueuedCount() const { return _tokenQueue.size(); }

  private:
    engine::Routine AnimateTokens();
    float WidthFor(const std::string& value) const;
    void SetWidth(float width);
    float Width() const;
    void ShowFace(engine::GameObject* face);

    const UISettings& _settings;
    Parts _parts;
    UserAccountData* _userData;
    FormatTokens _format;
    std::deque<std::string> _tokenQueue;
    engine::RoutineHandle _tokenCoroutine{};
    bool _animating = false;
    std::string _currentTokenValue;
};

}  // namespace kavo
