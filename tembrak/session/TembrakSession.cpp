#include "tembrak/session/TembrakSession.h"

namespace tembrak::session {

TembrakSession::TembrakSession(common::DialogService& dialogs) : dialogs_(dialogs), config_(dialogs)
{
}

} // namespace tembrak::session
