/*
 * Converts text between UTF-8 bytes and QString, and rewrites pipe-separated dialog filters in
 * Qt's form. Both public filter functions run the same parseFilter, so their lists match in length
 * and order, and an index into one fits the other. Patterns pass through cleanPattern before they
 * are joined with blanks.
 */
#include "common/ui/TextQt.h"

#include "common/TextCodec.h"

#include <vector>

namespace common::ui {

QString toQString(const std::string& utf8)
{
    // The length is passed explicitly, so a NUL inside the text does not cut it short.
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QString toReadableQString(std::string_view bytes)
{
    if (isValidUtf8(bytes))
        return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    const std::string text = toValidUtf8(bytes);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string fromQString(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    return std::string(utf8.constData(), static_cast<size_t>(utf8.size()));
}

QString toQtLineBreaks(const QString& text)
{
    QString out = text;
    // Pairs go first: replacing lone CRs before them would turn one CR LF into two line breaks.
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return out;
}

namespace {

struct FilterEntry
{
    QString description;
    QStringList patterns;
};

// Qt recognises the pattern group of a name filter only when it holds these
// characters (blank separates patterns); anything else would make Qt take the
// whole filter text for patterns.
bool isNameFilterChar(char32_t c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    static const char32_t kOthers[] = U"_.,*?;#-[]@{}/!<>$%&=^~:";
    for (const char32_t* p = kOthers; *p; ++p)
        if (*p == c)
            return true;
    return false;
}

QString cleanPattern(const QString& pattern)
{
    QString out;
    // Walks whole code points, so a character that takes two UTF-16 units becomes one "?", not
    // two; "a b.txt" becomes "a?b.txt".
    for (char32_t c : pattern.trimmed().toUcs4())
        out += isNameFilterChar(c) ? QString::fromUcs4(&c, 1) : QStringLiteral("?");
    return out;
}

std::vector<FilterEntry> parseFilter(const std::string& filter)
{
    std::vector<FilterEntry> entries;
    const QStringList fields = toQString(filter).split(QLatin1Char('|'));
    // Steps by pairs; a last description without a pattern field is left out, so "A|*.a|B" yields
    // one entry.
    for (qsizetype i = 0; i + 1 < fields.size(); i += 2) {
        FilterEntry e;
        e.description = fields[i].simplified();
        for (const QString& p : fields[i + 1].split(QLatin1Char(';'))) {
            const QString clean = cleanPattern(p);
            if (!clean.isEmpty())
                e.patterns << clean;
        }
        // As on the original platform, an empty entry ends the list.
        if (e.description.isEmpty() || e.patterns.isEmpty())
            break;
        entries.push_back(std::move(e));
    }
    return entries;
}

} // namespace

QStringList toQtNameFilters(const std::string& filter)
{
    QStringList out;
    // "Text|*.txt;*.c" comes out as "Text (*.txt *.c)".
    for (const FilterEntry& e : parseFilter(filter))
        out << e.description + QStringLiteral(" (") + e.patterns.join(QLatin1Char(' ')) +
                   QLatin1Char(')');
    return out;
}

QStringList nameFilterDescriptions(const std::string& filter)
{
    QStringList out;
    for (const FilterEntry& e : parseFilter(filter))
        out << e.description;
    return out;
}

} // namespace common::ui
