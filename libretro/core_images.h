// The data directory's images, compiled into the core.
#pragma once

struct core_image_t {
  const char *name;
  const unsigned char *data;
  int size;
};
extern const core_image_t CORE_IMAGES[];
extern const int CORE_IMAGE_COUNT;
