/* variant.h: one source, five variants.
 *
 * A primitives source is compiled once per processor level with ZVKS_LEVEL set to base, u8, n8, y8 or e9 (and once
 * with ZVKS_LEVEL=once for code that exists in one copy). ZVKS_VARIANT(name) names this level's copy of a function,
 * ZVKS_DECLARE declares all five copies, and ZVKS_NS opens the namespace of this level, in which every template and
 * inline helper of a primitives source must live, so that the linker never merges code built for one level into
 * another. This header is valid C as well, for the dispatch tables.
 */
#ifndef ZVKS_COMMON_VARIANT_H
#define ZVKS_COMMON_VARIANT_H

#include "zvks.h"

#define ZVKS_CAT_(a, b) a##b
#define ZVKS_CAT(a, b) ZVKS_CAT_(a, b)

#ifdef __cplusplus
#define ZVKS_EXTERN_C extern "C"
#else
#define ZVKS_EXTERN_C extern
#endif

/* Declares base_name, u8_name, n8_name, y8_name and e9_name with one signature. */
#define ZVKS_DECLARE(ret, name, params)           \
  ZVKS_EXTERN_C ret ZVKS_CAT(base_, name) params; \
  ZVKS_EXTERN_C ret ZVKS_CAT(u8_, name) params;   \
  ZVKS_EXTERN_C ret ZVKS_CAT(n8_, name) params;   \
  ZVKS_EXTERN_C ret ZVKS_CAT(y8_, name) params;   \
  ZVKS_EXTERN_C ret ZVKS_CAT(e9_, name) params

#ifdef ZVKS_LEVEL
/* This level's copy of a function declared with ZVKS_DECLARE. */
#define ZVKS_VARIANT(name) ZVKS_CAT(ZVKS_CAT(ZVKS_LEVEL, _), name)
#endif

#ifdef __cplusplus
#ifdef ZVKS_LEVEL
#define ZVKS_NS zvks::ZVKS_LEVEL
#else
#define ZVKS_NS zvks::once
#endif

namespace zvks {

/* The processor levels that sources are compiled for, lowest first. */
enum class Level { base, u8, n8, y8, e9, once };

namespace base {
inline constexpr Level kLevel = Level::base;
}
namespace u8 {
inline constexpr Level kLevel = Level::u8;
}
namespace n8 {
inline constexpr Level kLevel = Level::n8;
}
namespace y8 {
inline constexpr Level kLevel = Level::y8;
}
namespace e9 {
inline constexpr Level kLevel = Level::e9;
}
namespace once {
inline constexpr Level kLevel = Level::base;
}

}  // namespace zvks
#endif /* __cplusplus */

#endif /* ZVKS_COMMON_VARIANT_H */
