// ZX81 tapes: .tzx images and .wav recordings turned into the programs on
// them, and programs turned back into either, as the machine's SAVE sends
// them.
//
// Both kinds become one pulse train first: runs of the tape input's level
// (high during the high half of each pulse, low otherwise, silence
// included) with their lengths in T-states of the ZX81's 3.25 MHz clock.
// One decoder reads bits, bytes and programs from that train by the pulse
// timing the machine's LOAD uses. No SDL here, and nothing that assumes a
// 64-bit long or size_t.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "files/tape_formats.h"  // the formats and their encoders
#include "files/tape_pulses.h"   // the record of a tape and the pulse train

// The kind a file name's extension (any letter case) names; 0 when it is
// a tape, 1 when it is not.
int tape_kind_of_name(const char *name, tape_kind_t *kind);

// Sends the pulse train of a tape held in bytes to the sink. For a .tzx
// the blocks' lines are added to tape->blocks; tape->end and
// tape->sample_rate are set. Returns 0, or 1 with *error telling why the
// file cannot be played (not the kind's format, cut short, too long).
int tape_play(const unsigned char *bytes, std::size_t size, tape_kind_t kind, tape_run_sink &sink, tape_t *tape,
              std::string *error);

// Decodes a tape held in bytes into *tape. 0, or 1 with *error.
int tape_decode(const unsigned char *bytes, std::size_t size, tape_kind_t kind, tape_t *tape, std::string *error);

// Reads and decodes the tape file at path (kind by its extension). 0, or 1
// with *error (which does not name the file).
int tape_read_file(const char *path, tape_t *tape, std::string *error);

// The program to load: the first complete one whose name equals name
// (name_size codes, the last with bit 7 set), or the first thing on the
// tape when name_size is 0; noise is passed over. Returns it, or null with *error saying why
// (the problem of the program, with its position, or that there is none)
// and, when notice is given, *notice saying it in a few words for the
// screen.
const tape_program_t *tape_find_program(const tape_t &tape, const unsigned char *name, std::size_t name_size,
                                        std::string *error, const char **notice = nullptr);

// A position on the tape as users read it: "12.3 s" or "block 4".
std::string tape_position_text(const tape_t &tape, std::uint32_t where);
// A name in ZX81 codes as text, letters in upper case.
std::string tape_name_text(const std::vector<unsigned char> &name);
// The ZX81 codes of a host text (letters of either case, digits, space and
// the machine's punctuation; anything else becomes "?"), the last with bit
// 7 set; empty for an empty text. At most TAPE_NAME_MAX codes: the rest of
// a longer text is dropped, as a tape could not hold it.
std::vector<unsigned char> tape_name_from_text(const std::string &text);
// What --tape-info prints: the blocks of an image, then every program with
// its name, length, start and the bits decided by their length.
std::string tape_info_text(const tape_t &tape);
