/*
 * Saves a table of typed pointers as bytes and loads them back, passing each value through a
 * uint32_t so that the byte loops need only a field's width. The bytes carry no tags or lengths,
 * so decoding needs the same table in the same order as encoding.
 */
#include "base/state_fields.h"

state_section_t sound_state_section;

namespace {

uint32_t field_get(const state_field &field) {
  switch (field.kind) {
    case STATE_U8: return *static_cast<unsigned char *>(field.value);
    case STATE_U16: return *static_cast<unsigned short *>(field.value);
    case STATE_U32: return *static_cast<unsigned int *>(field.value);
    // A negative int becomes its two's complement pattern, -2 as 0xFFFFFFFE, and field_set casts
    // it back.
    default: return static_cast<uint32_t>(*static_cast<int *>(field.value));
  }
}

void field_set(const state_field &field, uint32_t value) {
  switch (field.kind) {
    case STATE_U8: *static_cast<unsigned char *>(field.value) = static_cast<unsigned char>(value); break;
    case STATE_U16: *static_cast<unsigned short *>(field.value) = static_cast<unsigned short>(value); break;
    case STATE_U32: *static_cast<unsigned int *>(field.value) = value; break;
    default: *static_cast<int *>(field.value) = static_cast<int>(value); break;
  }
}

}  // namespace

std::size_t state_fields_encode(const state_field *fields, std::size_t count, unsigned char *out) {
  std::size_t at = 0;
  for (std::size_t k = 0; k < count; k++) {
    const uint32_t value = field_get(fields[k]);
    // Shifting puts the lowest byte first on any host: a STATE_U16 of 0x1234 goes out as 0x34,
    // 0x12.
    for (int n = 0; n < state_width(fields[k].kind); n++) out[at++] = static_cast<unsigned char>(value >> (8 * n));
  }
  return at;
}

std::size_t state_fields_decode(const state_field *fields, std::size_t count, const unsigned char *in) {
  std::size_t at = 0;
  for (std::size_t k = 0; k < count; k++) {
    uint32_t value = 0;
    for (int n = 0; n < state_width(fields[k].kind); n++) value |= static_cast<uint32_t>(in[at++]) << (8 * n);
    field_set(fields[k], value);
  }
  return at;
}
