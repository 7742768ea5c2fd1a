#ifndef PANEKIT_BUNDLELIST_H
#define PANEKIT_BUNDLELIST_H

// The five compiled-in image bundles, by the base name of their .qrc file
// (rcc names the initialisers after it). One list for the library and for
// the image generator.
#define PANEKIT_BUNDLES(X) \
    X(comimages) \
    X(dialogimages) \
    X(reverse_KDLW_1366_768) \
    X(vexv2_images) \
    X(basebar_image)

#endif
