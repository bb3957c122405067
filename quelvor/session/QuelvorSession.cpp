/*
 * Prepares the shared session for a run with no record open yet, stores new notes and tells the
 * listeners, and builds a text key of the inputs the analyses share.
 */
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
    // Stored before the notice, so a listener that reads notes() sees the new text. The NotesState
    // flags are not changed here.
    notes_.text = text;
    notesChanged.tell();
}

std::string QuelvorSession::analysisInputsKey() const
{
    // The spaces keep neighbouring numbers apart: 1 and 23 must not read like 12 and 3.
    std::string key = std::to_string(records_.SamplesGeneration) + ' ' +
                      std::to_string(records_.OscFile[0].TimeZeroSample) + ' ' +
                      std::to_string(records_.OscFile[1].TimeZeroSample) + ' ' +
                      std::to_string(records_.DefaultTimeZeroSample) + ' ';
    for (const int16_t tick : setup_.AnalogCheckBox)
        key += tick != 0 ? '1' : '0';
    // Option1 wins if both are set; '3' means neither.
    key += setup_.Option1 ? '1' : setup_.Option2 ? '2' : '3';
    key += setup_.MSOption ? 'm' : 'c';
    return key;
}

} // namespace quelvor::session
