/*
 * Keeps one glossary for the process, which tagging loads on first use and lookups only read. The
 * reader must be set before that, since a failed load is not tried again until Reset.
 */
#include "WordDef.h"

#include <iostream>

namespace Morvanel::UI::DocSystem {

std::optional<Glossary>& WordDef::Instance() {
    static std::optional<Glossary> glossary;
    return glossary;
}

WordDef::Reader& WordDef::CurrentReader() {
    static Reader reader;
    return reader;
}

void WordDef::SetReader(Reader reader) {
    CurrentReader() = std::move(reader);
}

WordDef::Log& WordDef::CurrentLog() {
    static Log log;
    return log;
}

void WordDef::SetLog(Log log) {
    CurrentLog() = std::move(log);
}

void WordDef::WriteLine(const std::string& line) {
    if (CurrentLog())
        CurrentLog()(line);
    else
        std::cout << line << std::endl;
}

void WordDef::InitWordDefs() {
    if (Instance()) return;
    // Filled before anything below can throw, so later calls return above and a failure is
    // reported once, not for each text.
    Instance().emplace();
    if (!CurrentReader()) throw GlossaryError("no reader for GameFiles/WordDefinition.xml");
    Instance()->Load(CurrentReader()());
}

std::string WordDef::ParseTextForWordDefs(std::string_view text) {
    try {
        InitWordDefs();
    } catch (const std::exception& error) {
        // Control goes on to the tagging below, with an empty glossary if no reader was set.
        WriteLine(std::string("[VEA] WordDef.InitWordDefs FAILED: ") + error.what());
    }
    try {
        return Instance()->ParseTextForWordDefs(text);
    } catch (const std::exception& error) {
        WriteLine(std::string("[VEA] WordDef.ParseTextForWordDefs FAILED: ") + error.what());
        return std::string(text);
    }
}

std::string WordDef::GetDescription(std::string_view id) {
    // Does not trigger a load: before the first one the result is empty.
    return Instance() ? Instance()->GetDescription(id) : std::string{};
}

const Glossary* WordDef::Words() {
    // Reset destroys the object behind this pointer.
    return Instance() ? &*Instance() : nullptr;
}

void WordDef::Reset() {
    Instance().reset();
}

} // namespace Morvanel::UI::DocSystem
