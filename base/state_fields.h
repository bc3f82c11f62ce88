// Globals kept in a save state as little-endian fields of fixed widths,
// whatever the host: a table of fields, and their bytes out and in. The
// machine's record (files/) and the sound synthesis's section (sound/)
// are both tables of these.
#pragma once

#include <cstddef>
#include <cstdint>

// How a global is stored: its width in the file and its type in memory.
enum state_kind { STATE_U8, STATE_U16, STATE_U32, STATE_I32 };

struct state_field {
  state_kind kind;
  void *value;
};

constexpr int state_width(state_kind kind) { return kind == STATE_U8 ? 1 : kind == STATE_U16 ? 2 : 4; }

template <std::size_t N>
constexpr std::size_t state_fields_size(const state_field (&fields)[N]) {
  std::size_t size = 0;
  for (const state_field &field : fields) size += state_width(field.kind);
  return size;
}

// The fields' bytes at out, in order; returns the bytes written.
std::size_t state_fields_encode(const state_field *fields, std::size_t count, unsigned char *out);
// The fields from their bytes at in; returns the bytes read.
std::size_t state_fields_decode(const state_field *fields, std::size_t count, const unsigned char *in);

// A section of the state that a module above files/ keeps, reached through
// this record so that files/ includes none of it: the sound synthesis
// fills it in as it is linked. Unset, the section is written as zeros and
// ignored when read.
constexpr int SOUND_STATE_BYTES = 80;
struct state_section_t {
  void (*encode)(unsigned char *out);       // SOUND_STATE_BYTES bytes
  void (*decode)(const unsigned char *in);  // values out of range are brought into it
};
extern state_section_t sound_state_section;
