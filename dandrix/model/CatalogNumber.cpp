#include "dandrix/model/ParameterModel.h"

#include "common/NumberFormat.h"
#include "common/TextCodec.h"

namespace dandrix::model {

namespace {

// The 20-character form of the prefix fields: blank padded, or cut.
std::string prefixField(const std::string& text)
{
    return common::leftJustify(text, 20);
}

int16_t flag(bool set)
{
    return set ? int16_t{-1} : int16_t{0};
}

} // namespace

bool ParameterModel::Catalog_Char_Is(int position, std::string_view ch) const
{
    const std::string& number = current().catalogNumber;
    if (position < 1 || static_cast<std::size_t>(position) > number.size())
        return false;
    return std::string_view(number).substr(static_cast<std::size_t>(position - 1), 1) == ch;
}

bool ParameterModel::Catalog_Char_Matches(const ParamValue& position, std::string_view ch) const
{
    const double p = valueNumber(position);
    if (!(p >= 1 && p <= 64))
        return false;
    return Catalog_Char_Is(valueToInt32(position), ch);
}

void ParameterModel::Decode_Catalog_Number()
{
    Decode_Catalog_Options();
    SettingsSlot& s = current();
    const bool oneAmp = Catalog_Char_Is(7, "A");
    s.oneAmpFlag = flag(oneAmp);
    s.image.prefix.currentType = oneAmp ? 1 : 5;
    // Only the image field: the 50 Hz flag comes from the file's own prefix.
    s.image.prefix.frequency = Catalog_Char_Is(6, "5") ? 50 : 60;
}

void ParameterModel::Decode_Catalog_Options()
{
    SettingsSlot& s = current();
    if (Catalog_Char_Matches(int16_t{11}, "M")) {
        s.modbusPlusFlag = -1;
        s.dnpFlag = 0;
        s.noNetworkFlag = 0;
    } else if (Catalog_Char_Matches(int16_t{11}, "D")) {
        s.dnpFlag = -1;
        s.modbusPlusFlag = 0;
        s.noNetworkFlag = 0;
    } else {
        s.modbusPlusFlag = 0;
        s.dnpFlag = 0;
        s.noNetworkFlag = -1;
    }
    s.recloserFlag = flag(Catalog_Char_Matches(int16_t{10}, "3"));
    s.breakerProtectionFlag = flag(Catalog_Char_Matches(int16_t{9}, "B"));
}

void ParameterModel::Clear_Catalog_Options()
{
    SettingsSlot& s = current();
    s.modbusPlusFlag = 0;
    s.dnpFlag = 0;
    s.noNetworkFlag = 0;
    s.recloserFlag = 0;
    s.breakerProtectionFlag = 0;
}

int16_t ParameterModel::Ask_Catalog_Number()
{
    SettingsSlot& s = current();
    std::optional<std::string> chosen;
    if (askCatalogNumber) {
        chosen = askCatalogNumber(s.catalogNumber);
        if (!chosen)
            return -1; // left without Done: the slot keeps its number
    } else {
        // Without the window (tests, batch) the number is asked in an input box.
        const std::string proposed =
            s.catalogNumber.empty() ? std::string(kDefaultCatalogNumber) : s.catalogNumber;
        common::InputRequest request;
        request.prompt = "KRV720 Catalog Number:";
        request.title = "Catalog Number";
        request.defaultText = proposed;
        chosen = dialogs_.input(request);
        if (!chosen)
            chosen = proposed;
    }
    s.catalogNumber = *chosen;
    s.image.prefix.catalogNumber = prefixField(s.catalogNumber);
    // A number chosen names the relay's frequency: the file saved with it
    // says the same (its prefix is written from the slot's 50 Hz flag).
    s.fiftyHzFlag = flag(Catalog_Char_Is(6, "5"));
    s.modelCode = kKrv720ModelCode;
    s.image.prefix.modelCode = prefixField(s.modelCode);
    return -1;
}

std::string ParameterModel::Own_Catalog_Number() const
{
    const SettingsSlot& s = current();
    const std::string held = common::trimBlanks(s.image.prefix.catalogNumber);
    // A file without a prefix was given the default in its image.
    std::string number =
        held.size() == 14 && held.starts_with("K720") ? held : std::string(kDefaultCatalogNumber);
    // The frequency and rating the file gives, whatever its number says.
    number[5] = s.fiftyHzFlag != 0 ? '5' : '6';
    number[6] = s.isOneAmp() ? 'A' : 'B';
    return number;
}

void ParameterModel::Take_Default_Catalog_Number()
{
    SettingsSlot& s = current();
    s.catalogNumber.clear();
    s.modelCode.clear();
    s.image.prefix.catalogNumber = prefixField(kDefaultCatalogNumber);
    s.image.prefix.modelCode = prefixField(kKrv720ModelCode);
    Clear_Catalog_Options();
}

} // namespace dandrix::model
