// The ZX Printer on port 0xFB: its mechanics follow the processor's T-state
// count, so the ROM's LPRINT, LLIST and COPY drive it unchanged, and every
// printed dot row goes to a raw PBM file (local/prtout/prtoutNNNN.pbm).
#pragma once

// Bits of a write to the printer port.
constexpr int ZXP_OUT_STYLUS = 0x80;
constexpr int ZXP_OUT_STOP = 0x04;
constexpr int ZXP_OUT_SLOW = 0x02;

// Bits of a read: the encoder pulse and the start of a line (or the stylus
// on); the other bits read as a present printer (bits 1-5 set, bit 6 clear).
constexpr int ZXP_IN_ENCODER = 0x01;
constexpr int ZXP_IN_LINE_START = 0x80;
constexpr int ZXP_IN_PRESENT = 0x3E;

constexpr int ZXP_DOTS = 256;
constexpr int ZXP_ROW_BYTES = ZXP_DOTS / 8;
// The file's header: "P4\n256 " and the height as ten characters, then a
// line feed; the height field starts at ZXP_HEIGHT_OFFSET.
constexpr int ZXP_HEADER_SIZE = 18;
constexpr int ZXP_HEIGHT_OFFSET = 7;
// Rows in one file: the next row starts a new numbered file, so that no
// printout outgrows what image viewers open.
constexpr int ZXP_ROWS_MAX = 65535;
// Failures to create the file reported on standard error; later ones are
// silent.
constexpr int ZXP_FAIL_MESSAGES = 10;

// is_out 0: a port read, returning the status byte (0x3E, 0x3F, 0xBE or
// 0xBF). is_out 1: a write of value, returning 0.
int printer_inout(int is_out, int value);

// Chooses the file of the coming machine run: one number above the highest
// printout in local/prtout. The file is created only when the run completes
// its first dot row.
void zxprinter_init(void);

// Ends a run's printing: stops the motor at the end of the frame (finishing
// the row under the stylus), brings the height in the header up to date and
// closes the file.
void zxpclose(void);

// The mechanics at rest (motor stopped, no row started); common_reset calls
// it between runs. The file and its name are left alone.
void zxp_reset(void);

// Program start: no file name, no file, no failure counted yet.
void zxp_init_defaults(void);

// Resets the mechanics and, when a file name is set, creates the file with
// height 0. A failure is reported (the first ZXP_FAIL_MESSAGES times) and
// leaves no file open.
void zxpopen(void);

// Writes the row under construction, creating the file first when none is
// open; the row is dropped when that fails. A row that cannot be written
// ends the file with the rows on disk and a notice; after ZXP_ROWS_MAX rows
// the next file begins.
void zxpout(void);

// Rewrites the height field with the rows written so far.
void zxpupdateheader(void);
