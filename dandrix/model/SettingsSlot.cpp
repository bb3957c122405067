/*
 * Builds the slot for a file read by copying a few fields of the held slot into a fresh one.
 */
#include "dandrix/model/SettingsSlot.h"

namespace dandrix::model {

SettingsSlot slotForRead(const SettingsSlot& held)
{
    // A field added to SettingsSlot falls back to its default here unless it is also copied below.
    SettingsSlot s;
    s.fullName = held.fullName;
    s.displayName = held.displayName;
    s.oneAmpFlag = held.oneAmpFlag;
    s.versionIndex = held.versionIndex;
    s.version = held.version;
    s.updateFlag = held.updateFlag;
    s.catalogNumber = held.catalogNumber;
    s.modelCode = held.modelCode;
    return s;
}

} // namespace dandrix::model
