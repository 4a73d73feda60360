#ifndef ZEMKO_VERSION_H
#define ZEMKO_VERSION_H

/* Shared by Zemko.rc and the C++ sources, so only the preprocessor may
   see anything in here. */

#define ZEMKO_VERSION_MAJOR 2
#define ZEMKO_VERSION_MINOR 0
#define ZEMKO_VERSION_PATCH 0
#define ZEMKO_VERSION_BUILD 0

#define ZEMKO_FILE_VERSION_TEXT    "2.0.0.0"
#define ZEMKO_PRODUCT_VERSION_TEXT "2.00"

/* Explorer shows the icon with the lowest id as the file's icon. */
#define IDI_ZEMKO 1
#define IDI_FORM1 2

#endif
