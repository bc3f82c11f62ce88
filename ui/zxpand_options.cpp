#include "ui/zxpand_options.h"

#include <cstdio>
#include <cstring>

#include "files/program_files.h"
#include "files/zxpand_card.h"
#include "ui/runopts.h"
#include "files/file_list.h"
#include "base/paths.h"

zxpand_settings_t runopts_zxpand;
char runopts_zxpand_dir[PATH_BUFFER_SIZE];

namespace {

// Characters of the card's folder the field shows: the line after "  Card ".
constexpr int CARD_TEXT_CHARS = 25;

}  // namespace

void zxpand_options_open(void) {
  runopts_zxpand = zxpand_settings;
  std::snprintf(runopts_zxpand_dir, sizeof runopts_zxpand_dir, "%s", zxpand_card_dir);
}

void zxpand_options_save(void) {
  zxpand_settings = runopts_zxpand;
  std::snprintf(zxpand_card_dir, sizeof zxpand_card_dir, "%s", runopts_zxpand_dir);
}

int zxpand_options_reset_scheduled(void) {
  return std::memcmp(&runopts_zxpand, &zxpand_settings, sizeof zxpand_settings) != 0;
}

void zxpand_options_ramtop_step(int by) {
  const int kib = runopts_zxpand.ramtop_kib + by;
  if (kib >= ZXPAND_RAMTOP_MIN_KIB && kib <= ZXPAND_RAMTOP_MAX_KIB) runopts_zxpand.ramtop_kib = kib;
}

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

const char *zxpand_options_note(void) {
  return runopts_zxpand.fitted && runopts_emulator_model == 1 ? "ZXpand+ works with the ZX81" : nullptr;
}
