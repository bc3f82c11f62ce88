// BASIC programs as text, for both models: the lister of the program in
// memory and the tokeniser of such a listing.
//
// A listed line is the line number right-aligned in four places, then the
// line as the ROM's LIST prints it: keywords with the spaces the ROM puts
// around them, numbers without the ZX81's hidden five-byte forms. Codes
// that are no printable character have escapes, and the tokeniser takes
// them back:
//   block graphics       Unicode block elements (also "\" with two of
//                        " '.:", the left and right halves: "\' " is ▘)
//   grey chequers        ▒ whole, \~~ top half, \,, bottom half
//   inverse characters   in brackets, one by one: [A][▒][~~]; "[AB]" is
//                        taken as well
//   quote in a string    "" (the ZX81's quote image)
//   £                    the pound sign
//   any other code       \{N}, N decimal; so are ** <= >= <> in a ZX81
//                        REM and a keyword in a string that runs into
//                        letters or digits, where the tokeniser reads
//                        characters, and any code that the tokeniser
//                        would read otherwise where it stands (a keyword
//                        after a name, a quote that opens no string, a
//                        number whose hidden form is not the ROM's). An
//                        escape is the code alone: \{11} neither opens
//                        nor closes a string.
// Outside strings and REMs the tokeniser also takes a keyword typed without
// the spaces a listing gives it (PRINT"A", GOTO10, SIN(1)).
#pragma once

#include <functional>
#include <string>
#include <vector>

// The text of the model's keyword with this code ("PRINT", "**"), or null
// when the code is no keyword.
const char *basic_keyword_text(int code, int is_zx80);

// The five-byte form the ZX81 ROM gives the number written in codes (ending
// at the first code that is not part of it): returns the count of codes it
// read, or 0 when the ROM takes them for no number (then *reason says why).
using basic_number_reader = int (*)(const std::vector<unsigned char> &codes, unsigned char form[5], std::string *reason);

// The lines of the program held in mem for the model (ZX81 from 0x407D to
// D_FILE, ZX80 from 0x4028 to VARS). A pointer or line length that runs
// outside memory ends the listing there. Every line tokenises back to its
// bytes (with number_reader, needed for the ZX81): a code the tokeniser
// would read otherwise is written as its code escape.
std::vector<std::string> basic_list(int is_zx80, basic_number_reader number_reader);

// One line of a listing as the line's bytes: the line number in *number,
// the body (keywords, characters, the ZX81's hidden numbers) ending with
// NEWLINE in *body. Returns 0, or 1 with the reason in *reason when the
// line cannot be tokenised. number_reader is needed for the ZX81.
int basic_tokenise_line(const std::string &text, int is_zx80, basic_number_reader number_reader, int *number,
                        std::vector<unsigned char> *body, std::string *reason);

// The program's bytes (every line with its number, and on the ZX81 its
// length) from the text of a whole listing; lines that are empty or only
// spaces are skipped. Returns 0, or 1 with "line N: reason" (N counted in
// the text from 1) in *reason.
// Hands each line of a listing that holds more than spaces to line, with
// its number in the text (from 1; a byte order mark before the first is
// skipped), until line gives a reason: then returns 1 with *reason
// "line N: " and that reason; 0 when every line was taken.
int basic_text_lines(const std::string &text, const std::function<std::string(const std::string &line)> &line,
                     std::string *reason);

int basic_tokenise(const std::string &text, int is_zx80, basic_number_reader number_reader,
                   std::vector<unsigned char> *program, std::string *reason);

// Appends one line to a program's bytes: its number, on the ZX81 the
// body's length, then the body (which ends with NEWLINE).
void basic_append_line(std::vector<unsigned char> *program, int number, const std::vector<unsigned char> &body,
                       int is_zx80);
