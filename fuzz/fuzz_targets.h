#pragma once
// Fuzz targets: each takes arbitrary bytes, drives one piece of the reader that reads untrusted
// input with them, and aborts when that piece misbehaves (besides any finding of the sanitizers
// the fuzzing build has). The libFuzzer entry points call them; the corpus replay test calls the
// same functions built with the default compiler.

#include <cstddef>
#include <cstdint>

// UnCompress on a stream and text length taken from the input, checked byte for byte against the
// plain reference loop (the same success or failure, the same text, a NUL behind it).
int FuzzUnCompress(const std::uint8_t* data, std::size_t size);

// The input as a chunk's text: LayoutPane and PaintPane on the fixed-metrics surface at a few
// widths, heights, layouts and font sizes, scrolled to its end; every line must stay within the
// text and the pane's rows within what it holds.
int FuzzLayoutPaint(const std::uint8_t* data, std::size_t size);

// The input as the stored type and bytes of each settings value: every reader on them, then
// LoadSettings and the start-up corrections, whose results must lie in the ranges the reader uses.
int FuzzSettingsReaders(const std::uint8_t* data, std::size_t size);
