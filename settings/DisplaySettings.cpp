/*
 * Reads the display settings (confirm-before-delete, the font description, font and background
 * colours, and the custom colour slots) and writes back at close only what the user chose. Read
 * and WriteAtClose share the key tables, each of which pairs a settings key with a pointer to a
 * FontDescription member. Because of this, both functions cover the same fields in the same order.
 */
#include "settings/DisplaySettings.h"

#include "ports/SettingsStore.h"
#include "settings/SettingsKeys.h"

#include <cstdint>

namespace qv {

namespace {

// The numeric fields of the font description in the order they are stored.
struct IntField {
    const char* key;
    // A pointer to member, so one loop can read or write each listed field through `font.*member`.
    std::int32_t FontDescription::*member;
};
struct ByteField {
    const char* key;
    std::uint8_t FontDescription::*member;
};
constexpr IntField kIntFields[] = {
    {"lfHeight", &FontDescription::height},
    {"lfWidth", &FontDescription::width},
    {"lfWeight", &FontDescription::weight},
    {"lfEscapement", &FontDescription::escapement},
    {"lfOrientation", &FontDescription::orientation},
};
constexpr ByteField kByteFields[] = {
    {"lfItalic", &FontDescription::italic},
    {"lfUnderline", &FontDescription::underline},
    {"lfStrikeOut", &FontDescription::strikeOut},
    {"lfCharSet", &FontDescription::charSet},
    {"lfOutPrecision", &FontDescription::outPrecision},
    {"lfClipPrecision", &FontDescription::clipPrecision},
    {"lfQuality", &FontDescription::quality},
    {"lfPitchAndFamily", &FontDescription::pitchAndFamily},
};

// `fallback` is returned both when the key is missing and when the stored number fails IsColour.
ColorRef ReadColour(const SettingsStore& store, const std::string& key, ColorRef fallback) {
    const int value = store.GetInt(settings::kSettings, key, static_cast<int>(fallback));
    return DisplaySettings::IsColour(value) ? static_cast<ColorRef>(value) : fallback;
}

std::string CustomColourKey(int slot) {
    return settings::kCustomColourPrefix + std::to_string(slot);
}

} // namespace

std::string DisplaySettings::FittedFaceName(const std::string& name) {
    // Anything from the first NUL on is dropped first.
    std::string fitted = name.substr(0, name.find('\0'));
    if (fitted.size() <= FontDescription::kMaxFaceName)
        return fitted;
    std::size_t cut = FontDescription::kMaxFaceName;
    // Never split a UTF-8 sequence: back off over continuation bytes.
    while (cut > 0 && (static_cast<unsigned char>(fitted[cut]) & 0xC0) == 0x80)
        --cut;
    fitted.resize(cut);
    return fitted;
}

DisplaySettings DisplaySettings::Read(const SettingsStore& store, const Defaults& defaults) {
    DisplaySettings result;
    const int confirm = store.GetInt(settings::kSettings, settings::kConfirmDelete, 1);
    result.confirmDelete = confirm != 0; // 0 switches the question off; anything else keeps it

    const std::string faceName =
        FittedFaceName(store.GetString(settings::kSettings, settings::kFaceName, ""));
    // No face name stored means no font was chosen. The system font is used with the default size,
    // and the colour is the button text colour cut to its low 24 bits.
    if (faceName.empty()) {
        result.font = defaults.systemFont;
        result.faceName = kSystemFaceName;
        result.fontSize = kDefaultFontSize;
        result.fontColour = defaults.buttonText & 0xFFFFFF;
    } else {
        const int size = store.GetInt(settings::kSettings, settings::kFontSize, kDefaultFontSize);
        // A size outside the minimum to maximum range reads as the default size.
        result.fontSize = size >= kMinFontSize && size <= kMaxFontSize ? size : kDefaultFontSize;
        for (const IntField& field : kIntFields)
            result.font.*field.member = store.GetInt(settings::kSettings, field.key, 0);
        for (const ByteField& field : kByteFields)
            result.font.*field.member =
                static_cast<std::uint8_t>(store.GetInt(settings::kSettings, field.key, 0) & 0xFF);
        result.fontColour = ReadColour(store, settings::kFontColour, 0);
        result.fontColourChosen = true;
        result.font.faceName = faceName;
        result.faceName = faceName;
    }

    // A stored colour was chosen by the user (earlier versions stored it at every close: such a
    // value is kept too, it may well have been chosen).
    const int background = store.GetInt(settings::kSettings, settings::kBackgroundColour, -1);
    result.backgroundChosen = IsColour(background);
    // The background counts as chosen only if the stored value passes IsColour. Otherwise the
    // button face colour, cut to 24 bits, is used and nothing is marked as chosen.
    result.backgroundColour = result.backgroundChosen ? static_cast<ColorRef>(background)
                                                      : defaults.buttonFace & 0xFFFFFF;
    for (int slot = 0; slot < kCustomColourCount; ++slot)
        result.customColours[static_cast<std::size_t>(slot)] =
            ReadColour(store, CustomColourKey(slot), kWhite);
    return result;
}

void DisplaySettings::WriteAtClose(SettingsStore& store) const {
    // The font keys are written only when the font changed, so a start with the system font leaves
    // them unstored.
    if (fontChanged) {
        for (const IntField& field : kIntFields)
            store.WriteInt(settings::kSettings, field.key, font.*field.member);
        for (const ByteField& field : kByteFields)
            store.WriteInt(settings::kSettings, field.key, font.*field.member);
        store.WriteString(settings::kSettings, settings::kFaceName, font.faceName);
        store.WriteInt(settings::kSettings, settings::kFontColour, static_cast<int>(fontColour));
        store.WriteInt(settings::kSettings, settings::kFontSize, fontSize);
    }
    if (backgroundChosen)
        store.WriteInt(settings::kSettings, settings::kBackgroundColour,
                       static_cast<int>(backgroundColour));
    // All slots are written only when the first one is not 0. Otherwise none of them are written.
    if (customColours[0] != 0) {
        for (int slot = 0; slot < kCustomColourCount; ++slot)
            store.WriteInt(settings::kSettings, CustomColourKey(slot),
                           static_cast<int>(customColours[static_cast<std::size_t>(slot)]));
    }
}

} // namespace qv
