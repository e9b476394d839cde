// The three in-place text routines that cut the value out of one look-file
// line. Texts are zero-terminated byte strings in buffers the caller owns;
// nothing is allocated and nothing is written outside the text.
#pragma once

namespace pv {

// Removes the text's leading white space (as isspace classifies each byte)
// by moving the rest to its start. Returns the text.
char* trimLeadingSpace(char* text);

// Finds the first occurrence of `key` in `line` (byte for byte, case-
// sensitive). Not found: returns null and leaves the line alone. Found at
// the very end of the line: returns its position, line unchanged. Otherwise
// moves the bytes after the key, less the last one (normally the line
// feed), to the key's position, ends the text there and returns it.
char* takeValueAfterKey(const char* key, char* line);

// Lower-cases every byte of the text (tolower of its unsigned value).
// Returns the text.
char* toLowerInPlace(char* text);

}  // namespace pv
