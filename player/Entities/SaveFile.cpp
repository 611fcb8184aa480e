/*
 * Keeps saved games as pairs of files in the store: a text record of escaped fields joined by "|",
 * and the binary machine state beside it. A save runs in order: Save picks a new name and notes
 * which save it replaces, StoreState writes both files, and KeepReplacing then deletes the old
 * pair. Listing goes the other way, from the record files found to parsed records, each checked
 * for its state. The directory and the result of the storage probe are shared by all records and
 * remembered until Reset.
 */
#include "Entities/SaveFile.h"

#include "Current/Game.h"
#include "Current/Settings.h"
#include "Entities/TranscriptPacking.h"
#include "Helpers/Console.h"
#include "Helpers/Text.h"
#include "Storage/StorageHandler.h"

#include <array>
#include <random>
#include <stdexcept>
#include <utility>

namespace Morvanel::UI::Entities {

namespace {

using Storage::StorageHandler;

constexpr std::string_view Separator = "|";
// "&#" itself is escaped, so that a field holding the text "&#124;" does not read back as "|".
constexpr Helpers::Text::Replacement ToParams[] = {{"&#", "&#38;#"}, {Separator, "&#124;"}};
constexpr Helpers::Text::Replacement FromParams[] = {{"&#124;", Separator}, {"&#38;", "&"}};

// Empty means the setting has not been read yet, which differs from a directory whose name is
// empty.
std::optional<std::string>& DirState() {
    static std::optional<std::string> dir;
    return dir;
}

struct StorageProbe {
    bool Checked = false;
    bool Available = false;
};

StorageProbe& Probe() {
    static StorageProbe probe;
    return probe;
}

// "a|b" becomes "a&#124;b", and a literal "&#124;" becomes "&#38;#124;", which FromParam turns
// back into "&#124;" and no further. An "&" without "#" after it stays as it is.
std::string ToParam(std::string_view text) {
    return Helpers::Text::ReplaceEach(text, ToParams);
}

// One pass from left to right, so that an escape that a decoded "&" forms is not decoded again.
std::string FromParam(std::string_view text) {
    return Helpers::Text::ReplaceEach(text, FromParams);
}

// 32 random lower-case hexadecimal digits in groups of 8-4-4-4-12 (a version 4 GUID).
std::string NewGuid() {
    static std::random_device device;
    std::array<std::uint8_t, 16> bytes{};
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        const std::uint32_t word = device();
        for (std::size_t k = 0; k < 4; ++k)
            bytes[i + k] = static_cast<std::uint8_t>(word >> (8 * k));
    }
    // The version and variant bits overwrite random ones: the third group then starts with 4, and
    // the fourth with 8, 9, a or b.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);
    static constexpr char hex[] = "0123456789abcdef";
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
        text += hex[bytes[i] >> 4];
        text += hex[bytes[i] & 0x0F];
    }
    return text;
}

} // namespace

// The setting is read on first use only; a later change to it has no effect until Reset.
const std::string& SaveFile::Dir() {
    std::optional<std::string>& dir = DirState();
    if (!dir) dir = Settings::SaveGameDirectory;
    return *dir;
}

void SaveFile::Reset() {
    DirState().reset();
    Probe() = {};
}

std::string SaveFile::RecordFilePath() const {
    return Dir() + "\\" + Filename + std::string(RecordExtension);
}

std::string SaveFile::BinaryStoryFilePath() const {
    return Dir() + "\\" + Filename + std::string(StateExtension);
}

bool SaveFile::IsStorageAvailable() {
    StorageProbe& probe = Probe();
    if (!probe.Checked) {
        // A negative answer is remembered too, so storage that becomes available later is not
        // noticed before Reset.
        probe.Checked = true;
        probe.Available = StorageHandler::IsAvailable();
        Helpers::Console::WriteLine(probe.Available
                                        ? "[VEA] localStorage available for save/load"
                                        : "[VEA] localStorage not available \u2014 save/load disabled");
    }
    return probe.Available;
}

std::string SaveFile::Serialize(const SaveFile& record) {
    const std::string transcript = TranscriptPacking::Stored(record.LumoXml);
    // The order is the file format, since Deserialize reads fields by position. A new field
    // belongs at the end, where older records simply lack it.
    const std::array<std::string, 11> fields{
        record.Filename,        record.Title, record.Description, record.SaveTime.ToGeneralString(),
        record.GameFileVersion, transcript,   record.Transcript,  record.StoryTitle,
        record.Chapter,         record.Theme, record.Hints};
    std::string text;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) text += Separator;
        text += ToParam(fields[i]);
    }
    return text;
}

SaveFile SaveFile::Deserialize(std::string_view text) {
    SaveFile record;
    const std::vector<std::string_view> pieces = Helpers::Text::Split(text, '|');
    // The first four fields are required. Later ones may be missing and stay empty, and pieces
    // beyond the eleventh are ignored.
    if (pieces.size() < 4) {
        record.damaged_ = true;
        return record;
    }
    record.Filename = FromParam(pieces[0]);
    record.Title = FromParam(pieces[1]);
    record.Description = FromParam(pieces[2]);
    // An unreadable time does not mark the record as damaged; the current time stands in for it.
    record.SaveTime = DateTime::ParseGeneral(FromParam(pieces[3])).value_or(DateTime::Now());
    std::string* const later[] = {
        &record.GameFileVersion, &record.LumoXml, &record.Transcript, &record.StoryTitle,
        &record.Chapter,         &record.Theme,   &record.Hints};
    for (std::size_t i = 0; i < std::size(later) && 4 + i < pieces.size(); ++i)
        *later[i] = FromParam(pieces[4 + i]);
    // A transcript that does not read whole would put the saved game under another game's book.
    std::optional<std::string> transcript = TranscriptPacking::Unpack(record.LumoXml);
    record.damaged_ = !transcript;
    record.LumoXml = std::move(transcript).value_or(std::string());
    return record;
}

std::vector<SaveFile> SaveFile::SaveFiles() {
    std::vector<SaveFile> records;
    if (!IsStorageAvailable()) return records;
    // Save ends each name with the game's file name, so the pattern selects the records of this
    // game and passes over others in the same directory.
    const std::string pattern = "*" + Current::Game::GameFileName + std::string(RecordExtension);
    for (const std::string& name : StorageHandler::GetFileNames(Dir(), pattern)) {
        const std::string text = StorageHandler::ReadTextFile(Dir() + "\\" + name);
        if (text.empty()) continue;
        SaveFile record = Deserialize(text);
        // The key decides which files are this record's: a damaged text may name no file, or another.
        record.Filename = name.substr(0, name.size() - RecordExtension.size());
        // Only the presence of the state matters here and its bytes are dropped. The path is built
        // from Filename, so this must follow the assignment above.
        if (!StorageHandler::ReadBinaryFile(record.BinaryStoryFilePath())) record.damaged_ = true;
        records.push_back(std::move(record));
    }
    return records;
}

std::string SaveFile::ShownTitle() const {
    if (!Title.empty() || !damaged_) return Title;
    return "Damaged saved game";
}

// Titles must match exactly, and the first match in the store's order wins, even when that record
// is damaged.
std::optional<std::string> SaveFile::FindFilename() const {
    for (const SaveFile& listed : SaveFiles())
        if (listed.Title == Title && !listed.Filename.empty()) return listed.Filename;
    return std::nullopt;
}

std::string SaveFile::Save() {
    if (!IsStorageAvailable()) return {};
    // This must come before the new name is assigned: a record that was listed replaces itself,
    // and its old name would otherwise be lost.
    replaces_ = Filename.empty() ? FindFilename() : std::optional<std::string>(Filename);
    Filename = NewGuid() + Current::Game::GameFileName;
    return BinaryStoryFilePath();
}

void SaveFile::SaveState(std::span<const std::uint8_t> state) {
    StoreState(state);
    KeepReplacing();
}

// The state goes first because listing goes by records: an interruption between the two writes
// leaves an unlisted state, not a record without one. If the record is refused, the state is
// deleted again. Either exception leaves SaveState before KeepReplacing, so the earlier save
// survives.
void SaveFile::StoreState(std::span<const std::uint8_t> state) {
    if (!StorageHandler::WriteBinaryFile(BinaryStoryFilePath(), state))
        throw std::runtime_error("the saved game's state could not be stored");
    if (!StorageHandler::WriteTextFile(RecordFilePath(), Serialize(*this))) {
        StorageHandler::DeleteFile(BinaryStoryFilePath());
        throw std::runtime_error("the saved game's record could not be stored");
    }
}

void SaveFile::KeepReplacing() {
    if (const std::optional<SaveFile> earlier = Replaced()) earlier->Delete();
    // Forgetting the name makes a second call do nothing.
    replaces_.reset();
}

std::optional<SaveFile> SaveFile::Replaced() const {
    if (!replaces_) return std::nullopt;
    SaveFile earlier;
    // The name is enough, as Delete derives both paths from it.
    earlier.Filename = *replaces_;
    return earlier;
}

void SaveFile::Withdraw() {
    // Cleared so that a later KeepReplacing cannot delete the earlier save.
    replaces_.reset();
    Delete();
}

void SaveFile::Delete() const {
    // Without a name both paths would consist of the directory and a bare extension.
    if (Filename.empty() || !IsStorageAvailable()) return;
    StorageHandler::DeleteFile(RecordFilePath());
    StorageHandler::DeleteFile(BinaryStoryFilePath());
}

} // namespace Morvanel::UI::Entities
