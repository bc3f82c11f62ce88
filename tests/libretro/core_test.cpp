// The libretro core driven by a small frontend of the tests: what it tells
// the frontend, the picture of a program, typing, sound, states and the
// refusals.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <cstdlib>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/headless.h"
#include "files/tape.h"
#include "engine/run_loop.h"
#include "engine/executive.h"
#include "engine/sdl_start_up.h"
#include "ui/hotspots.h"
#include "sound/sound_device.h"
#include "input/sdl_keyboard.h"
#include "libretro/core_frontend.h"
#include "sound/signal.h"
#include "support/allocation_failure.h"
#include "support/roms.h"
#include "video/video_fixture.h"
#include "base/roms.h"
#include "ui/requests.h"

namespace {

using vemix_test::CoreFrontend;

const std::string PROGRAMS = std::string(VEMIX_SOURCE_DIR) + "/../shared/programs";
constexpr int BOOT_FRAMES = 200;
// A program playing notes on the sound board, assembled by the build.
const std::string TUNE = std::string(VEMIX_SOUND_PROGRAMS_DIR) + "/tune.p";
bool tune_assembled(void) { return access(TUNE.c_str(), R_OK) == 0; }  // the ROM's memory test and first screen at 16 KiB

std::string temp_dir(void) {
  char tmpl[] = "/tmp/vemix-core-XXXXXX";
  if (!mkdtemp(tmpl)) return "";
  return tmpl;
}

// One frontend for every test, as a frontend keeps a core loaded across
// games: each test loads its game and unloads it again.
CoreFrontend *shared_frontend(void) {
  static CoreFrontend *front = nullptr;
  static bool tried = false;
  if (!tried) {
    tried = true;
    front = new CoreFrontend;
    if (!front->open(VEMIX_LIBRETRO_CORE)) front = nullptr;
  }
  return front;
}

// The option values the core announced, before any test changed one.
const std::map<std::string, std::string> &option_defaults(void) {
  static const std::map<std::string, std::string> defaults = shared_frontend()->variables;
  return defaults;
}

class Core : public ::testing::Test {
 protected:
  CoreFrontend *front = nullptr;
  std::string save_dir, empty_dir;

  void SetUp() override {
    front = shared_frontend();
    ASSERT_NE(front, nullptr) << "cannot open " << VEMIX_LIBRETRO_CORE;
    save_dir = temp_dir();
    empty_dir = temp_dir();
    front->system_dir = vemix_test::rom_dir();
    front->save_dir = save_dir;
    front->accepts_rgb565 = true;
    front->buttons = 0;
    front->samples.clear();
    front->frame_pairs.clear();
    front->variables = option_defaults();
  }

  void TearDown() override {
    if (front) front->unload_game();
    std::string cmd = "rm -rf '" + save_dir + "' '" + empty_dir + "'";
    if (std::system(cmd.c_str()) != 0) ADD_FAILURE() << "cannot remove " << cmd;
  }

  // The screen as text, read with the ROM's character patterns.
  std::vector<std::string> screen_lines(void) {
    unsigned char rom[8192];
    EXPECT_EQ(vemix_test::read_rom("zx81.rom", rom, sizeof rom), sizeof rom);
    return front->screen_lines(rom);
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

  // The tune program on the Quicksilva board, 100 frames in.
  void play_tune_on_quicksilva(void) {
    front->variables["vemix_sound"] = "quicksilva";
    ASSERT_TRUE(front->load(TUNE));
    front->frames(100);
  }

  std::string screen_dump(void) {
    std::string all;
    for (const std::string &line : screen_lines()) all += line + "\n";
    return all;
  }
};


TEST_F(Core, TellsTheFrontendWhatItIs) {
  retro_system_info info;
  front->get_system_info(&info);
  EXPECT_STREQ(info.library_name, "vemix");
  EXPECT_STREQ(info.valid_extensions, "p|81|p81|o|80|tzx|wav");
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
  std::vector<std::string> names;
  for (const retro_input_descriptor &d : front->descriptors) names.push_back(d.description);
  // UP ... START: what the handheld's default table types in the emulator.
  EXPECT_EQ(names, (std::vector<std::string>{"ZX 7", "ZX 6", "ZX 5", "ZX 8", "ZX 0", "ZX 9", "ZX NEWLINE", "ZX Y",
                                             "ZX 1", "ZX 2", "Virtual keyboard", "ZX 4"}));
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

// A frontend without version 2 of the core options gets them as variables,
// each with its default first.
TEST_F(Core, OptionsComeAsVariablesToAnOlderFrontend) {
  front->options_version = 1;
  front->announce_again();
  front->options_version = 2;
  front->announce_again();
  ASSERT_EQ(front->variables_v0.size(), front->option_keys.size());
  for (const auto &[key, value] : front->variables_v0) {
    SCOPED_TRACE(key);
    size_t semicolon = value.find("; ");
    ASSERT_NE(semicolon, std::string::npos) << value;
    std::string values = value.substr(semicolon + 2);
    EXPECT_EQ(values.substr(0, values.find('|')), option_defaults().at(key)) << value;
    EXPECT_NE(values.find('|'), std::string::npos) << "a single value: " << value;
  }
}

TEST_F(Core, BootsWithoutAProgram) {
  VEMIX_REQUIRE_ROM("zx81.rom");
  ASSERT_TRUE(front->load(""));
  front->frames(BOOT_FRAMES);
  ASSERT_EQ(front->width, 320);
  // The K cursor alone at the bottom.
  EXPECT_EQ(shown_lines(), std::vector<std::string>{"K"}) << screen_dump();
  // Without a sound device every frame still brings a frame of silence.
  for (size_t pairs : front->frame_pairs) ASSERT_EQ(pairs, 640u);
  EXPECT_TRUE(std::all_of(front->samples.begin(), front->samples.end(), [](int16_t s) { return s == 0; }));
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

// A system or save folder whose path is too long for the core is refused
// with its name, rather than another folder used in its place.
TEST_F(Core, AFolderWithATooLongPathIsRefused) {
  VEMIX_REQUIRE_ROM("zx81.rom");
  const std::string long_dir = empty_dir + "/" + std::string(300, 'd');
  for (std::string CoreFrontend::*folder : {&CoreFrontend::system_dir, &CoreFrontend::save_dir}) {
    const std::string kept = front->*folder;
    front->*folder = long_dir;
    EXPECT_FALSE(front->load(""));
    front->*folder = kept;
    ASSERT_EQ(front->messages.size(), 1u);
    EXPECT_NE(front->messages[0].find(long_dir), std::string::npos) << front->messages[0];
    front->unload_game();
  }
}

// Content the machine cannot load is refused with its name, whatever it is,
// rather than a bare machine started in its place.
TEST_F(Core, ContentThatCannotBeLoadedIsRefusedWithItsName) {
  VEMIX_REQUIRE_ROM("zx81.rom");
  const std::string hello = PROGRAMS + "/zx81/hello.p";
  struct {
    const char *name;
    void (*make)(const std::string &path, const std::string &hello);
  } cases[] = {
      {"absent.p", [](const std::string &, const std::string &) {}},
      {"folder.p", [](const std::string &path, const std::string &) { mkdir(path.c_str(), 0755); }},
      {"pipe.p", [](const std::string &path, const std::string &) { mkfifo(path.c_str(), 0644); }},
      {"hello", [](const std::string &path, const std::string &hello) { std::filesystem::copy_file(hello, path); }},
      {"noise.tzx", [](const std::string &path, const std::string &) { std::ofstream(path) << "not a tape"; }},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = empty_dir + "/" + c.name;
    c.make(path, hello);
    EXPECT_FALSE(front->load(path));
    ASSERT_EQ(front->messages.size(), 1u);
    EXPECT_NE(front->messages[0].find(path), std::string::npos) << front->messages[0];
    front->run();
  }
  ASSERT_TRUE(front->load(hello));
  front->frames(BOOT_FRAMES);
  EXPECT_TRUE(screen_shows("HELLO")) << screen_dump();
}

TEST_F(Core, TypingOnTheKeyboardCallbackGivesTheAnswer) {
  VEMIX_REQUIRE_ROM("zx81.rom");
  ASSERT_TRUE(front->load(""));
  front->frames(BOOT_FRAMES);
  front->type(vemix_test::PRINT_ONE_PLUS_ONE);
  front->frames(50);
  EXPECT_EQ(shown_lines(), (std::vector<std::string>{"2", "0/0"})) << screen_dump();
}

// The program as `vemix hello.p` runs it here, headless on a 320 x 240
// screen, and the core: the same picture, pixel for pixel.
class CoreAgainstProgram : public vemix_test::VideoFixture {};

TEST_F(CoreAgainstProgram, HelloShowsWhatTheProgramShows) {
  VEMIX_REQUIRE_ROM("zx81.rom");
  CoreFrontend *front = shared_frontend();
  ASSERT_NE(front, nullptr);
  const std::string hello = PROGRAMS + "/zx81/hello.p";
  constexpr int FRAMES = 250;

  for (const char *image : {"zx80font.bmp", "zx81font.bmp", "zx82font.bmp", "vemixicons.bmp", "zx80kybd.bmp",
                            "zx81kybd.bmp"})
    std::filesystem::copy_file(std::string(VEMIX_BINARY_DIR) + "/data/" + image, data + "/" + image,
                               std::filesystem::copy_options::overwrite_existing);
  ASSERT_EQ(vemix_test::read_rom("zx81.rom", zx81rom.data, ZX81_ROM_SIZE), (size_t)ZX81_ROM_SIZE);
  set_mode(320, 240);
  sdl_keyboard_init();
  hotspots_init();
  ASSERT_EQ(com_line_set_filename(hello.c_str()), 0);
  com_line_queue_load();
  component_executive();
  emulator_request = 0;
  headless_enable();
  headless.draw = 1;
  headless_run_frames(FRAMES);
  headless_disable();
  std::vector<uint32_t> program(320 * 240);
  for (int y = 0; y < 240; y++)
    for (int x = 0; x < 320; x++) {
      uint16_t p;
      std::memcpy(&p, static_cast<unsigned char *>(video.screen->pixels) + y * video.screen->pitch + 2 * x, 2);
      program[y * 320 + x] = vemix_test::rgb565_to_rgb(p);
    }

  std::string save_dir = temp_dir();
  front->system_dir = vemix_test::rom_dir();
  front->save_dir = save_dir;
  front->accepts_rgb565 = true;
  front->variables = option_defaults();
  ASSERT_TRUE(front->load(hello));
  front->frames(FRAMES);
  front->unload_game();
  std::filesystem::remove_all(save_dir);
  ASSERT_EQ(front->picture.size(), program.size());
  EXPECT_NE(std::count(program.begin(), program.end(), program[0]), (long)program.size()) << "a blank screen";
  size_t differing = 0;
  for (size_t n = 0; n < program.size(); n++) differing += front->picture[n] != program[n];
  EXPECT_EQ(differing, 0u) << "pixels differ";
}

// A ZX81 program with its name (.p81) and a tape, image or recording, load
// their first program as the command line does.
TEST_F(Core, NamedProgramsAndTapesLoad) {
  VEMIX_REQUIRE_ROM("zx81.rom");
  std::ifstream in(PROGRAMS + "/zx81/hello.p", std::ios::binary);
  std::vector<unsigned char> program((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(program.empty());
  const std::vector<unsigned char> name = tape_name_from_text("HELLO");
  struct {
    const char *file;
    std::vector<unsigned char> bytes;
  } tapes[] = {
      {"hello.p81", name},
      {"hello.tzx", tape_encode_tzx(name, program.data(), program.size())},
      {"hello.wav", tape_encode_wav(name, program.data(), program.size())},
  };
  tapes[0].bytes.insert(tapes[0].bytes.end(), program.begin(), program.end());
  for (const auto &tape : tapes) {
    SCOPED_TRACE(tape.file);
    const std::string path = empty_dir + "/" + tape.file;
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char *>(tape.bytes.data()), tape.bytes.size());
    ASSERT_TRUE(front->load(path));
    front->frames(BOOT_FRAMES);
    EXPECT_TRUE(screen_shows("HELLO")) << screen_dump();
    front->unload_game();
  }
}

// A program named relative to the frontend's folder loads, and the
// frontend's folder is its own again after each call, also once the
// frontend has moved to another folder between frames.
TEST_F(Core, KeepsToTheFrontendsFolder) {
  VEMIX_REQUIRE_ROM("zx81.rom");
  char before[PATH_MAX];
  ASSERT_NE(getcwd(before, sizeof before), nullptr);
  ASSERT_EQ(chdir((PROGRAMS + "/zx81").c_str()), 0);
  const bool loaded = front->load("hello.p");
  char during[PATH_MAX];
  const bool known = getcwd(during, sizeof during) != nullptr;
  if (loaded) front->frames(BOOT_FRAMES);
  const bool shows = loaded && screen_shows("HELLO");
  ASSERT_EQ(chdir(empty_dir.c_str()), 0);
  if (loaded) front->frames(2);
  char after[PATH_MAX];
  const bool known_after = getcwd(after, sizeof after) != nullptr;
  ASSERT_EQ(chdir(before), 0);
  ASSERT_TRUE(loaded);
  EXPECT_TRUE(shows) << screen_dump();
  ASSERT_TRUE(known && known_after);
  EXPECT_EQ(std::filesystem::path(during), std::filesystem::canonical(PROGRAMS + "/zx81"));
  EXPECT_EQ(std::filesystem::path(after), std::filesystem::canonical(empty_dir));
}

// The working folder is the whole process's: while the core runs 1,000
// frames, saves a program and resets, a thread of the frontend's finds the
// frontend's folder its working folder every time and its relative files
// there, and what the core writes lands in the core's own folder.
TEST_F(Core, NeverMovesTheFrontendsWorkingFolder) {
  VEMIX_REQUIRE_ROM("zx81.rom");
  char before[PATH_MAX];
  ASSERT_NE(getcwd(before, sizeof before), nullptr);
  ASSERT_EQ(chdir(empty_dir.c_str()), 0);
  const std::filesystem::path frontend_folder = std::filesystem::canonical(empty_dir);
  std::atomic<bool> stop{false};
  std::atomic<int> probes{0}, elsewhere{0}, missed{0};
  std::thread frontend_thread([&] {
    while (!stop) {
      char cwd[PATH_MAX];
      if (!getcwd(cwd, sizeof cwd) || std::filesystem::path(cwd) != frontend_folder) elsewhere++;
      const int n = probes++;
      std::ofstream("probe.txt") << n;
      int read_back = -1;
      std::ifstream("probe.txt") >> read_back;
      struct stat st;
      if (read_back != n || stat((frontend_folder / "probe.txt").c_str(), &st) != 0) missed++;
    }
  });
  const bool loaded = front->load("");
  if (loaded) {
    front->frames(BOOT_FRAMES);
    // SAVE "X"
    front->type({{RETROK_s}, {RETROK_LSHIFT, RETROK_p}, {RETROK_x}, {RETROK_LSHIFT, RETROK_p}, {RETROK_RETURN}});
    front->frames(BOOT_FRAMES);
    const int run = static_cast<int>(front->frame_pairs.size());
    front->reset();
    front->frames(1000 - run);
  }
  stop = true;
  frontend_thread.join();
  ASSERT_EQ(chdir(before), 0);
  ASSERT_TRUE(loaded);
  EXPECT_GT(probes.load(), 0);
  EXPECT_EQ(elsewhere.load(), 0) << "of " << probes.load() << " looks at the working folder";
  EXPECT_EQ(missed.load(), 0) << "of " << probes.load() << " relative writes";
  EXPECT_TRUE(std::filesystem::exists(save_dir + "/vemix/x.p")) << "the core's SAVE";
  std::vector<std::string> in_frontend_folder;
  for (const auto &entry : std::filesystem::directory_iterator(frontend_folder))
    in_frontend_folder.push_back(entry.path().filename());
  EXPECT_EQ(in_frontend_folder, std::vector<std::string>{"probe.txt"});
}

// A frontend that leaves a callback unset: the core never calls through
// null. Without the environment it cannot agree on a picture and refuses
// the game; without any other it runs.
TEST_F(Core, AFrontendThatSetsNoCallbackDoesNotCrashTheCore) {
  VEMIX_REQUIRE_ROM("zx81.rom");
  struct Case {
    const char *missing;
    void (*unset)(CoreFrontend &);
    bool loads;
  } cases[] = {
      {"environment", [](CoreFrontend &f) { f.set_environment(nullptr); }, false},
      {"video", [](CoreFrontend &f) { f.set_video_refresh(nullptr); }, true},
      {"audio", [](CoreFrontend &f) { f.set_audio_sample_batch(nullptr), f.set_audio_sample(nullptr); }, true},
      {"input", [](CoreFrontend &f) { f.set_input_poll(nullptr), f.set_input_state(nullptr); }, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.missing);
    c.unset(*front);
    EXPECT_EQ(front->load(PROGRAMS + "/zx81/hello.p"), c.loads);
    front->frames(3);
    front->reset();
    front->frames(3);
    front->unload_game();
    front->install_callbacks();
  }
  ASSERT_TRUE(front->load(PROGRAMS + "/zx81/hello.p"));
}

// Memory running out while the core reads a file fails that load, with a
// message, and never the frontend; the next load works.
TEST_F(Core, MemoryRunningOutFailsTheLoadNotTheFrontend) {
  VEMIX_REQUIRE_ROM("zx81.rom");
  std::vector<unsigned char> program;
  {
    std::ifstream in(PROGRAMS + "/zx81/tetris16K.p", std::ios::binary);
    program.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  ASSERT_FALSE(program.empty());
  const std::vector<unsigned char> tape = tape_encode_tzx(tape_name_from_text("TETRIS"), program.data(), program.size());
  std::vector<unsigned char> p81 = tape_name_from_text("TETRIS");
  p81.insert(p81.end(), program.begin(), program.end());
  for (const auto &[name, bytes] : {std::pair{"tetris.tzx", tape}, std::pair{"tetris.p81", p81}}) {
    SCOPED_TRACE(name);
    const std::string path = save_dir + "/" + name;
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char *>(bytes.data()), bytes.size());
    bool loaded;
    {
      // Blocks of a message succeed, those of a file's bytes do not.
      const vemix_test::allocation_limit small(1024);
      loaded = front->load(path);
    }
    EXPECT_FALSE(loaded);
    EXPECT_TRUE(vemix_test::allocation_limit::refused());
    EXPECT_FALSE(front->messages.empty());
    front->unload_game();
    ASSERT_TRUE(front->load(path)) << (front->messages.empty() ? "" : front->messages[0]);
    front->unload_game();
  }
}

// A system folder named relative to the frontend's folder, or none (the
// frontend's folder itself), is found there.
TEST_F(Core, ARelativeSystemFolderIsTheFrontends) {
  VEMIX_REQUIRE_ROM("zx81.rom");
  char before[PATH_MAX];
  ASSERT_NE(getcwd(before, sizeof before), nullptr);
  std::filesystem::create_directory(empty_dir + "/system");
  for (const std::string &dir : {empty_dir, empty_dir + "/system"})
    std::filesystem::copy_file(vemix_test::rom_path("zx81.rom"), dir + "/zx81.rom");
  const char *dirs[] = {"", "system", "./system"};
  std::string refusals;
  ASSERT_EQ(chdir(empty_dir.c_str()), 0);
  for (const char *dir : dirs) {
    front->system_dir = dir;
    if (!front->load("")) refusals += std::string("'") + dir + "': " + (front->messages.empty() ? "" : front->messages[0]) + "\n";
    front->unload_game();
  }
  ASSERT_EQ(chdir(before), 0);
  EXPECT_EQ(refusals, "");
}

// The frontend's reset starts the program again from its file.
TEST_F(Core, ResetStartsTheProgramAgain) {
  VEMIX_REQUIRE_ROM("zx81.rom");
  ASSERT_TRUE(front->load(PROGRAMS + "/zx81/hello.p"));
  front->frames(BOOT_FRAMES);
  std::vector<uint32_t> started = front->picture;
  front->type(vemix_test::PRINT_ONE_PLUS_ONE);
  front->frames(50);
  ASSERT_NE(front->picture, started);
  front->reset();
  front->frames(BOOT_FRAMES);
  EXPECT_TRUE(front->picture == started) << screen_dump();
}

// A game starts on a fresh machine whatever the game before left behind:
// a program stopped in the ROM's start, or a load refused.
TEST_F(Core, AGameStartsAsIfFirstWhateverTheLastLeft) {
  VEMIX_REQUIRE_ROM("zx81.rom");
  VEMIX_REQUIRE_ROM("zx80.rom");
  const std::string life = PROGRAMS + "/zx80/life.o";
  std::vector<uint32_t> first;
  struct {
    const char *program;
    int frames;
    bool loads;
  } before[] = {{"zx80/life.o", BOOT_FRAMES, true}, {"zx81/hello.p", 10, true}, {"zx80/life.o", 10, true},
                {"zx80/absent.o", 10, false}};
  for (const auto &game : before) {
    SCOPED_TRACE(game.program);
    ASSERT_EQ(front->load(PROGRAMS + "/" + game.program), game.loads);
    front->frames(game.frames);
    front->unload_game();
    ASSERT_TRUE(front->load(life));
    front->frames(BOOT_FRAMES);
    if (first.empty()) first = front->picture;
    else EXPECT_TRUE(front->picture == first) << screen_dump();
    front->unload_game();
  }
}

// A reset after the program's file has gone says so, naming the file.
TEST_F(Core, AResetWithoutTheProgramsFileSaysSo) {
  VEMIX_REQUIRE_ROM("zx81.rom");
  const std::string copy = empty_dir + "/hello.p";
  std::filesystem::copy_file(PROGRAMS + "/zx81/hello.p", copy);
  ASSERT_TRUE(front->load(copy));
  front->frames(BOOT_FRAMES);
  ASSERT_TRUE(front->messages.empty());
  std::filesystem::remove(copy);
  front->reset();
  front->frames(BOOT_FRAMES);
  ASSERT_EQ(front->messages.size(), 1u);
  EXPECT_NE(front->messages[0].find(copy), std::string::npos) << front->messages[0];
}

// The pad types through the handheld's default table: A is 0, B 9, L 1,
// R 2 and START 4 in the emulator.
TEST_F(Core, ThePadTypesTheHandheldsKeys) {
  VEMIX_REQUIRE_ROM("zx81.rom");
  ASSERT_TRUE(front->load(""));
  front->frames(BOOT_FRAMES);
  for (unsigned button : {RETRO_DEVICE_ID_JOYPAD_A, RETRO_DEVICE_ID_JOYPAD_B, RETRO_DEVICE_ID_JOYPAD_L,
                          RETRO_DEVICE_ID_JOYPAD_R, RETRO_DEVICE_ID_JOYPAD_START})
    front->press_button(button);
  front->frames(10);
  EXPECT_EQ(shown_lines(), std::vector<std::string>{"09124K"}) << screen_dump();
}

// SELECT shows the product's virtual keyboard over the picture; the D-pad
// moves its selection and B presses the key selected.
TEST_F(Core, SelectShowsTheVirtualKeyboardAndBPressesItsKeys) {
  VEMIX_REQUIRE_ROM("zx81.rom");
  ASSERT_TRUE(front->load(""));
  front->frames(BOOT_FRAMES);
  std::vector<uint32_t> plain = front->picture;
  front->press_button(RETRO_DEVICE_ID_JOYPAD_SELECT);
  EXPECT_NE(front->picture, plain) << "no keyboard shown";
  front->press_button(RETRO_DEVICE_ID_JOYPAD_B);
  front->press_button(RETRO_DEVICE_ID_JOYPAD_RIGHT);
  front->press_button(RETRO_DEVICE_ID_JOYPAD_B);
  front->press_button(RETRO_DEVICE_ID_JOYPAD_SELECT);
  front->frames(10);
  EXPECT_EQ(front->picture.size(), plain.size());
  // The keyboard opens on J, LOAD in the keyword cursor; RIGHT moves to K.
  EXPECT_EQ(shown_lines(), std::vector<std::string>{"LOAD KL"}) << screen_dump();
}

// A frontend that takes no RGB565 gets the same picture as XRGB8888.
TEST_F(Core, ThePictureComesAsXrgb8888WhenRgb565IsRefused) {
  VEMIX_REQUIRE_ROM("zx81.rom");
  ASSERT_TRUE(front->load(PROGRAMS + "/zx81/hello.p"));
  front->frames(BOOT_FRAMES);
  std::vector<uint32_t> rgb565 = front->picture;
  front->unload_game();
  front->accepts_rgb565 = false;
  ASSERT_TRUE(front->load(PROGRAMS + "/zx81/hello.p"));
  EXPECT_EQ(front->format, RETRO_PIXEL_FORMAT_XRGB8888);
  front->frames(BOOT_FRAMES);
  ASSERT_EQ(front->picture.size(), rgb565.size());
  size_t differing = 0;
  for (size_t n = 0; n < rgb565.size(); n++) differing += (front->picture[n] & 0xF8FCF8) != rgb565[n];
  EXPECT_EQ(differing, 0u);
  EXPECT_TRUE(screen_shows("HELLO")) << screen_dump();
}

// The Chroma 81 through its core option: the attribute test in colour, in
// RGB565 and XRGB8888 alike (its red border, the palette's colours).
TEST_F(Core, TheChromaOptionShowsTheAttributeTestInColourInBothFormats) {
  VEMIX_REQUIRE_ROM("zx81.rom");
  const std::string program = std::string(VEMIX_MACHINE_PROGRAMS_DIR) + "/chroma_attributes.p";
  if (!std::ifstream(program)) GTEST_SKIP() << program << " was not assembled: install pasmo";
  for (bool rgb565 : {true, false}) {
    SCOPED_TRACE(rgb565 ? "RGB565" : "XRGB8888");
    front->unload_game();
    front->accepts_rgb565 = rgb565;
    front->variables["vemix_chroma"] = "enabled";
    ASSERT_TRUE(front->load(program));
    front->frames(BOOT_FRAMES);
    EXPECT_EQ(front->pixel(2, 30) & 0xF8FCF8, 0xC00000u) << "the red border";
    std::set<uint32_t> colours;
    for (uint32_t pixel : front->picture) colours.insert(pixel & 0xF8FCF8);
    EXPECT_GE(colours.size(), 15u);
  }
  front->variables["vemix_chroma"] = "disabled";
}

// The Quicksilva board's tone through the audio callback, every frame's
// samples in that frame.
TEST_F(Core, TheQuicksilvaToneReachesTheAudioCallback) {
  VEMIX_REQUIRE_ROM("zx81.rom");
  if (!tune_assembled()) GTEST_SKIP() << TUNE << " was not assembled: install pasmo";
  play_tune_on_quicksilva();
  for (size_t pairs : front->frame_pairs) ASSERT_EQ(pairs, 640u);
  std::vector<int> left;
  for (size_t n = 0; n < front->samples.size(); n += 2) left.push_back(front->samples[n]);
  std::vector<vemix_test::note_t> notes = vemix_test::notes_of(left, 640);
  std::vector<double> heard;
  for (const vemix_test::note_t &note : notes)
    if (note.hz > 0 && note.windows >= 20) heard.push_back(note.hz);
  ASSERT_FALSE(heard.empty()) << "no tone heard";
  const double expected = 812500.0 / (16.0 * 97);  // the board's clock, tune.asm's first period
  EXPECT_TRUE(vemix_test::within_percent(heard[0], expected, 1)) << heard[0] << " Hz, expected " << expected;
}

// A state saved, the machine run on and the state restored: the frames
// after it show the same picture and leave the same machine.
TEST_F(Core, ARestoredStateGivesTheSamePictureAndMemory) {
  VEMIX_REQUIRE_ROM("zx81.rom");
  ASSERT_TRUE(front->load(PROGRAMS + "/zx81/clock.p"));
  front->frames(BOOT_FRAMES);
  const size_t size = front->serialize_size();
  std::vector<unsigned char> saved(size), after(size), again(size);
  ASSERT_TRUE(front->serialize(saved.data(), size));
  // A picture is completed at each VSYNC: two frames draw one wholly after the restore.
  front->frames(2);
  std::vector<uint32_t> picture = front->picture;
  ASSERT_TRUE(front->serialize(after.data(), size));
  front->frames(300);
  ASSERT_TRUE(front->unserialize(saved.data(), size));
  front->frames(2);
  ASSERT_TRUE(front->serialize(again.data(), size));
  EXPECT_TRUE(front->picture == picture) << screen_dump();
  EXPECT_TRUE(std::equal(after.begin(), after.begin() + 65536, again.begin())) << "the 64 KiB differ";
  EXPECT_TRUE(after == again) << "the registers or timing differ";
}

// The programs that sound each device: AY music that never ends (both
// boards), and a square wave on the TV speaker.
struct sound_case_t {
  const char *device;
  const char *program;
};
constexpr sound_case_t SOUND_CASES[] = {{"quicksilva", "ay_song.p"}, {"zonx", "ay_song.p"}, {"tv", "beep.p"}};

std::string sound_program(const char *name) { return std::string(VEMIX_SOUND_PROGRAMS_DIR) + "/" + name; }
bool sound_program_assembled(const sound_case_t &c) { return access(sound_program(c.program).c_str(), R_OK) == 0; }

// The case's program loaded with its sound device and the other options at
// their defaults.
bool start_sound_program(CoreFrontend *front, const sound_case_t &c) {
  front->variables = option_defaults();
  front->variables["vemix_sound"] = c.device;
  return front->load(sound_program(c.program));
}

bool audible(const std::vector<int16_t> &samples) {
  return std::any_of(samples.begin(), samples.end(), [&](int16_t s) { return s != samples.front(); });
}

// A state restored mid-tune: the next 500 frames sound, show and leave the
// machine as the run that went on from it did, sample for sample, on each
// device. Two machines restored from one state run alike.
TEST_F(Core, SoundAfterARestoredStateIsTheUninterruptedRuns) {
  VEMIX_REQUIRE_ROM("zx81.rom");
  for (const sound_case_t &c : SOUND_CASES) {
    SCOPED_TRACE(c.device);
    if (!sound_program_assembled(c)) GTEST_SKIP() << c.program << " was not assembled: install pasmo";
    ASSERT_TRUE(start_sound_program(front, c));
    front->frames(100);
    const size_t size = front->serialize_size();
    std::vector<unsigned char> saved(size), first(size), second(size);
    ASSERT_TRUE(front->serialize(saved.data(), size));
    front->samples.clear();
    front->frames(500);
    const std::vector<int16_t> uninterrupted = front->samples;
    const std::vector<uint32_t> picture = front->picture;
    ASSERT_TRUE(front->serialize(first.data(), size));
    ASSERT_TRUE(audible(uninterrupted));

    ASSERT_TRUE(front->unserialize(saved.data(), size));
    front->samples.clear();
    front->frames(500);
    ASSERT_TRUE(front->serialize(second.data(), size));
    EXPECT_TRUE(front->samples == uninterrupted) << "the sound differs";
    EXPECT_TRUE(front->picture == picture) << "the picture differs";
    EXPECT_TRUE(first == second) << "the machine differs";
    front->unload_game();
  }
}

// Run-ahead as a frontend does it (each frame: save, one or two frames
// thrown away, load, the frame) sounds as the plain run does.
TEST_F(Core, RunAheadSoundsAsThePlainRun) {
  VEMIX_REQUIRE_ROM("zx81.rom");
  for (const sound_case_t &c : SOUND_CASES) {
    for (int ahead : {1, 2}) {
      SCOPED_TRACE(std::string(c.device) + ", " + std::to_string(ahead) + " ahead");
      if (!sound_program_assembled(c)) GTEST_SKIP() << c.program << " was not assembled: install pasmo";
      ASSERT_TRUE(start_sound_program(front, c));
      front->frames(50);
      const size_t size = front->serialize_size();
      std::vector<unsigned char> start(size);
      ASSERT_TRUE(front->serialize(start.data(), size));
      front->samples.clear();
      front->frames(200);
      const std::vector<int16_t> plain = front->samples;
      ASSERT_TRUE(audible(plain));

      ASSERT_TRUE(front->unserialize(start.data(), size));
      front->samples.clear();
      ASSERT_TRUE(front->frames_with_run_ahead(200, ahead));
      EXPECT_TRUE(front->samples == plain) << "the sound differs";
      front->unload_game();
    }
  }
}

// A state of another size, a null pointer for one, or a state with values
// the machine cannot hold is refused and the machine runs on as it was.
TEST_F(Core, ABadStateIsRefused) {
  VEMIX_REQUIRE_ROM("zx81.rom");
  ASSERT_TRUE(front->load(PROGRAMS + "/zx81/hello.p"));
  front->frames(BOOT_FRAMES);
  const size_t size = front->serialize_size();
  std::vector<unsigned char> good(size);
  EXPECT_FALSE(front->serialize(nullptr, size));
  ASSERT_TRUE(front->serialize(good.data(), size));
  constexpr size_t FIELDS = 65536;  // the registers and timing follow the 64 KiB
  struct {
    const char *what;
    size_t size;
    size_t at;  // a byte set to value, or size for none
    unsigned char value;
    bool no_bytes = false;  // a null pointer for the bytes
  } cases[] = {
      {"no bytes at all", size, size, 0, true},
      {"one byte short", size - 1, size, 0},
      {"one byte long", size + 1, size, 0},
      {"empty", 0, size, 0},
      {"prefix mode 5", size, FIELDS + 70, 5},
      {"character line 9", size, FIELDS + 74, 9},
      {"line length 0", size, FIELDS + 62, 0},
      {"a reset request pending", size, FIELDS + 102, 3},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<unsigned char> bad(good);
    bad.resize(std::max(c.size, size));
    if (c.at < size) bad[c.at] = c.value;
    if (c.at == FIELDS + 62) bad[c.at + 1] = bad[c.at + 2] = bad[c.at + 3] = 0;
    EXPECT_FALSE(front->unserialize(c.no_bytes ? nullptr : bad.data(), c.size));
    std::vector<unsigned char> now(size);
    ASSERT_TRUE(front->serialize(now.data(), size));
    EXPECT_TRUE(now == good) << "the machine changed";
  }
  front->frames(10);
  EXPECT_TRUE(screen_shows("HELLO")) << screen_dump();
}

// A machine takes its own states and refuses those of the other model and
// of more RAM, which would run another ROM or lose the RAM they use.
TEST_F(Core, AStateOfAnotherMachineIsRefused) {
  VEMIX_REQUIRE_ROM("zx81.rom");
  VEMIX_REQUIRE_ROM("zx80.rom");
  struct machine_t {
    const char *model, *ram;
  };
  const machine_t machines[] = {{"ZX81", "16"}, {"ZX80", "16"}, {"ZX81", "1"}, {"ZX81", "56"}};
  const size_t size = front->serialize_size();
  std::vector<std::vector<unsigned char>> states;
  ASSERT_TRUE(front->load(""));
  for (const machine_t &machine : machines) {
    front->variables["vemix_model"] = machine.model;
    front->variables["vemix_ram"] = machine.ram;
    front->variables_changed = true;
    front->frames(BOOT_FRAMES);
    states.emplace_back(size);
    ASSERT_TRUE(front->serialize(states.back().data(), size));
  }
  // A state runs in more RAM, as RAMTOP stays where it was; the ROM's start
  // with 56 KiB uses no more than 16 KiB.
  const bool taken[][4] = {{true, false, true, true}, {false, true, false, false},
                           {false, false, true, false}, {true, false, true, true}};
  for (size_t m = 0; m < std::size(machines); m++) {
    front->variables["vemix_model"] = machines[m].model;
    front->variables["vemix_ram"] = machines[m].ram;
    front->variables_changed = true;
    front->frames(BOOT_FRAMES);
    std::vector<unsigned char> before(size), now(size);
    ASSERT_TRUE(front->serialize(before.data(), size));
    for (size_t s = 0; s < states.size(); s++) {
      SCOPED_TRACE(std::string(machines[s].model) + " " + machines[s].ram + " KiB state into " + machines[m].model +
                   " " + machines[m].ram + " KiB");
      EXPECT_EQ(front->unserialize(states[s].data(), size), taken[m][s]);
      ASSERT_TRUE(front->serialize(now.data(), size));
      EXPECT_TRUE(now == (taken[m][s] ? states[s] : before));
      ASSERT_TRUE(front->unserialize(before.data(), size));
    }
  }
}

// Values an option does not offer (an options file edited by hand) leave
// its setting as it was: the picture, the sound and the RAM stay those of
// the offered values.
TEST_F(Core, UnofferedOptionValuesAreIgnored) {
  VEMIX_REQUIRE_ROM("zx81.rom");
  if (!tune_assembled()) GTEST_SKIP() << TUNE << " was not assembled: install pasmo";
  play_tune_on_quicksilva();
  const std::vector<uint32_t> picture = front->picture;
  const std::vector<int16_t> sound = front->samples;
  const size_t ram = front->get_memory_size(RETRO_MEMORY_SYSTEM_RAM);
  front->unload_game();
  struct {
    const char *key, *value;
  } cases[] = {{"vemix_ink", "green"}, {"vemix_paper", ""}, {"vemix_volume", "loud"}, {"vemix_ram", "1 KiB"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.key) + " \"" + c.value + "\"");
    front->variables[c.key] = c.value;
    front->samples.clear();
    ASSERT_TRUE(front->load(TUNE));
    front->frames(100);
    EXPECT_TRUE(front->picture == picture) << screen_dump();
    EXPECT_TRUE(front->samples == sound);
    EXPECT_EQ(front->get_memory_size(RETRO_MEMORY_SYSTEM_RAM), ram);
    front->unload_game();
    front->variables[c.key] = option_defaults().at(c.key);
  }
}

// Options that only a new machine can take rebuild it, as Save on the
// option pages does: a ZX80 without a program, and 1 KiB of RAM.
TEST_F(Core, MachineOptionsRebuildTheMachine) {
  VEMIX_REQUIRE_ROM("zx81.rom");
  VEMIX_REQUIRE_ROM("zx80.rom");
  ASSERT_TRUE(front->load(""));
  front->frames(BOOT_FRAMES);
  front->variables["vemix_ram"] = "1";
  front->variables_changed = true;
  front->frames(BOOT_FRAMES);
  EXPECT_EQ(front->get_memory_size(RETRO_MEMORY_SYSTEM_RAM), 1024u);
  // RAMTOP as the ROM found it at start-up: one KiB above 0x4000.
  const unsigned char *ram = static_cast<const unsigned char *>(front->get_memory_data(RETRO_MEMORY_SYSTEM_RAM));
  EXPECT_EQ(ram[0x4004 - 0x4000] | ram[0x4005 - 0x4000] << 8, 0x4400);
  EXPECT_EQ(shown_lines(), std::vector<std::string>{"K"}) << screen_dump();

  // The model option chooses the ZX80 when there is no program.
  front->variables["vemix_model"] = "ZX80";
  front->variables_changed = true;
  front->frames(BOOT_FRAMES);
  unsigned char zx80_rom[4096];
  ASSERT_EQ(vemix_test::read_rom("zx80.rom", zx80_rom, sizeof zx80_rom), sizeof zx80_rom);
  ASSERT_FALSE(front->memory.empty());
  // Its start: the copy in memory carries the LOAD and SAVE patches further on.
  EXPECT_EQ(std::memcmp(front->memory[0].ptr, zx80_rom, 64), 0) << "not the ZX80's ROM";
}

// A machine started without a program is the model the option has when
// the game is loaded, also when the frontend set it without reporting an
// update (a game's own options file).
TEST_F(Core, TheModelOptionAtTheLoadChoosesTheMachine) {
  VEMIX_REQUIRE_ROM("zx81.rom");
  VEMIX_REQUIRE_ROM("zx80.rom");
  ASSERT_TRUE(front->load(""));
  front->variables["vemix_model"] = "ZX80";
  front->variables_changed = true;
  front->frames(2);
  front->unload_game();
  for (const char *model : {"ZX81", "ZX80"}) {
    SCOPED_TRACE(model);
    front->variables["vemix_model"] = model;
    ASSERT_TRUE(front->load(""));
    ASSERT_FALSE(front->memory.empty());
    EXPECT_EQ(front->memory[0].len, std::strcmp(model, "ZX80") == 0 ? 4096u : 8192u);
    front->unload_game();
  }
}

// The RAM at 8-16 KiB, asked for at the start, is in the memory map.
TEST_F(Core, TheMemoryMapHasTheLowRamWhenFitted) {
  VEMIX_REQUIRE_ROM("zx81.rom");
  front->variables["vemix_lowram"] = "enabled";
  ASSERT_TRUE(front->load(""));
  ASSERT_EQ(front->memory.size(), 3u);
  EXPECT_EQ(front->memory[2].start, 0x2000u);
  EXPECT_EQ(front->memory[2].len, 0x2000u);
}

// The ZXpand+'s RAM in the memory map: 16-40 KiB and its bank of 8 KiB at 8
// or at 40 KiB, as its option puts it.
TEST_F(Core, TheZxpandOptionsFitTheInterface) {
  VEMIX_REQUIRE_ROM("zx81.rom");
  struct {
    const char *ram;
    size_t bank_at;
  } cases[] = {{"8-40", 0x2000}, {"16-48", 0xA000}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.ram);
    front->variables["vemix_zxpand"] = "enabled";
    front->variables["vemix_zxpand_ram"] = c.ram;
    ASSERT_TRUE(front->load(""));
    ASSERT_EQ(front->memory.size(), 3u);
    EXPECT_EQ(front->memory[1].start, 0x4000u);
    EXPECT_EQ(front->memory[1].len, 0x6000u);
    EXPECT_EQ(front->memory[2].start, c.bank_at);
    EXPECT_EQ(front->memory[2].offset, 0x2000u);
    EXPECT_EQ(front->memory[2].len, 0x2000u);
    front->unload_game();
  }
}

// With the ZXpand+ on and its card in the save folder, SAVE writes to the
// card: vemix/card of the save folder, not the program's folder.
TEST_F(Core, TheZxpandCardCanBeAFolderOfTheCoresOwn) {
  VEMIX_REQUIRE_ROM("zx81.rom");
  front->variables["vemix_zxpand"] = "enabled";
  front->variables["vemix_zxpand_card"] = "saves";
  ASSERT_TRUE(front->load(""));
  front->frames(BOOT_FRAMES);
  // SAVE "X"
  front->type({{RETROK_s}, {RETROK_LSHIFT, RETROK_p}, {RETROK_x}, {RETROK_LSHIFT, RETROK_p}, {RETROK_RETURN}});
  front->frames(BOOT_FRAMES);
  EXPECT_TRUE(std::filesystem::exists(save_dir + "/vemix/card/x.p"));
  EXPECT_FALSE(std::filesystem::exists(save_dir + "/vemix/x.p"));
}

// The memory map follows a machine rebuilt for new options: its ROM, its
// RAM and the RAM at 8-16 KiB.
TEST_F(Core, TheMemoryMapFollowsTheMachineOptions) {
  VEMIX_REQUIRE_ROM("zx81.rom");
  VEMIX_REQUIRE_ROM("zx80.rom");
  struct {
    const char *key, *value;
    size_t descriptors, rom, ram;
  } cases[] = {
      {"vemix_ram", "1", 2, 8192, 1024},
      {"vemix_ram", "16", 2, 8192, 16384},
      {"vemix_lowram", "enabled", 3, 8192, 16384},
      {"vemix_model", "ZX80", 3, 4096, 16384},
  };
  ASSERT_TRUE(front->load(""));
  front->frames(BOOT_FRAMES);
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + c.value);
    front->variables[c.key] = c.value;
    front->variables_changed = true;
    front->frames(2);
    ASSERT_EQ(front->memory.size(), c.descriptors);
    EXPECT_EQ(front->memory[0].len, c.rom);
    EXPECT_EQ(front->memory[1].len, c.ram);
  }
}

// Asking for the ZX80 without its ROM image keeps the ZX81 running and says
// which file is missing.
TEST_F(Core, AModelWithoutItsRomIsNotTaken) {
  VEMIX_REQUIRE_ROM("zx81.rom");
  const std::string only_zx81 = empty_dir + "/zx81.rom";
  std::filesystem::copy_file(vemix_test::rom_path("zx81.rom"), only_zx81);
  front->system_dir = empty_dir;
  ASSERT_TRUE(front->load(""));
  front->frames(BOOT_FRAMES);
  front->variables["vemix_model"] = "ZX80";
  front->variables_changed = true;
  front->frames(BOOT_FRAMES);
  ASSERT_EQ(front->messages.size(), 1u);
  EXPECT_NE(front->messages[0].find("zx80.rom"), std::string::npos) << front->messages[0];
  EXPECT_EQ(shown_lines(), std::vector<std::string>{"K"}) << screen_dump();
}

}  // namespace
