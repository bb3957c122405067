#pragma once
// The COMTRADE file pair of the reference record: the data file (.DAT,
// ASCII or binary, one record per sample) and the configuration file (.CFG,
// the 1991 or 1998 form). Both follow one plan (ComtradeChannels.h).
//
// Samples are read from the record as they are written: the data file goes
// out in chunks, so a long record needs no second copy of itself.

#include "common/FileIo.h"
#include "quelvor/export/ComtradeChannels.h"
#include "quelvor/record/RecordState.h"

#include <string>

namespace quelvor::exporting {

// The data file's records for samples 1 to plan.samples. ASCII: lines of
// "s, t ,n1,...,d1,..." ending in CR LF. Binary: little-endian records of s
// and t (32-bit), the counts (16-bit) and the status words, 16 digital
// channels to a word. RuntimeException: a count outside what the form's
// configuration declares (comtradeCountRange; overflow 6, its description
// naming the value, channel and sample), sample arrays shorter than the
// record (9).
void Make_COMTRADE_ASCII_Data(common::AtomicFileWriter& out,
                              const quelvor::record::RecordState& state, const ComtradePlan& plan,
                              ComtradeForm form);
void Make_COMTRADE_Binary_Data(common::AtomicFileWriter& out,
                               const quelvor::record::RecordState& state, const ComtradePlan& plan,
                               ComtradeForm form);

// The data file's checks alone, without writing it: the failure its writer
// would meet (a count that does not fit, short sample arrays), before the
// user is asked for any file.
void checkComtradeCounts(const quelvor::record::RecordState& state, const ComtradePlan& plan,
                         ComtradeForm form);

// The configuration file's text (Windows-1252, CR LF) for the data file of
// that form. RuntimeException: a trigger time that cannot be moved (13).
std::string Make_COMTRADE_1998_Config(const quelvor::record::RecordState& state,
                                      const ComtradePlan& plan, ComtradeForm form);
std::string Make_COMTRADE_1991_Config(const quelvor::record::RecordState& state,
                                      const ComtradePlan& plan, ComtradeForm form);

// A time text of the reference record in the records' form
// "mm/dd/yyyy hh:nn:ss.f…": a COMTRADE record keeps its configuration's
// "date  -  time" (day first in the later forms, a two-digit year in the
// 1991 form read 69-99 as the 1900s, 00-68 as the 2000s), with the decimals
// it has; a relay record's text is that form already.
std::string comtradeRecordStamp(const quelvor::record::RecordState& state, const std::string& text);

// The chosen data path without its extension: a dot followed by one to three
// characters at the end of the file name is cut ("fault.dat" and "fault" give
// "fault", "run.2003" stays, and a dot in a folder's name does not count).
std::string comtradeBasePath(const std::string& chosenPath);

// The two files an export writes: base.DAT and base.CFG, or the files of
// that name in any case of the extension that exist already (fault.dat is
// replaced, not joined by fault.DAT).
struct ComtradeTargets
{
    std::string dataPath;
    std::string configPath;
};
ComtradeTargets comtradeTargets(const std::string& basePath);

// Writes both files; each appears (or replaces its old file) only once both
// are complete on the disk, so a failed write (a full disk, a file that
// cannot be made) leaves the old pair whole. Only a rename of the second
// file failing after the first's could part them. RuntimeException as
// above and for the files.
void Save_COMTRADE_Files(const quelvor::record::RecordState& state, const ComtradePlan& plan,
                         ComtradeForm form, const ComtradeTargets& targets);

} // namespace quelvor::exporting
