#pragma once

#include "Glossary.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Morvanel::UI::DocSystem {

// The process-wide glossary, loaded once on first use from GameFiles/WordDefinition.xml.
class WordDef {
public:
    // How GameFiles/WordDefinition.xml is read (the application's resource loader); set before the
    // first load. The reader throws when the file is missing or broken.
    using Reader = std::function<pugi::xml_document()>;
    static void SetReader(Reader reader);
    // Where the console lines of failed loads go (the player's console); none writes to stdout.
    using Log = std::function<void(std::string_view line)>;
    static void SetLog(Log log);

    // Loads the glossary unless it exists. The glossary exists before the file is read, so a failed
    // load (reported by the exception) leaves it as far as it was read, for the rest of the run.
    static void InitWordDefs();

    // Tagging never fails: a failed load is written to the console and the words read so far are used.
    static std::string ParseTextForWordDefs(std::string_view text);
    static std::string GetDescription(std::string_view id);
    static std::string Key(std::string_view word) { return Glossary::Key(word); }

    // The loaded glossary, or none before the first load.
    static const Glossary* Words();
    // Forgets the glossary so that the next use loads it again.
    static void Reset();

private:
    static std::optional<Glossary>& Instance();
    static Reader& CurrentReader();
    static Log& CurrentLog();
    static void WriteLine(const std::string& line);
};

} // namespace Morvanel::UI::DocSystem
