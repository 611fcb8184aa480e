/*
 * Fills the static settings from the game's XML file and keeps the restart flag in the stored
 * preferences. A table pairs each setting's name with the address of its variable; loading looks
 * up each element's key there and converts the text to the variable's type. Two page sizes are
 * then derived from the loaded ones.
 */
#include "Current/Settings.h"

#include "Current/Application.h"
#include "Helpers/Console.h"
#include "Helpers/Errors.h"
#include "Helpers/NumberText.h"
#include "Helpers/Text.h"
#include "Helpers/Xml.h"
#include "Storage/Settings.h"

#include <stdexcept>
#include <variant>

namespace Morvanel::UI {

namespace {

using Helpers::NumberText;
using Helpers::Text;
using Target = std::variant<std::string*, double*, int*, bool*, Settings::PagingMechanismType*>;

struct Entry {
    std::string_view Key;
    Target Value;
};

// The macro turns each row of the settings list into its name as text and the address of the
// member of that name, so a row added to the list can be loaded without a change here.
const std::vector<Entry>& Table() {
#define VEA_SETTING_ENTRY(type, name, initial) Entry{#name, &Settings::name},
    static const std::vector<Entry> table{VEA_GAME_SETTINGS(VEA_SETTING_ENTRY)};
#undef VEA_SETTING_ENTRY
    return table;
}

std::string Quoted(std::string_view key, std::string_view value) {
    return "Setting '" + std::string(key) + "': '" + std::string(value) + "'";
}

// The visitor picks the overload by the target's pointer type. The target is written only after
// the text has been accepted, so a bad value leaves the old one standing.
struct Convert {
    std::string_view Key;
    std::string_view Input;

    void operator()(std::string* target) const { *target = std::string(Input); }
    void operator()(double* target) const {
        const auto value = NumberText::ParseDecimal(Input);
        if (!value) throw Helpers::NumberFormatError(Quoted(Key, Input) + " is not a decimal number");
        *target = *value;
    }
    void operator()(int* target) const {
        const auto value = NumberText::ParseWholeNumber(Input);
        if (!value) throw Helpers::NumberFormatError(Quoted(Key, Input) + " is not a whole number");
        *target = *value;
    }
    void operator()(bool* target) const {
        const std::string_view flag = Text::Trim(Input);
        if (Text::EqualsIgnoreCase(flag, "True"))
            *target = true;
        else if (Text::EqualsIgnoreCase(flag, "False"))
            *target = false;
        else
            throw std::invalid_argument(Quoted(Key, Input) + " is not True or False");
    }
    void operator()(Settings::PagingMechanismType* target) const {
        const std::string_view name = Text::Trim(Input);
        if (Text::EqualsIgnoreCase(name, "StaticPageCreateBackPages"))
            *target = Settings::PagingMechanismType::StaticPageCreateBackPages;
        else if (Text::EqualsIgnoreCase(name, "CreateNewPages"))
            *target = Settings::PagingMechanismType::CreateNewPages;
        else
            throw std::invalid_argument(Quoted(Key, Input) + " is not a paging mechanism");
    }
};

} // namespace

void Settings::Init() {
    const pugi::xml_document document = Current::Application::LoadResourceXml("GameFiles/Settings.xml");
    // An exception ends the loading at that element: settings before it are already changed, and
    // the derived sizes below are not updated.
    Helpers::ForEachElementNamed(document, "Setting", [](const pugi::xml_node& element) {
        const pugi::xml_attribute key = element.attribute("Key");
        if (!key) throw std::invalid_argument("Setting element without Key");
        const pugi::xml_attribute value = element.attribute("Value");
        if (!value) throw std::invalid_argument("Setting '" + std::string(key.value()) + "' without Value");
        for (const Entry& entry : Table()) {
            // Keys must match in case, unlike the True, False and paging names. A key that appears
            // twice takes its last value.
            if (entry.Key != key.value()) continue;
            std::visit(Convert{entry.Key, value.value()}, entry.Value);
            // Leaves only this element's callback; the return also keeps a known key from reaching
            // the message below.
            return;
        }
        Helpers::Console::WriteLine("[VEA] Settings: unknown key '" + std::string(key.value()) +
                                    "', skipping");
    });
    // Must follow the loop, because the file may change the sizes used here: an inner content
    // width of 500 gives 465, and a height of 500 gives 487.
    BookPageInnerInnerContentWidth = BookPageInnerContentWidth - 35;
    BookPageInnerInnerContentHeight = BookPageInnerContentHeight - 13;
}

bool Settings::IsRestartingGame() {
    // Any stored text other than exactly "1" counts as not restarting.
    return Storage::Settings::Get("RestartGame") == "1";
}

void Settings::SetIsRestartingGame(bool restarting) {
    Storage::Settings::Set("RestartGame", restarting ? "1" : "");
}

} // namespace Morvanel::UI
