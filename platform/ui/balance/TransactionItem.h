#pragma once

#include "engine/core/Component.h"
#include "platform/economy/UITransactionType.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace kavo {

class PanelBalance;
struct TransactionData;

// One row object of the transaction list. The list reuses rows as it scrolls, so a row shows
// whichever transaction SetInfo gave it last: its arrow, its caption, its amount and date.
class TransactionItem final : public engine::Component {
  public:
    struct View {
        engine::Text* arrow = nullptr;    // an icon glyph
        engine::Text* caption = nullptr;  // the kind, by term
        engine::Text* amount = nullptr;
        engine::Text* date = nullptr;
        engine::Button* button = nullptr;
    };
    explicit TransactionItem(PanelBalance& panel) : _panel(panel) {}
    void SetView(const View& view) { _view = view; }
    const View& GetView() const { return _view; }

    static UITransactionType GetUiTransactionType(const TransactionData& t);
    void SetInfo(const TransactionData& t, int transactionIndex);
    void ButtonPressed();
    UITransactionType Kind() const { return _uiTransactionType; }

  private:
    PanelBalance& _panel;
    View _view;
    int _transactionIndex = -1;
    UITransactionType _uiTransactionType = UITransactionType::NONE;
};

}  // namespace kavo
