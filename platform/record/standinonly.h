#ifndef STANDINONLY_H
#define STANDINONLY_H

// Marks what the stand-ins have and the unit's own libraries do not: test
// controls, record access, helpers and convenience names. Tests and the demo
// host use them freely. Code built as library code (PANEKIT_LIBRARY_CODE,
// with -Werror=deprecated-declarations) fails to compile on any use, so the
// library only ever calls what it will find on the unit. The stand-in
// folders reach library code as system includes, which keeps the stand-ins'
// own uses of marked names quiet.
#ifdef PANEKIT_LIBRARY_CODE
#define PK_STANDIN_ONLY [[deprecated("stand-in only")]]
#else
#define PK_STANDIN_ONLY
#endif

#endif
