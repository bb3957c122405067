#include "dandrix/session/DandrixSession.h"

namespace dandrix::session {

DandrixSession::DandrixSession(common::DialogService& dialogs)
    : dialogs_(dialogs), state_(dialogs), listing_(state_.checker), config_(dialogs)
{
}

dandrix::editing::MapGeometry DandrixSession::mapGeometry() const
{
    if (state_.model.RelayModelFlag == 1)
        return dandrix::editing::krv720MapGeometry(state_.model.current().version);
    dandrix::editing::MapGeometry g;
    g.contacts = state_.krv710.contacts;
    return g;
}

} // namespace dandrix::session
