#include "quelvor/session/QuelvorSession.h"

namespace quelvor::session {

QuelvorSession::QuelvorSession(common::DialogService& dialogs)
    : dialogs_(dialogs), config_(std::make_unique<common::ModUtilLib>(dialogs))
{
    // The record table before any open.
    records_.AnalogPlotList.assign(quelvor::record::kAnalogChannels, 0);
    records_.DigitalTracesAllocated = 0;
    records_.DefaultTimeZeroSample = 40;
    records_.NoDigitalData = {-1, -1};
    records_.FileTypeCode = -1;
}

void QuelvorSession::setNotes(const quelvor::record::RecordNotes& text)
{
    notes_.text = text;
    notesChanged.tell();
}

} // namespace quelvor::session
