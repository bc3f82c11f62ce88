// The ZXpand+'s AY chip: on the ports the interface wires it to (register
// select 0xCF, data 0x0F, as the ZON X-81 decodes them), sounding when no
// sound device is chosen, while the interface's own port 0x07 does not
// reach it.
#include <gtest/gtest.h>

#include <cstring>

#include "machine/common.h"
#include "base/roms.h"
#include "machine/zxpand.h"
#include "signal.h"
#include "sound_fixture.h"

namespace {

class ZxpandAy : public vemix_test::SoundFixture {
 protected:
  void SetUp() override {
    SoundFixture::SetUp();
    saved_rom_ = zx81rom;
    // The interface needs a ZX81 ROM; one of NOPs is enough to build it.
    std::memset(zx81rom.data, 0, sizeof zx81rom.data);
    zx81rom.state = 1;
  }
  void TearDown() override {
    zxpand_settings = ZXPAND_SETTINGS_DEFAULT;
    zxpand_ports = 0;
    zx81rom = saved_rom_;
    SoundFixture::TearDown();
  }

  static void ay_out(int reg, int value) {
    out(0x00, 0xCF, reg);
    out(0x00, 0x0F, value);
  }

  zx81rom_t saved_rom_;
};

TEST_F(ZxpandAy, ItsChipOnPortsCFAnd0FSoundsWithNoSoundDeviceChosen) {
  constexpr int PERIOD = 100;
  constexpr double ZXPAND_AY_CLOCK = 1625000;  // the ZON X-81's
  zxpand_settings.fitted = 1;
  // The executive takes the sound device's globals before it builds the
  // machine, which is built with the AY board they name.
  sound_globals_from_device(DEVICE_NONE, 0);
  headless_run_frames(0);
  ASSERT_TRUE(zxpand_on());
  start(DEVICE_NONE);
  EXPECT_EQ(sound_ay, 1);
  EXPECT_EQ(sound_ay_type, SOUND_AY_ZONX);
  ay_out(0, PERIOD);
  ay_out(1, 0);
  // A command to the interface between the AY writes does not reach the chip.
  out(0xE0, 0x07, 0x55);
  ay_out(7, 0x3E);  // tone A alone
  ay_out(8, 15);
  std::vector<int> wave;
  for (int k = 0; k < 25; k++) {
    std::vector<unsigned char> f = frame();
    wave.insert(wave.end(), f.begin(), f.end());
  }
  const double expected = ZXPAND_AY_CLOCK / (16.0 * PERIOD);
  EXPECT_TRUE(vemix_test::within_percent(vemix_test::frequency(wave), expected, 1))
      << vemix_test::frequency(wave) << " Hz for " << expected;
  EXPECT_EQ(in(0xE0, 0x07), 0x0F) << "the interface took its command";
}

TEST_F(ZxpandAy, WithoutTheInterfaceNoDeviceIsSilence) {
  start(DEVICE_NONE);
  EXPECT_EQ(sound, 0);
  EXPECT_EQ(sound_ay, 0);
}

}  // namespace
