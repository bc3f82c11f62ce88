/* A qemu user-mode plugin that counts the guest instructions a program
 * executes per emulated frame, all threads together. A frame is one call of
 * the function at the address given (the program's frame end):
 *
 *   qemu-mipsel -plugin insn_per_frame.so,frame=0xADDR,skip=N,frames=M PROGRAM ...
 *
 * The first N frames (start-up, loading) are not counted; then it counts M
 * frames, prints one line (instructions per frame, total, frames) on
 * standard error and ends the program with status 0. With profile=PATH it
 * also writes, for every translated block that ran in the counted frames,
 * its address and the instructions it executed there, one "ADDR COUNT" line
 * each, for a per-function sum against the program's symbols. */
#include <inttypes.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <qemu-plugin.h>

QEMU_PLUGIN_EXPORT int qemu_plugin_version = QEMU_PLUGIN_VERSION;

static uint64_t frame_addr;
static long skip = 250, frames = 500;
static uint64_t executed; /* instructions of every thread, added atomically */
static long frames_seen;
static uint64_t counted_from;
static const char *profile_path;

/* One translated block: its address and size, and what it executed. */
struct block {
  uint64_t addr;
  uint64_t n_insns;
  uint64_t executed;
};
#define MAX_BLOCKS (1 << 20)
static struct block *blocks;
static size_t n_blocks;

static void tb_executed(unsigned int vcpu, void *udata) {
  (void)vcpu;
  struct block *b = udata;
  __atomic_fetch_add(&executed, b->n_insns, __ATOMIC_RELAXED);
  if (profile_path && __atomic_load_n(&frames_seen, __ATOMIC_RELAXED) >= skip)
    __atomic_fetch_add(&b->executed, b->n_insns, __ATOMIC_RELAXED);
}

static void write_profile(void) {
  FILE *fp = fopen(profile_path, "w");
  if (!fp) {
    fprintf(stderr, "insn_per_frame: cannot write %s\n", profile_path);
    return;
  }
  for (size_t k = 0; k < n_blocks; k++)
    if (blocks[k].executed) fprintf(fp, "%" PRIx64 " %" PRIu64 "\n", blocks[k].addr, blocks[k].executed);
  fclose(fp);
}

static void frame_ended(unsigned int vcpu, void *unused) {
  (void)vcpu;
  (void)unused;
  long seen = __atomic_add_fetch(&frames_seen, 1, __ATOMIC_RELAXED);
  uint64_t now = __atomic_load_n(&executed, __ATOMIC_RELAXED);
  if (seen == skip) counted_from = now;
  if (seen == skip + frames) {
    char line[160];
    uint64_t total = now - counted_from;
    snprintf(line, sizeof line, "instructions per frame: %" PRIu64 " (%" PRIu64 " over %ld frames)\n",
             total / (uint64_t)frames, total, frames);
    fputs(line, stderr);
    if (profile_path) write_profile();
    _exit(0);
  }
}

static void tb_translated(qemu_plugin_id_t id, struct qemu_plugin_tb *tb) {
  (void)id;
  /* Blocks are translated one at a time (under the translation lock); a
   * block translated again gets a record of its own. */
  if (n_blocks == MAX_BLOCKS) {
    fprintf(stderr, "insn_per_frame: more than %d translated blocks\n", MAX_BLOCKS);
    _exit(1);
  }
  size_t n = qemu_plugin_tb_n_insns(tb);
  struct block *b = &blocks[n_blocks++];
  b->addr = qemu_plugin_tb_vaddr(tb);
  b->n_insns = n;
  qemu_plugin_register_vcpu_tb_exec_cb(tb, tb_executed, QEMU_PLUGIN_CB_NO_REGS, b);
  for (size_t k = 0; k < n; k++) {
    struct qemu_plugin_insn *insn = qemu_plugin_tb_get_insn(tb, k);
    if (qemu_plugin_insn_vaddr(insn) == frame_addr)
      qemu_plugin_register_vcpu_insn_exec_cb(insn, frame_ended, QEMU_PLUGIN_CB_NO_REGS, NULL);
  }
}

QEMU_PLUGIN_EXPORT int qemu_plugin_install(qemu_plugin_id_t id, const qemu_info_t *info, int argc, char **argv) {
  (void)info;
  for (int k = 0; k < argc; k++) {
    char *value = strchr(argv[k], '=');
    if (!value) continue;
    *value++ = '\0';
    if (strcmp(argv[k], "frame") == 0) frame_addr = strtoull(value, NULL, 0);
    else if (strcmp(argv[k], "skip") == 0) skip = strtol(value, NULL, 0);
    else if (strcmp(argv[k], "frames") == 0) frames = strtol(value, NULL, 0);
    else if (strcmp(argv[k], "profile") == 0) profile_path = value;
  }
  if (!frame_addr || skip < 0 || frames <= 0) {
    fprintf(stderr, "insn_per_frame: needs frame=ADDRESS, skip >= 0 and frames > 0\n");
    return -1;
  }
  blocks = calloc(MAX_BLOCKS, sizeof *blocks);
  if (!blocks) return -1;
  qemu_plugin_register_vcpu_tb_trans_cb(id, tb_translated);
  return 0;
}
