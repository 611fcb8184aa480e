#pragma once

#include "MemoryStream.h"
#include "OutputChannel.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>

// What a host needs of the engine's exchange without the engine itself: what the engine waits for,
// and the records it hands its host.
namespace Morvanel::VM {

// What the engine waits for when Run or Resume returns.
enum class EngineRequest : std::uint8_t { Ended, LineWanted, KeyWanted, SaveRequested, LoadRequested };

// The records the engine hands its host (one settable member each).

// A line request: the host sets Line to the entered line; unset means none.
struct LineWantedEventArgs {
    std::optional<std::u16string> Line;
};

// A key request: the host sets Char to the pressed key; unset means 0.
struct KeyWantedEventArgs {
    std::optional<char16_t> Char;
};

// One turn's output package: channel to the text written to it since the last delivery.
struct OutputReadyEventArgs {
    OutputPackage Package;
};

// What a save's answer stream holds: ToWrite, the engine writes the state into it; Written, the host
// wrote the state already (Engine::WritePendingSave) and kept it, so the engine only answers the story.
enum class StreamContent { ToWrite, Written };

// A save or restore request: the host sets Stream to the stream to write to or read from; unset
// refuses. The engine closes a stream it was handed (one already Written it leaves as it is).
struct SaveRestoreEventArgs {
    std::shared_ptr<MemoryStream> Stream;
    StreamContent Content = StreamContent::ToWrite;
};

// Raised when writing or reading a save on the host's stream fails, before the stream is closed.
struct SaveRestoreErrorEventArgs {
    std::exception_ptr Exception;
    bool WasSaving = false;
    std::shared_ptr<MemoryStream> Stream;
    bool Retry = false;
};

} // namespace Morvanel::VM
