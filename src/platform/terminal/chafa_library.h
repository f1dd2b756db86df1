#pragma once

#include <chafa.h>

#include <string>

namespace vx {

// The functions of libchafa the graphics presenter calls. libchafa (with glib
// and pcre2 under it) is opened when the viewer first shows a frame: the
// editor and the batch commands start without it.
#define VX_CHAFA_FUNCTIONS(X)          \
  X(set_n_threads)                     \
  X(symbol_map_new)                    \
  X(symbol_map_add_by_tags)            \
  X(symbol_map_unref)                  \
  X(term_db_get_default)               \
  X(term_db_get_fallback_info)         \
  X(term_info_unref)                   \
  X(calc_canvas_geometry)              \
  X(canvas_config_new)                 \
  X(canvas_config_unref)               \
  X(canvas_config_set_geometry)        \
  X(canvas_config_set_cell_geometry)   \
  X(canvas_config_set_pixel_mode)      \
  X(canvas_config_set_canvas_mode)     \
  X(canvas_config_set_symbol_map)      \
  X(canvas_new)                        \
  X(canvas_unref)                      \
  X(canvas_draw_all_pixels)            \
  X(canvas_get_char_at)                \
  X(canvas_get_colors_at)              \
  X(canvas_get_raw_colors_at)          \
  X(canvas_print)

struct ChafaLibrary {
#define VX_CHAFA_MEMBER(name) decltype(&::chafa_##name) name = nullptr;
  VX_CHAFA_FUNCTIONS(VX_CHAFA_MEMBER)
#undef VX_CHAFA_MEMBER
  // glib's, for what chafa_canvas_print returns.
  gchar* (*string_free)(GString* string, gboolean freeSegment) = nullptr;

  // The library, opened on the first call; nullptr, and on every call the
  // reason in `error`, when it cannot be opened or lacks a function.
  static const ChafaLibrary* Load(std::string& error);
};

}  // namespace vx
