#pragma once
// The steps of their own that the program's dialogs take from the driver, written "name" or
// "name:argument". The driver reads them with its script, so that a step no dialog could play is
// refused before anything runs; each dialog reads the same way the steps that are its own.
//
//   link          About: the maker's link clicked
//   face:NAME     font chooser: the face NAME clicked in the face list
//   size:TEXT     font chooser: the entry TEXT clicked in the size list
//   layout:TEXT   font chooser: the layout button captioned TEXT ("***", "224" or "5D0") clicked
//   wheel:N       index: the mouse wheel turned by N (eighths of a degree, negative turns down)
//   type:TEXT     search, go to verse: TEXT (UTF-8) typed into the box
//   key:N         search: the on-screen keyboard's key N (0 to 27) pressed
//   select-all    search, go to verse: the box's whole text selected

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

enum class DialogStepKind { Link, Face, Size, Layout, Wheel, Type, Key, SelectAll };

struct DialogStep {
    DialogStepKind kind = DialogStepKind::Link;
    std::string text;         // face, size, layout, type: what follows the colon
    std::int32_t number = 0;  // wheel: the turn; key: the key's place on the keyboard
};

// The step, or none when it is none of the above or its argument is malformed. Whether a face or
// size is listed is known only when the dialog is open.
std::optional<DialogStep> ParseDialogStep(std::string_view step);
