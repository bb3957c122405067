#pragma once
// The one place where the core's text (UTF-8 in std::string) meets Qt's
// QString, and where the programs' file-dialog filter strings become Qt's
// name filters. Window code converts through these and nowhere else.

#include <QString>
#include <QStringList>

#include <string>
#include <string_view>

namespace common::ui {

// UTF-8 to QString. Invalid UTF-8 sequences become U+FFFD: a text that may
// name a file is shown through toReadableQString.
QString toQString(const std::string& utf8);
// Text shown to the eye from any bytes (a file name is bytes on Linux):
// UTF-8 as it stands, each byte of no UTF-8 sequence as its Windows-1252
// letter, as the recent list shows it.
QString toReadableQString(std::string_view bytes);
// QString to UTF-8.
std::string fromQString(const QString& text);

// The programs write texts with CR LF line breaks; Qt widgets want "\n".
// Turns CR LF and lone CR into "\n".
QString toQtLineBreaks(const QString& text);

// Converts a filter string as the programs write it,
// "Text (*.txt)|*.txt|All Files (*.*)|*.*" (description and pattern field
// alternating, several patterns in one field separated by ";"), to Qt name
// filters, one per entry and in the same order, so that the 1-based index the
// programs use is the position in the list plus one.
//
// Each Qt filter is the description followed by the pattern field in
// parentheses, "Text (*.txt) (*.txt)": Qt filters by the last parenthesised
// group, so the pattern field decides what is listed whatever the description
// says. Show them with QFileDialog::HideNameFilterDetails and the user sees
// the description alone, as the programs wrote it.
//
// Patterns are trimmed; characters Qt cannot carry inside a name filter
// (blanks, parentheses, letters outside ASCII, ...) become "?", which still
// matches them. The list ends at the first entry whose description or pattern
// field is empty (a trailing "|" ends it too). Patterns keep their case: the
// file dialogs of QtDialogService match them without regard to case.
QStringList toQtNameFilters(const std::string& filter);

// The description of each entry of toQtNameFilters(), as the file dialog shows
// it (blanks simplified).
QStringList nameFilterDescriptions(const std::string& filter);

} // namespace common::ui
