// The ZXpand+'s card folder on option page 1 (ui/zxpand_options.h).
#include "ui/zxpand_options.h"

#include <cstdio>
#include <cstring>

#include "files/zxpand_card.h"
#include "files/file_list.h"
#include "base/paths.h"

char runopts_zxpand_dir[PATH_BUFFER_SIZE];

namespace {

// Characters of the card's folder the field shows: the line after "  Card ".
constexpr int CARD_TEXT_CHARS = 25;

}  // namespace

void zxpand_options_card_toggle(void) {
  // A folder whose name holds a line break could not be kept in the
  // configuration file: the card goes on following the selector.
  const char *folder = load_file_dialog.dir;
  if (runopts_zxpand_dir[0] || !folder[0] || std::strpbrk(folder, "\r\n")) runopts_zxpand_dir[0] = '\0';
  else std::snprintf(runopts_zxpand_dir, sizeof runopts_zxpand_dir, "%s", folder);
}

const char *zxpand_options_card_text(void) {
  static char text[CARD_TEXT_CHARS + 1];
  if (!runopts_zxpand_dir[0]) return "file selector's folder";
  const std::size_t length = std::strlen(runopts_zxpand_dir);
  if (length <= CARD_TEXT_CHARS) return runopts_zxpand_dir;
  std::snprintf(text, sizeof text, "..%s", runopts_zxpand_dir + length - (CARD_TEXT_CHARS - 2));
  return text;
}
