/*
 * Supplies the log texts of a DELETE call, built once and shared.
 */
#include "platform/rest/DeleteWebRequest.h"

namespace kavo {

const WebRequest::LogTexts& DeleteWebRequest::Texts() const {
    static const LogTexts texts{"DeleteRequest", "DeleteRequest", false};
    return texts;
}

}  // namespace kavo
