// The libretro core driven by a small frontend of the tests: what it tells
// the frontend, the picture of a program, typing, sound, states and the
// refusals.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "libretro/core_frontend.h"
#include "sound/signal.h"
#include "support/roms.h"
#include "tools/screen_text.h"

namespace {

using vemix_test::CoreFrontend;

const std::string PROGRAMS = std::string(VEMIX_SOURCE_DIR) + "/../shared/programs";
constexpr int BOOT_FRAMES = 200;  // the ROM's memory test and first screen at 16 KiB

std::string temp_dir(void) {
  char tmpl[] = "/tmp/vemix-core-XXXXXX";
  if (!mkdtemp(tmpl)) return "";
  return tmpl;
}

class Core : public ::testing::Test {
 protected:
  static CoreFrontend *front;
  std::string save_dir, empty_dir;

  static void SetUpTestSuite() {
    front = new CoreFrontend;
    if (!front->open(VEMIX_LIBRETRO_CORE)) {
      delete front;
      front = nullptr;
    }
  }

  void SetUp() override {
    ASSERT_NE(front, nullptr) << "cannot open " << VEMIX_LIBRETRO_CORE << ": " << dlerror();
    save_dir = temp_dir();
    empty_dir = temp_dir();
    front->system_dir = vemix_test::rom_dir();
    front->save_dir = save_dir;
    front->accepts_rgb565 = true;
    front->buttons = 0;
    front->samples.clear();
    front->frame_pairs.clear();
    for (const std::string &key : front->option_keys) front->variables.erase(key);
    front->variables = defaults;
  }

  void TearDown() override {
    if (front) front->unload_game();
    std::string cmd = "rm -rf '" + save_dir + "' '" + empty_dir + "'";
    if (std::system(cmd.c_str()) != 0) ADD_FAILURE() << "cannot remove " << cmd;
  }

  static std::map<std::string, std::string> defaults;

  // The screen as text, read with the ROM's character patterns.
  std::vector<std::string> screen_lines(void) {
    unsigned char rom[8192];
    EXPECT_EQ(vemix_test::read_rom("zx81.rom", rom, sizeof rom), sizeof rom);
    CoreFrontend &f = *front;
    auto ink = [&f](int x, int y) {
      uint32_t p = f.pixel(x, y);
      return ((p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF)) < 384;
    };
    return screen_text::decode(ink, f.width, f.height, 1, rom + screen_text::ZX81_CHARSET_ADDRESS);
  }

  bool screen_shows(const std::string &text) {
    for (const std::string &line : screen_lines())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }

  // The lines that show anything, without the spaces around them.
  std::vector<std::string> shown_lines(void) {
    std::vector<std::string> shown;
    for (const std::string &line : screen_lines()) {
      size_t first = line.find_first_not_of(' ');
      if (first != std::string::npos) shown.push_back(line.substr(first, line.find_last_not_of(' ') - first + 1));
    }
    return shown;
  }

  std::string screen_dump(void) {
    std::string all;
    for (const std::string &line : screen_lines()) all += line + "\n";
    return all;
  }
};

CoreFrontend *Core::front = nullptr;
std::map<std::string, std::string> Core::defaults;

TEST_F(Core, TellsTheFrontendWhatItIs) {
  retro_system_info info;
  front->get_system_info(&info);
  EXPECT_STREQ(info.library_name, "vemix");
  EXPECT_STREQ(info.valid_extensions, "p|81|o|80");
  EXPECT_TRUE(info.need_fullpath);
  EXPECT_TRUE(front->no_game_supported);

  VEMIX_REQUIRE_ROM("zx81.rom");
  ASSERT_TRUE(front->load(""));
  retro_system_av_info av;
  front->get_system_av_info(&av);
  EXPECT_EQ(av.geometry.base_width, 320u);
  EXPECT_EQ(av.geometry.base_height, 240u);
  EXPECT_DOUBLE_EQ(av.timing.fps, 50.0);
  EXPECT_DOUBLE_EQ(av.timing.sample_rate, 32000.0);
  EXPECT_EQ(front->format, RETRO_PIXEL_FORMAT_RGB565);

  // Every pad button has a name in the remapping menu.
  ASSERT_EQ(front->descriptors.size(), 12u);
  for (const retro_input_descriptor &d : front->descriptors) EXPECT_NE(std::string(d.description), "") << d.id;
  EXPECT_NE(front->keyboard, nullptr);
  for (const char *key : {"vemix_model", "vemix_ram", "vemix_sound", "vemix_acb", "vemix_volume", "vemix_ink",
                          "vemix_paper"})
    EXPECT_NE(std::find(front->option_keys.begin(), front->option_keys.end(), key), front->option_keys.end()) << key;

  // The ROM and the 16 KiB of RAM, where cheats and achievements look.
  ASSERT_EQ(front->memory.size(), 2u);
  EXPECT_EQ(front->memory[1].start, 0x4000u);
  EXPECT_EQ(front->memory[1].len, 16384u);
  EXPECT_EQ(front->get_memory_size(RETRO_MEMORY_SYSTEM_RAM), 16384u);
}

TEST_F(Core, BootsWithoutAProgram) {
  VEMIX_REQUIRE_ROM("zx81.rom");
  ASSERT_TRUE(front->load(""));
  front->frames(BOOT_FRAMES);
  ASSERT_EQ(front->width, 320);
  // The K cursor alone at the bottom.
  EXPECT_EQ(shown_lines(), std::vector<std::string>{"K"}) << screen_dump();
}

TEST_F(Core, AMissingRomIsRefusedWithItsNameAndFolder) {
  struct {
    const char *program;
    const char *rom;
  } cases[] = {{"", "zx81.rom"}, {"zx81/hello.p", "zx81.rom"}, {"zx80/life.o", "zx80.rom"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.program);
    front->system_dir = empty_dir;
    std::string program = c.program[0] ? PROGRAMS + "/" + c.program : "";
    EXPECT_FALSE(front->load(program));
    ASSERT_EQ(front->messages.size(), 1u);
    EXPECT_NE(front->messages[0].find(c.rom), std::string::npos) << front->messages[0];
    EXPECT_NE(front->messages[0].find(empty_dir), std::string::npos) << front->messages[0];
    // Nothing runs, and a later load with the ROM works.
    front->run();
    front->system_dir = vemix_test::rom_dir();
  }
  VEMIX_REQUIRE_ROM("zx81.rom");
  EXPECT_TRUE(front->load(""));
}

TEST_F(Core, TypingOnTheKeyboardCallbackGivesTheAnswer) {
  VEMIX_REQUIRE_ROM("zx81.rom");
  ASSERT_TRUE(front->load(""));
  front->frames(BOOT_FRAMES);
  // P is PRINT in K mode; + is SHIFT K.
  const std::vector<std::vector<unsigned>> chords = {
      {RETROK_p}, {RETROK_1}, {RETROK_LSHIFT, RETROK_k}, {RETROK_1}, {RETROK_RETURN}};
  for (const auto &chord : chords) {
    for (unsigned key : chord) front->key(key, true), front->frames(2);
    front->frames(6);
    for (unsigned key : chord) front->key(key, false), front->frames(2);
    front->frames(6);
  }
  front->frames(50);
  EXPECT_EQ(shown_lines(), (std::vector<std::string>{"2", "0/0"})) << screen_dump();
}

}  // namespace
